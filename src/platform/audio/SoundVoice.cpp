/*
 * Turns a voice's calls into OpenAL calls on one source of its own and on one-shot sources kept in
 * the shared device state. The voice holds that state weakly, so calls after construction lock it
 * first and leave OpenAL alone once it is gone. One-shots are not listed in the voice; they are
 * found by scanning the shared shots for its id. Setters store their value before touching the
 * device, so later one-shots pick it up through applyAll.
 */
#include "platform/audio/SoundVoice.hpp"

#include "platform/audio/DeviceState.hpp"
#include "platform/audio/SoundClip.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <utility>

namespace sl {

using audio_detail::DeviceState;
using audio_detail::lockLive;

namespace {
bool sounding(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}
}  // namespace

// The id ties one-shots to this voice, so it is drawn even when no source could be acquired; such
// a voice cannot play a clip of its own but can still play one-shots.
SoundVoice::SoundVoice(AudioDevice& device) : device_(device.state_) {
  DeviceState& state = *device.state_;
  id_ = state.nextOwner++;
  source_ = state.acquireVoiceSource();
  if (source_) applyAll(source_, 1.0f);
}

SoundVoice::~SoundVoice() { release(); }

// Shots are stopped and disowned, while the voice's own source goes back to the pool. Clearing the
// members afterwards makes the voice inert, so a second release finds no device and does nothing.
void SoundVoice::release() {
  if (auto state = lockLive(device_)) {
    forEachOwnShot(*state, [](audio_detail::Shot& shot) {
      alSourceStop(shot.source);
      shot.owner = 0;
    });
    state->releaseVoiceSource(source_);
  }
  device_.reset();
  source_ = 0;
  id_ = 0;
}

// Zeroing the source and id of the moved-from voice leaves it owning nothing, so its destructor
// cannot stop sounds that now belong here.
SoundVoice::SoundVoice(SoundVoice&& other) noexcept
    : device_(std::move(other.device_)),
      source_(std::exchange(other.source_, 0)),
      id_(std::exchange(other.id_, 0)),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      spatial_(other.spatial_),
      enabled_(other.enabled_),
      position_(other.position_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {}

SoundVoice& SoundVoice::operator=(SoundVoice&& other) noexcept {
  if (this != &other) {
    // What this voice held must go back before its handles are overwritten, or its source would
    // never return to the pool.
    release();
    device_ = std::move(other.device_);
    source_ = std::exchange(other.source_, 0);
    id_ = std::exchange(other.id_, 0);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    spatial_ = other.spatial_;
    enabled_ = other.enabled_;
    position_ = other.position_;
    minDistance_ = other.minDistance_;
    maxDistance_ = other.maxDistance_;
  }
  return *this;
}

template <class F> void SoundVoice::forEachOwnShot(DeviceState& state, F&& f) const {
  // Disowned shots carry owner 0, so an inert voice, whose id is also 0, would otherwise match
  // them.
  if (id_ == 0) return;
  for (audio_detail::Shot& shot : state.shots)
    if (shot.owner == id_) f(shot);
}

void SoundVoice::applySpatial(unsigned source) const {
  // A non-spatial voice sits on the listener: distance 0 is inside min distance, so full volume.
  const glm::vec3 p = spatial_ ? position_ : glm::vec3(0.0f);
  alSourcei(source, AL_SOURCE_RELATIVE, spatial_ ? AL_FALSE : AL_TRUE);
  alSource3f(source, AL_POSITION, p.x, p.y, p.z);
  alSourcef(source, AL_REFERENCE_DISTANCE, minDistance_);
  alSourcef(source, AL_MAX_DISTANCE, maxDistance_);
  // A factor of 1 lets a linear fade reach silence exactly at the maximum distance: with a range
  // of 1 to 50 m, a source 25.5 m away gets 1 - 24.5 / 49 = 0.5.
  alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
}

void SoundVoice::applyAll(unsigned source, float shotVolume) const {
  alSourcef(source, AL_GAIN, volume_ * shotVolume);
  alSourcef(source, AL_PITCH, pitch_);
  // Only the voice's own source may loop; a looping one-shot would never end by itself.
  alSourcei(source, AL_LOOPING, source == source_ && loop_ ? AL_TRUE : AL_FALSE);
  applySpatial(source);
  audio_detail::alFailed("setting up a voice");
}

void SoundVoice::setClip(const SoundClip& clip) {
  auto state = lockLive(device_);
  if (!state || !source_) return;
  // A clip without a buffer skips this check and leaves the voice with no clip.
  if (clip.buffer_ && clip.device_.lock() != state) {
    log::warn("audio: a clip from another device was given to a voice; ignored");
    return;
  }
  // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(clip.buffer_));
  audio_detail::alFailed("setting a voice's clip");
}

void SoundVoice::clearClip() {
  auto state = lockLive(device_);
  if (!state || !source_) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
}

void SoundVoice::play() {
  auto state = lockLive(device_);
  if (!state || !source_ || !enabled_) return;
  ALint buffer = 0;
  alGetSourcei(source_, AL_BUFFER, &buffer);
  if (buffer == 0) return;
  // Rewind first: restarting must not depend on how the driver treats play on a playing source.
  alSourceRewind(source_);
  alSourcePlay(source_);
  audio_detail::alFailed("playing a voice");
}

void SoundVoice::playOneShot(const SoundClip& clip, float volume) {
  auto state = lockLive(device_);
  if (!state || !enabled_ || !clip.buffer_) return;
  if (clip.device_.lock() != state) {
    log::warn("audio: a one-shot from another device was given to a voice; ignored");
    return;
  }
  audio_detail::Shot* shot = state->acquireShot(id_);
  if (!shot) return;
  // Kept apart from the voice's volume so setVolume can recompute the gain: a shot at 0.5 under a
  // voice turned down from 1 to 0.4 ends up at 0.2.
  shot->volume = std::clamp(volume, 0.0f, 1.0f);
  applyAll(shot->source, shot->volume);
  alSourcei(shot->source, AL_BUFFER, static_cast<ALint>(clip.buffer_));
  alSourcePlay(shot->source);
  audio_detail::alFailed("playing a one-shot");
}

void SoundVoice::stop() {
  auto state = lockLive(device_);
  if (!state) return;
  if (source_) alSourceStop(source_);
  forEachOwnShot(*state, [](audio_detail::Shot& shot) { alSourceStop(shot.source); });
}

bool SoundVoice::isPlaying() const {
  auto state = lockLive(device_);
  if (!state) return false;
  if (source_ && sounding(source_)) return true;
  bool any = false;
  forEachOwnShot(*state, [&](audio_detail::Shot& shot) { any = any || sounding(shot.source); });
  return any;
}

float SoundVoice::time() const {
  auto state = lockLive(device_);
  if (!state || !source_) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void SoundVoice::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  auto state = lockLive(device_);
  if (!state) return;
  if (source_) alSourcef(source_, AL_GAIN, volume_);
  forEachOwnShot(*state, [&](audio_detail::Shot& shot) { alSourcef(shot.source, AL_GAIN, volume_ * shot.volume); });
}

void SoundVoice::setPitch(float pitch) {
  // AL rejects a pitch of 0 or below; a tiny one is the nearest meaningful thing.
  pitch_ = std::max(pitch, 0.01f);
  auto state = lockLive(device_);
  if (!state) return;
  if (source_) alSourcef(source_, AL_PITCH, pitch_);
  forEachOwnShot(*state, [&](audio_detail::Shot& shot) { alSourcef(shot.source, AL_PITCH, pitch_); });
}

void SoundVoice::setLoop(bool loop) {
  loop_ = loop;
  if (auto state = lockLive(device_); state && source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void SoundVoice::setPosition(const glm::vec3& position) {
  position_ = position;
  setSpatial(true);
}

void SoundVoice::setSpatial(bool spatial) {
  spatial_ = spatial;
  auto state = lockLive(device_);
  if (!state) return;
  if (source_) applySpatial(source_);
  forEachOwnShot(*state, [&](audio_detail::Shot& shot) { applySpatial(shot.source); });
}

void SoundVoice::setDistanceRange(float minDistance, float maxDistance) {
  // Passing 10 and 4 gives 10 and 10; a negative minimum becomes 0.
  minDistance_ = std::max(minDistance, 0.0f);
  maxDistance_ = std::max(maxDistance, minDistance_);
  // The flag keeps its value; the call pushes the new range to the clip's source and the playing
  // one-shots.
  setSpatial(spatial_);
}

void SoundVoice::setEnabled(bool enabled) {
  if (!enabled) stop();
  enabled_ = enabled;
}

}  // namespace sl
