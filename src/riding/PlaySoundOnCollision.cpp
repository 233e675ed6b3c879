/*
 * Finds the sound player once in awake, then plays one random clip per collision start.
 */
#include "riding/PlaySoundOnCollision.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"

void PlaySoundOnCollision::awake() { _AudioSource = object().get<sl::SoundPlayer>(); }

void PlaySoundOnCollision::onCollisionEnter(const sl::Collision&) {
  // An empty list plays nothing rather than failing.
  if (!_AudioSource || _AudioToPlay.empty()) return;
  // The size is the upper bound, so this relies on range leaving it out: three clips give 0 to 2.
  int i = engine().random().range(0, int(_AudioToPlay.size()));
  _AudioSource->playOneShot(_AudioToPlay[size_t(i)]);
}

void PlaySoundOnCollision::describe(sl::TypeBuilder<PlaySoundOnCollision>& t) {
  t.field("_AudioToPlay", &PlaySoundOnCollision::_AudioToPlay);
}

SL_REGISTER(PlaySoundOnCollision);
