/*
 * Switches components on and off, and forwards a behaviour's routine, invoke and service calls to
 * the scene and engine reached through its owning object. The forwards need object_ to be set;
 * only the enabling code copes with null.
 */
#include "platform/core/Component.hpp"

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace sl {

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes and no hook runs here.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (on && !live_) {
    live_ = true;
    onEnable();
    if (auto* b = dynamic_cast<Behaviour*>(this)) scene().queueStart(*b);
  } else if (!on && live_) {
    // Cleared before the hook, so a nested setEnabled call already sees the new state.
    live_ = false;
    onDisable();
  }
}

bool Behaviour::startRoutine(std::string_view name) { return scene().startRoutine(*this, name); }
void Behaviour::stopRoutines() { scene().stopRoutines(*this); }
bool Behaviour::invoke(std::string_view method, double seconds) { return scene().invoke(*this, method, seconds); }
void Behaviour::cancelInvokes() { scene().cancelInvokes(*this); }
Time& Behaviour::time() const { return engine().time(); }
Input& Behaviour::input() const { return engine().input(); }
KeyValueStore& Behaviour::store() const { return engine().store(); }

}  // namespace sl
