#pragma once
// A scene object: name, tag, layer, hierarchy, placement and components.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"

namespace sl {

class Scene;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  /// Physics layer index (0 = "Default").
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  // Activity. Showing an object enables the components of it and its children; hiding disables them.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  /// Marked for destruction at the end of this frame (still usable until then).
  bool destroyed() const { return destroyed_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  /// Reparents; keepWorld keeps the world placement (otherwise the local one is kept).
  void setParent(Object* parent, bool keepWorld = true);
  /// Child by name path "a/b/c", or nullptr.
  Object* find(std::string_view path) const;
  /// "root/child/grandchild", for messages.
  std::string path() const;

  // Placement. Rotations are quaternions; euler angles in degrees (see Math.hpp).
  const glm::vec3& localPosition() const { return localPos_; }
  const glm::quat& localRotation() const { return localRot_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& deg);
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& deg);
  /// Sets world position and rotation at once (one teleport for bodies).
  void setPlacement(const glm::vec3& p, const glm::quat& q);
  glm::vec3 forward() const;  // +z
  glm::vec3 up() const;       // +y
  glm::vec3 right() const;    // +x
  /// Turns +z toward a world point, with +y toward `up`.
  void lookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
  /// Rotates by degrees about one of the object's own axes (relative to its current orientation).
  void rotateLocal(const glm::vec3& axis, float degrees);
  const glm::mat4& worldMatrix() const;
  /// World placement written by physics: no teleport notification.
  void setWorldFromPhysics(const glm::vec3& p, const glm::quat& q);

  // Components.
  template <class T> T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::shared_ptr<T> getShared() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }
  template <class T> T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->getInChildren<T>()) return t;
    return nullptr;
  }
  template <class T> void getAll(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  /// Adds a component of a registered type by name; nullptr if unknown.
  Component* addComponent(std::string_view typeName);
  template <class T> T* add();
  /// Removes one component now (joints are removed this way); its onDisable/onDestroy run.
  void removeComponent(Component* c);

 private:
  friend class Scene;
  Component* attach(std::shared_ptr<Component> c, const TypeInfo* type);
  void updateActive(bool parentActive);
  void dirty();
  void setWorldInternal(const glm::vec3& p, const glm::quat& q);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  glm::vec3 localPos_{0};
  glm::quat localRot_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable bool worldDirty_ = true;
  std::vector<std::shared_ptr<Component>> components_;
};

/// A reference to an object that can die: reads as nullptr once it is gone.
using ObjectRef = std::weak_ptr<Object>;
/// A reference to a component that can die.
template <class T> using Ref = std::weak_ptr<T>;

/// The object of a reference, or nullptr once it is gone (destruction takes effect at the end of a frame).
inline Object* live(const ObjectRef& r) { return r.lock().get(); }
template <class T> T* live(const Ref<T>& r) { return r.lock().get(); }

}  // namespace sl

#include "platform/core/Registry.hpp"

template <class T> T* sl::Object::add() {
  auto c = std::make_shared<T>();
  return static_cast<T*>(attach(std::move(c), &Registry::info<T>()));
}
