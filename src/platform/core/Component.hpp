#pragma once
// A component lives on one scene object. Engine components (bodies, colliders,
// renderers, sound players) and game behaviours share these lifecycle hooks.
#include <memory>
#include <string>

namespace sl {

class Object;
class Scene;
class Engine;
struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  /// The component's own switch; it acts only while enabled and its object is active in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The registered type (name, fields) of this component.
  const TypeInfo& type() const { return *type_; }

  // Lifecycle, called by the scene. awake runs once, the first time the object is
  // active in the hierarchy; onEnable/onDisable on every change of isActiveAndEnabled;
  // onDestroy when the object goes (end of frame) or its scene ends.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Called when the object's world placement was set from outside (teleports for bodies).
  virtual void onPlacementSet() {}

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable delivered and not yet onDisable
};

}  // namespace sl
