#pragma once
// A rigid body on a scene object. It moves its object (and the objects under it) by physics:
// the body starts at the object's world placement, collects the colliders of its object and
// of the children that have no Rigidbody of their own, and writes its pose back after every
// physics step. Scene fields are read when the body is made (when the component is enabled);
// later changes of mass, drag, gravity, kinematic, spin cap, sleeping and continuous take
// effect at the next physics step.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sl {

namespace phys {
class World;
}
class PhysicsSystem;

/// Frozen axes of a body (world axes), as a bit mask.
enum Constraints : uint32_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation
};

class Rigidbody : public Component {
 public:
  // Scene fields.
  float mass = 1;                 // kg
  float drag = 0;                 // 1/s
  float angularDrag = 0.05f;      // 1/s
  bool useGravity = true;
  bool isKinematic = false;       // moved only by its object's placement, pushes dynamic bodies
  bool automaticCenterOfMass = true;  // volume-weighted centre of its solid colliders
  glm::vec3 centerOfMass{0};      // local, m; used when automaticCenterOfMass is false
  float maxAngularVelocity = 7;   // rad/s
  bool neverSleep = false;
  bool continuous = false;        // swept collision against tunnelling
  /// Scene field "constraints": names such as "freezePositionZ", "freezeRotation", "freezeAll".
  std::vector<std::string> constraints;

  /// Linear velocity, m/s (world).
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  /// Angular velocity, rad/s about world axes.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);
  /// Force in N at the centre of mass, during the next physics step only.
  void addForce(const glm::vec3& f);
  /// Torque in N·m (world axes), during the next physics step only.
  void addTorque(const glm::vec3& t);
  /// Impulse in N·s at the centre of mass, at once.
  void addImpulse(const glm::vec3& j);
  /// Impulse in N·s at a world point (also spins the body), at once.
  void addImpulseAtPosition(const glm::vec3& j, const glm::vec3& worldPoint);
  /// Angular impulse in N·m·s (world axes), at once.
  void addAngularImpulse(const glm::vec3& j);
  /// The frozen axes as a Constraints mask.
  uint32_t getConstraints() const;
  /// Replaces the frozen axes (None clears all); a frozen axis stops at once.
  void setConstraints(uint32_t mask);
  /// Spin cap, rad/s.
  void setMaxAngularVelocity(float radPerSec);
  float getMaxAngularVelocity() const;
  /// Kinematic bodies follow their object's placement and are not moved by physics.
  void setKinematic(bool on);
  /// Centre of mass in the world, m.
  glm::vec3 worldCenterOfMass() const;
  /// The body's world position, m (its object's position after a physics step).
  glm::vec3 bodyPosition() const;
  /// The body in the scene's physics world (null while the component is not enabled).
  phys::BodyId bodyId() const { return body_; }

  /// Constraints mask from scene names; throws SceneError naming an unknown one.
  static uint32_t constraintsFromNames(const std::vector<std::string>& names);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onPlacementSet() override;
  static void describe(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsSystem;
  // The world, with this body made, or nullptr while it is not enabled.
  phys::World* world() const;

  PhysicsSystem* system_ = nullptr;
  phys::BodyId body_;
  uint32_t mask_ = None;
  // Velocities set before the body exists become its starting velocities.
  glm::vec3 startVelocity_{0}, startAngular_{0};
  // The field values the body was last given, to notice changes.
  struct Applied {
    float mass = 0, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
    bool useGravity = true, isKinematic = false, neverSleep = false, continuous = false;
  } applied_;
};

}  // namespace sl
