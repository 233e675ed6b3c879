#pragma once
// A sound player: one clip of its own (play/stop/loop) plus overlapping one-shots, all sharing
// its volume, pitch and place in the world. Sources come from the device's pool, so playing
// sounds in steady state creates no OpenAL objects.
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace sl {

class AudioDevice;
class SoundClip;
namespace audio_detail {
struct DeviceState;
}

class SoundVoice {
 public:
  /// An inert voice (every call does nothing), e.g. a member filled in later.
  SoundVoice() = default;
  /// A voice on `device`: enabled, volume 1, pitch 1, not looping, not spatial, no clip.
  explicit SoundVoice(AudioDevice& device);
  /// Stops everything it plays, one-shots included, and returns its source to the pool.
  ~SoundVoice();
  SoundVoice(SoundVoice&& other) noexcept;
  SoundVoice& operator=(SoundVoice&& other) noexcept;
  SoundVoice(const SoundVoice&) = delete;
  SoundVoice& operator=(const SoundVoice&) = delete;

  /// The clip play() uses; changing it stops the current one. The clip must come from the same
  /// device; if the clip is destroyed first the voice simply has none.
  void setClip(const SoundClip& clip);
  /// Stops and forgets the clip; play() then does nothing until a new one is set.
  void clearClip();
  /// Starts the clip from its beginning, restarting it if it is already playing. No-op if disabled.
  void play();
  /// Plays `clip` once at `volume` (0..1, times the voice's volume) on a pooled source, overlapping
  /// whatever else is playing. No-op if disabled.
  void playOneShot(const SoundClip& clip, float volume = 1.0f);
  /// Stops the clip and every one-shot of this voice.
  void stop();
  /// True while the clip or any of this voice's one-shots is sounding.
  bool isPlaying() const;
  /// Seconds into the clip's playback (0 when stopped).
  float time() const;

  /// Gain 0..1, applied to the clip and (multiplied) to the one-shots, also those already playing.
  void setVolume(float volume);
  /// The volume as last set (after clamping to 0..1).
  float volume() const { return volume_; }
  /// Playback speed and pitch factor (> 0, 1 = as recorded); also bends playing one-shots.
  void setPitch(float pitch);
  /// The pitch as last set.
  float pitch() const { return pitch_; }
  /// Whether play() repeats the clip seamlessly until stop().
  void setLoop(bool loop);
  /// Whether the clip loops.
  bool loop() const { return loop_; }

  /// World position in m; makes the voice spatial (panned and faded with distance to the listener).
  void setPosition(const glm::vec3& position);
  /// The last position set, in m (ignored while not spatial).
  glm::vec3 position() const { return position_; }
  /// Spatial voices fade linearly from full volume at `minDistance` to silence at `maxDistance` (m);
  /// non-spatial ones (menu music, clicks) play at the listener at full volume.
  void setSpatial(bool spatial);
  /// Whether the voice is placed in the world.
  bool spatial() const { return spatial_; }
  /// Sets the linear fade's range in m (defaults 1 and 50); max is raised to min if below it.
  void setDistanceRange(float minDistance, float maxDistance);
  /// Distance in m up to which a spatial voice plays at full volume.
  float minDistance() const { return minDistance_; }
  /// Distance in m from which on a spatial voice is silent.
  float maxDistance() const { return maxDistance_; }

  /// A disabled voice falls silent at once (clip and one-shots) and ignores play calls until enabled
  /// again; enabling does not restart anything.
  void setEnabled(bool enabled);
  /// Whether play calls are accepted.
  bool enabled() const { return enabled_; }

 private:
  void applyAll(unsigned source, float shotVolume) const;
  void applySpatial(unsigned source) const;
  template <class F> void forEachOwnShot(audio_detail::DeviceState& state, F&& f) const;
  void release();

  std::weak_ptr<audio_detail::DeviceState> device_;
  unsigned source_ = 0;
  std::uint32_t id_ = 0;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool spatial_ = false;
  bool enabled_ = true;
  glm::vec3 position_{0.0f};
  float minDistance_ = 1.0f;
  float maxDistance_ = 50.0f;
};

}  // namespace sl
