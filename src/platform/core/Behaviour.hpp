#pragma once
// A game behaviour: a component with frame hooks. The order of the hooks within a
// frame is written down in docs/frame-order.md.
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Time.hpp"

namespace sl {

class Collider;
class Time;
class Input;
class KeyValueStore;

/// One contact that began: the other collider and where it touched.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Object* other = nullptr;       // the other collider's object
  glm::vec3 point{0};
  glm::vec3 normal{0};
  glm::vec3 relativeVelocity{0};
};

class Behaviour : public Component {
 public:
  /// Once, before the first update, after the first enabling.
  virtual void start() {}
  /// Every frame, scaled delta time in time().deltaTime().
  virtual void update() {}
  /// Every frame after every update and timed sequence.
  virtual void lateUpdate() {}
  /// Every physics step (before the world steps); time().deltaTime() is the step length.
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  /// The player pressed (touched or clicked) this object's collider.
  virtual void onPress() {}

  /// Starts a timed sequence by its registered name; false if the name is unknown.
  bool startRoutine(std::string_view name);
  /// Stops every timed sequence of this behaviour.
  void stopRoutines();
  /// Calls a registered method by name after `seconds` of scaled game time.
  bool invoke(std::string_view method, double seconds);
  void cancelInvokes();

  Time& time() const;
  Input& input() const;
  KeyValueStore& store() const;

 private:
  friend class Scene;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace sl
