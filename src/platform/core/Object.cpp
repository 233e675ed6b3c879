/*
 * Keeps an object's place in the hierarchy, its placement and the life of its components. Local
 * position, rotation and scale are the stored truth, while the world matrix is a cache that
 * dirty() marks stale and worldMatrix() rebuilds on demand. Activity flows down from the scene
 * through updateActive(), and attach() brings a component added to an already active object to the
 * same state. Hooks may change the object while they run, so the flags are set before awake,
 * onEnable and onDisable are called.
 */
#include "platform/core/Object.hpp"

#include <algorithm>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"

namespace sl {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Object::~Object() = default;

void Object::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // A root has no parent to ask, so the scene's live state takes that place.
  updateActive(parent_ ? parent_->activeInHierarchy_ : scene_->live());
}

void Object::updateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  if (now == activeInHierarchy_) {
    // Unchanged here, but children that were waiting for the scene to go live still need a pass.
    if (now)
      for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActive(true);
    return;
  }
  activeInHierarchy_ = now;
  if (now) {
    // Looping by index keeps this valid when a hook adds a component and the vector reallocates.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // awake runs once in a component's life; hiding and showing the object again repeats only
      // onEnable.
      if (!c->awoken_) { c->awoken_ = true; c->awake(); }
      if (!activeInHierarchy_) return;  // awake hid the object
      if (c->enabled_ && !c->live_) {
        c->live_ = true;
        c->onEnable();
        if (auto* b = dynamic_cast<Behaviour*>(c)) scene_->queueStart(*b);
      }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActive(activeInHierarchy_);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) scene_->stopRoutines(*b);
      if (c->live_) { c->live_ = false; c->onDisable(); }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActive(false);
  }
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  // The world placement must be read before relinking, because afterwards it would be computed
  // from the new parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = p;
  (p ? p->children_ : scene_->roots_).push_back(this);
  if (keepWorld) setWorldInternal(wp, wr);
  // Needed even without keepWorld: the local values are unchanged, but the cached matrix still
  // belongs to the old parent.
  dirty();
  updateActive(parent_ ? parent_->activeInHierarchy_ : scene_->live());
}

// Empty segments and "." are skipped and ".." climbs, so an empty path gives the object itself and
// "../b" a sibling. Among children of the same name the first one wins, and climbing above a root
// gives nullptr.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    if (head == "..") { cur = cur->parent_; if (!cur) return nullptr; continue; }
    const Object* next = nullptr;
    for (auto* c : cur->children_)
      if (c->name_ == head) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Stopping early relies on a rule: below a stale object everything is stale already. It holds
// because worldMatrix() refreshes the parents before the child, so a child cannot be fresh under a
// stale parent. Any new code that changes a local value or the parent has to call this.
void Object::dirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto* c : children_) c->dirty();
}

const glm::mat4& Object::worldMatrix() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPos_) * glm::mat4_cast(localRot_) *
                      glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

void Object::setLocalPosition(const glm::vec3& p) { localPos_ = p; dirty(); }
void Object::setLocalRotation(const glm::quat& q) { localRot_ = glm::normalize(q); dirty(); }
void Object::setLocalScale(const glm::vec3& s) { localScale_ = s; dirty(); }
glm::vec3 Object::localEulerAngles() const { return eulerFromQuat(localRot_); }
void Object::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

glm::vec3 Object::position() const { return glm::vec3(worldMatrix()[3]); }

// Composed from the quaternions rather than taken from the world matrix, so that scale in the
// hierarchy does not distort it.
glm::quat Object::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRot_) : localRot_;
}

// Solves for the local values that give this world placement, leaving the local scale alone. Under
// an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
void Object::setWorldInternal(const glm::vec3& p, const glm::quat& q) {
  if (parent_) {
    glm::mat4 inv = glm::inverse(parent_->worldMatrix());
    localPos_ = glm::vec3(inv * glm::vec4(p, 1));
    localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPos_ = p;
    localRot_ = glm::normalize(q);
  }
  dirty();
}

// Children move along with their parent, so the components of the whole subtree are told. The
// setLocal functions do not call this.
static void notifyPlacement(Object& o) {
  for (auto& c : o.components()) c->onPlacementSet();
  for (auto* ch : o.children()) notifyPlacement(*ch);
}

void Object::setPosition(const glm::vec3& p) { setWorldInternal(p, rotation()); notifyPlacement(*this); }
void Object::setRotation(const glm::quat& q) { setWorldInternal(position(), q); notifyPlacement(*this); }
void Object::setPlacement(const glm::vec3& p, const glm::quat& q) { setWorldInternal(p, q); notifyPlacement(*this); }
void Object::setWorldFromPhysics(const glm::vec3& p, const glm::quat& q) { setWorldInternal(p, q); }
glm::vec3 Object::eulerAngles() const { return eulerFromQuat(rotation()); }
void Object::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }
glm::vec3 Object::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Object::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Object::lookAt(const glm::vec3& target, const glm::vec3& up) {
  setRotation(lookRotation(target - position(), up));
}

void Object::rotateLocal(const glm::vec3& axis, float degrees) {
  // Multiplying on the right makes the axis one of the object's own; on the left it would be the
  // parent's.
  setLocalRotation(localRot_ * angleAxis(degrees, axis));
  notifyPlacement(*this);
}

Component* Object::addComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::find(typeName);
  if (!t || !t->make) return nullptr;
  return attach(t->make(), t);
}

// On an inactive object the component is only stored and registered; its hooks wait until
// updateActive() shows the object.
Component* Object::attach(std::shared_ptr<Component> c, const TypeInfo* type) {
  c->object_ = this;
  c->type_ = type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->registerComponent(*raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->awake();
    // awake may have hidden the object, or hidden and shown it again, in which case updateActive()
    // has already enabled this component. Checking both flags avoids enabling it while hidden or
    // twice.
    if (raw->enabled_ && activeInHierarchy_ && !raw->live_) {
      raw->live_ = true;
      raw->onEnable();
      if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->queueStart(*b);
    }
  }
  return raw;
}

// The component leaves the list first, so its own hooks no longer find it through get(). Pending
// routines and invokes are dropped next, then onDisable runs if it was live and onDestroy if it
// ever awoke. A component that is not on this object is ignored.
void Object::removeComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  std::shared_ptr<Component> keep = *it;  // alive until its hooks have run
  components_.erase(it);
  if (auto* b = dynamic_cast<Behaviour*>(c)) scene_->stopRoutines(*b), scene_->cancelInvokes(*b);
  if (c->live_) { c->live_ = false; c->onDisable(); }
  if (c->awoken_) c->onDestroy();
  scene_->forgetComponent(*c);
}

}  // namespace sl
