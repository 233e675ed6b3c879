#pragma once
// A mono PCM sound held by OpenAL, ready for any number of voices to play.
#include <cstdint>
#include <memory>
#include <span>

namespace sl {

class AudioDevice;
namespace audio_detail {
struct DeviceState;
}

class SoundClip {
 public:
  /// An empty clip (plays nothing, 0 s long).
  SoundClip() = default;
  /// Uploads mono float samples in [-1, 1] at `sampleRate` Hz; the samples are not kept.
  SoundClip(AudioDevice& device, std::span<const float> samples, int sampleRate);
  /// Uploads mono 16-bit samples at `sampleRate` Hz.
  SoundClip(AudioDevice& device, std::span<const std::int16_t> samples, int sampleRate);
  ~SoundClip();
  SoundClip(SoundClip&& other) noexcept;
  SoundClip& operator=(SoundClip&& other) noexcept;
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  /// Length in seconds at normal pitch (also known when the device is silent or off).
  double lengthSeconds() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
  /// Number of samples.
  int frameCount() const { return frames_; }
  /// Samples per second, as given (0 for an empty clip).
  int sampleRate() const { return sampleRate_; }
  /// False for an empty clip or one whose device could not take it; playing it does nothing.
  bool isLoaded() const { return buffer_ != 0; }

 private:
  friend class SoundVoice;
  void upload(AudioDevice& device, int format, const void* data, std::size_t bytes);
  void release();

  std::weak_ptr<audio_detail::DeviceState> device_;
  unsigned buffer_ = 0;
  int frames_ = 0;
  int sampleRate_ = 0;
};

}  // namespace sl
