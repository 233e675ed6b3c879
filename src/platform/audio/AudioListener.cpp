/*
 * Keeps the scene's lists of enabled players and listeners and runs the per-frame sound step over
 * them. Components join in onEnable and leave in onDisable, while adoptEnabled walks the object
 * tree for those the lists may lack. The lists hold bare pointers, so a component has to leave
 * before it is destroyed.
 */
#include "platform/audio/AudioListener.hpp"

#include <algorithm>

#include "platform/audio/AudioLibrary.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Engine.hpp"

namespace sl {

void AudioListener::describe(TypeBuilder<AudioListener>&) {}
SL_REGISTER(AudioListener);

void AudioListener::onEnable() { scene().system<AudioSystem>().add(*this); }

void AudioListener::onDisable() {
  if (auto* s = scene().findSystem<AudioSystem>()) s->remove(*this);
}

namespace {
template <class T> void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
}  // namespace

void AudioSystem::add(SoundPlayer& p) { addOnce(players_, p); }
void AudioSystem::remove(SoundPlayer& p) { std::erase(players_, &p); }
void AudioSystem::add(AudioListener& l) { addOnce(listeners_, l); }
void AudioSystem::remove(AudioListener& l) { std::erase(listeners_, &l); }

void AudioSystem::adoptEnabled() {
  for (Object* root : scene_.roots()) adopt(*root);
}

// An inactive object ends the descent, as nothing below it can be active in the hierarchy.
// Components already listed are skipped by add.
void AudioSystem::adopt(Object& o) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* p = dynamic_cast<SoundPlayer*>(c.get())) add(*p);
    if (auto* l = dynamic_cast<AudioListener*>(c.get())) add(*l);
  }
  for (Object* child : o.children()) adopt(*child);
}

// List order decides: a listener disabled and enabled again goes to the back, so another active
// one keeps the ear.
AudioListener* AudioSystem::activeListener() const {
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::endOfUpdates() {
  if (!scene_.hasEngine()) return;
  Engine& engine = scene_.engine();
  AudioLibrary* library = engine.service<AudioLibrary>();
  if (!library) return;
  if (const AudioListener* l = activeListener()) {
    const Object& o = l->object();
    library->device().setListener(o.position(), o.forward(), o.up());
  }
  for (SoundPlayer* p : players_) p->sync();
  // Real time, not game time: a paused or slowed game still lets its sounds run out on time.
  library->device().update(engine.time().unscaledDeltaTime());
}

}  // namespace sl
