#pragma once
// The sound output: one OpenAL context, its listener and the pool of sources the voices draw from.
// Without a sound card (CI, headless runs) it mixes into memory instead, so the game and the
// tests behave the same, only silently; if OpenAL is missing altogether every call is a no-op.
// Like the clips and voices made on it, use it from the game loop's thread only.
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace sl {

namespace audio_detail {
struct DeviceState;
}

class AudioDevice {
 public:
  /// Output: the sound card; Loopback: mixed into memory (silent, rendered by render/update);
  /// Null: nothing at all.
  enum class Mode { Output, Loopback, Null };

  struct Options {
    /// What to try first. Output falls back to Loopback, and Loopback to Null, when it cannot open.
    Mode mode = Mode::Output;
    /// OpenAL device name for Output; empty picks the system default.
    std::string deviceName;
    /// Loopback mix format: 1 (mono) or 2 (stereo) float channels at this rate in Hz.
    int channels = 2;
    int sampleRate = 44100;
  };

  /// Opens the device as asked, falling back as described on Mode. Never throws for a missing device.
  explicit AudioDevice(Options options);
  /// The sound card if there is one, else the silent mixer.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// What actually opened.
  Mode mode() const;
  /// True unless the sound card is playing (Loopback and Null).
  bool isSilent() const { return mode() != Mode::Output; }
  /// Mix rate in Hz.
  int sampleRate() const;
  /// Channels per frame of render()'s output (1 or 2).
  int channels() const;

  /// Loopback only: mixes the next `frames` frames (interleaved float, channels() per frame) into
  /// `out` and advances every source by that much. Elsewhere writes silence and returns false.
  bool render(float* out, int frames);
  /// Call once per frame with real elapsed seconds. In Loopback mode it mixes and discards that
  /// much audio so sounds still end on time when nobody renders; elsewhere it does nothing.
  void update(double realSeconds);

  /// The ear, usually the active camera: world position in m, unit forward and up, velocity in m/s
  /// (only Doppler uses it).
  void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up,
                   const glm::vec3& velocity = glm::vec3(0.0f));
  /// Overall gain applied after every voice, 0..1.
  void setMasterVolume(float volume);
  /// The master volume as last set.
  float masterVolume() const;

  /// AL sources made so far (voices and pooled one-shots); flat once the game reaches steady state.
  int sourcesCreated() const;

 private:
  friend class SoundClip;
  friend class SoundVoice;
  std::shared_ptr<audio_detail::DeviceState> state_;
};

}  // namespace sl
