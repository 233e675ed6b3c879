/*
 * Drives one SoundVoice from the component's public fields. sync compares the fields with the
 * values last sent and passes on only the differences; the AudioSystem calls it every frame, and
 * play, playOneShot and the setters call it to take effect at once. ensureVoice makes the voice on
 * demand and records its library in voiceLibrary_, which resolve dereferences, so ensureVoice must
 * have succeeded first.
 */
#include "platform/audio/SoundPlayer.hpp"

#include <algorithm>

#include "platform/audio/AudioLibrary.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace sl {

void SoundPlayer::describe(TypeBuilder<SoundPlayer>& t) {
  t.field("clip", &SoundPlayer::clip)
      .field("volume", &SoundPlayer::volume)
      .field("pitch", &SoundPlayer::pitch)
      .field("loop", &SoundPlayer::loop)
      .field("playOnAwake", &SoundPlayer::playOnAwake)
      .field("spatial", &SoundPlayer::spatial)
      .field("minDistance", &SoundPlayer::minDistance)
      .field("maxDistance", &SoundPlayer::maxDistance)
      .method("play", &SoundPlayer::play)
      .method("stop", &SoundPlayer::stop);
}
SL_REGISTER(SoundPlayer);

AudioLibrary* SoundPlayer::library() const {
  return scene().hasEngine() ? engine().service<AudioLibrary>() : nullptr;
}

bool SoundPlayer::ensureVoice() {
  AudioLibrary* lib = library();
  if (!lib) return false;
  if (voiceLibrary_ == lib) return true;
  voice_ = SoundVoice(lib->device());
  voice_.setEnabled(isActiveAndEnabled());
  voiceLibrary_ = lib;
  voiceClip_ = nullptr;
  // Volume is clamped to 0..1 before it is compared, so -1 can never match and the first sync
  // sends it. Loop and spatial have no such spare value and start from what the new voice reports.
  appliedVolume_ = appliedPitch_ = appliedMin_ = appliedMax_ = -1;
  appliedLoop_ = voice_.loop();
  appliedSpatial_ = voice_.spatial();
  return true;
}

const SoundClip* SoundPlayer::resolve(const ClipRef& c) {
  const SoundClip* found = c.resolve(*voiceLibrary_);
  // sync comes through here every frame, so remembering the last bad name keeps one typo from
  // filling the log; a different bad name is reported again.
  if (!found && !c.name.empty() && warnedAbout_ != c.name) {
    log::warn("audio: ", object().path(), ": unknown sound clip \"", c.name, "\"");
    warnedAbout_ = c.name;
  }
  return found;
}

void SoundPlayer::sync() {
  if (!ensureVoice()) return;
  if (const SoundClip* c = resolve(clip); c != voiceClip_) {
    if (c) voice_.setClip(*c); else voice_.clearClip();
    voiceClip_ = c;
  }
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (v != appliedVolume_) voice_.setVolume(appliedVolume_ = v);
  if (pitch != appliedPitch_) voice_.setPitch(appliedPitch_ = pitch);
  if (loop != appliedLoop_) voice_.setLoop(appliedLoop_ = loop);
  if (minDistance != appliedMin_ || maxDistance != appliedMax_) {
    voice_.setDistanceRange(minDistance, maxDistance);
    appliedMin_ = minDistance;
    appliedMax_ = maxDistance;
  }
  if (spatial) {
    const glm::vec3 p = object().position();
    // Sent on a move, and also when spatial has just been switched on, even if the object stands
    // where it last did.
    if (!appliedSpatial_ || p != appliedPosition_) voice_.setPosition(appliedPosition_ = p);
  } else if (appliedSpatial_) {
    voice_.setSpatial(false);
  }
  appliedSpatial_ = spatial;
}

void SoundPlayer::play() {
  if (!isActiveAndEnabled() || !ensureVoice()) return;
  sync();
  if (!voiceClip_) return;
  // Set again even when unchanged: a clip replaced in the library since leaves the voice empty,
  // and play() stops and rewinds anyway.
  voice_.setClip(*voiceClip_);
  voice_.play();
}

void SoundPlayer::playOneShot(const ClipRef& c, float volumeScale) {
  if (!isActiveAndEnabled() || !ensureVoice()) return;
  sync();
  if (const SoundClip* shot = resolve(c)) voice_.playOneShot(*shot, volumeScale);
}

void SoundPlayer::stop() { voice_.stop(); }

bool SoundPlayer::isPlaying() const { return voice_.isPlaying(); }

float SoundPlayer::time() const { return voice_.time(); }

void SoundPlayer::setPitch(float p) {
  pitch = p;
  // Before a voice exists, storing the field is enough, as the first sync sends it.
  if (voiceLibrary_) sync();
}

void SoundPlayer::setVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  if (voiceLibrary_) sync();
}

void SoundPlayer::setClip(const ClipRef& c) {
  clip = c;
  if (voiceLibrary_) sync();
}

void SoundPlayer::onEnable() {
  // Joins the list even without a library, so a later frame's sync can make the voice once one is
  // installed.
  scene().system<AudioSystem>().add(*this);
  if (!ensureVoice()) return;
  // A voice kept from an earlier enable was switched off by onDisable; ensureVoice sets this only
  // on a new one.
  voice_.setEnabled(true);
  sync();
  if (playOnAwake) play();
}

void SoundPlayer::onDisable() {
  voice_.setEnabled(false);
  if (auto* s = scene().findSystem<AudioSystem>()) s->remove(*this);
}

void SoundPlayer::onDestroy() {
  // Hands the voice's source back to the device's pool now rather than when the object is freed.
  voice_ = SoundVoice();
  voiceLibrary_ = nullptr;
  voiceClip_ = nullptr;
}

}  // namespace sl
