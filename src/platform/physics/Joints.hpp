#pragma once
// Joint components. A joint sits on the object of body A (the Rigidbody on its object) and
// holds it to `connectedBody` (B; none = the world). Anchors and axes are in A's local space;
// the joint takes the bodies' placement when it is made as its rest state. It is made once
// both bodies exist (at the next physics step if B is enabled later); disabling or removing
// the component (object.removeComponent(joint)) frees the two bodies at once. A joint
// without a Rigidbody on its object is left out, with a warning, until it is enabled again.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sl {

class PhysicsSystem;
class Rigidbody;
namespace phys {
class World;
}

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // none: held to the world
  glm::vec3 anchor{0};           // A's local space, m

  /// The joint in the scene's physics world (null until both bodies exist).
  phys::JointId jointId() const { return id_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// Adds the joint between a (this object's body) and b (nullptr: the world).
  virtual phys::JointId create(phys::World& w, Rigidbody& a, Rigidbody* b) = 0;
  /// Passes field changes made since creation on to the world.
  virtual void sync(phys::World& /*w*/) {}
  /// The anchor in world space, m.
  glm::vec3 worldAnchor() const;
  /// The world the joint is in, or nullptr while it is not made.
  phys::World* madeIn() const;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  phys::JointId id_;
  Rigidbody* bodyA_ = nullptr;  // the bodies it was made between
  Rigidbody* bodyB_ = nullptr;
  bool reported_ = false;  // a joint that can never be made says so once
};

/// useLimits, minAngle, maxAngle and targetAngle may change at run time (they take effect at
/// the next physics step); whether it springs and how hard is fixed when the joint is made.
class HingeJoint : public Joint {
 public:
  glm::vec3 axis{0, 0, 1};  // A's local space
  bool useLimits = false;
  float minAngle = -45, maxAngle = 45;  // degrees, A relative to B about the axis
  bool useSpring = false;               // pulls the angle toward targetAngle
  float spring = 0;                     // N·m/rad
  float damper = 0;                     // N·m·s/rad
  float targetAngle = 0;                // degrees

  /// The angle of A relative to B about the axis, degrees (0 at rest).
  float angle() const;
  static void describe(TypeBuilder<HingeJoint>& t);

 protected:
  phys::JointId create(phys::World& w, Rigidbody& a, Rigidbody* b) override;
  void sync(phys::World& w) override;

 private:
  bool appliedLimits_ = false;
  float appliedMin_ = 0, appliedMax_ = 0, appliedTarget_ = 0;
};

/// Each axis "locked", "limited" or "free", along and about the connected body's axes (as
/// it was placed when the joint was made; the world's axes without one). Only targetPosition
/// changes at run time; motions, limits and springs are fixed when the joint is made.
class ConfigurableJoint : public Joint {
 public:
  std::string xMotion = "locked", yMotion = "locked", zMotion = "locked";
  std::string angularXMotion = "locked", angularYMotion = "locked", angularZMotion = "locked";
  float linearLimit = 0;    // m, symmetric, for limited linear axes
  float angularXLimit = 0;  // degrees, symmetric, for limited angular axes
  float angularYLimit = 0;  // degrees (at most 90)
  float angularZLimit = 0;  // degrees
  float positionSpring = 0, positionDamper = 0;  // N/m, N·s/m on limited and free linear axes
  float angularSpring = 0, angularDamper = 0;    // N·m/rad, N·m·s/rad on limited and free angular axes
  /// Where this object's anchor is pulled to: an offset in metres from its rest position, in
  /// the connected body's local axes. Moving the target moves the body (through the springs).
  glm::vec3 targetPosition{0};

  glm::vec3 getTargetPosition() const { return targetPosition; }
  void setTargetPosition(const glm::vec3& t);
  /// A motion name as the world's Motion; throws SceneError for an unknown name.
  static phys::Motion motionFromName(const std::string& name);
  static void describe(TypeBuilder<ConfigurableJoint>& t);

 protected:
  phys::JointId create(phys::World& w, Rigidbody& a, Rigidbody* b) override;
  void sync(phys::World& w) override;

 private:
  glm::vec3 appliedTarget_{0};
};

}  // namespace sl
