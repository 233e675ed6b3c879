#pragma once
// A component that plays sounds from its object: its own clip (play, stop, loop) and overlapping
// one-shots, at one volume and pitch. A spatial player follows its object's world position and
// fades linearly with distance from the scene's AudioListener.
//
//   { "type": "SoundPlayer", "clip": "engine", "loop": true, "playOnAwake": true, "spatial": true }
//
// A disabled player (the component, or its object hidden) falls silent at once and ignores play
// calls; enabling it again plays only with playOnAwake. Fields written directly (player.pitch = 1.2)
// reach the sound at the end of the frame's updates, the setters at once. Without an AudioLibrary
// service everything is a silent no-op that still keeps the fields.
#include "platform/audio/ClipRef.hpp"
#include "platform/audio/SoundVoice.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Fields.hpp"

#include <glm/vec3.hpp>

#include <string>

namespace sl {

class AudioLibrary;

class SoundPlayer : public Component {
 public:
  ClipRef clip;              // what play() plays
  float volume = 1;          // 0..1
  float pitch = 1;           // speed and pitch factor, > 0 (the bike's engine runs 0.5..1.4)
  bool loop = false;         // play() repeats until stop()
  bool playOnAwake = false;  // play() whenever the player is enabled
  bool spatial = false;      // placed at the object and faded with distance from the listener
  float minDistance = 1;     // m, full volume up to here
  float maxDistance = 50;    // m, silent from here on

  /// Plays the clip from its beginning, restarting it if it is playing. No-op while disabled.
  void play();
  /// Plays `c` once at volumeScale (0..1) times the volume, overlapping whatever else plays.
  void playOneShot(const ClipRef& c, float volumeScale = 1);
  /// Stops the clip and every one-shot of this player.
  void stop();
  /// True while the clip or a one-shot of this player is sounding (always false without sound).
  bool isPlaying() const;
  /// Seconds into the clip's playback (0 when stopped or without sound).
  float time() const;

  void setPitch(float p);
  float getPitch() const { return pitch; }
  /// Sets the volume, clamped to 0..1; one-shots already playing follow.
  void setVolume(float v);
  float getVolume() const { return volume; }
  /// Changes the clip play() uses; a different clip stops the one playing.
  void setClip(const ClipRef& c);

  /// Brings the sound up to date with the fields and the object's position. The scene's
  /// AudioSystem calls it every frame after lateUpdate.
  void sync();

  static void describe(TypeBuilder<SoundPlayer>& t);
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioLibrary* library() const;
  bool ensureVoice();
  const SoundClip* resolve(const ClipRef& c);

  SoundVoice voice_;
  AudioLibrary* voiceLibrary_ = nullptr;  // the library whose device the voice is on
  const SoundClip* voiceClip_ = nullptr;  // the clip the voice holds
  std::string warnedAbout_;               // an unknown clip name is reported once
  // What the voice was last given, so unchanged fields cost nothing per frame.
  float appliedVolume_ = -1, appliedPitch_ = -1, appliedMin_ = -1, appliedMax_ = -1;
  bool appliedLoop_ = false, appliedSpatial_ = false;
  glm::vec3 appliedPosition_{0.0f};
};

}  // namespace sl
