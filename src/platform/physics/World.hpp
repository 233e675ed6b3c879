#pragma once
// The physics world: a thin, handle-based layer over Bullet. It knows nothing of scene
// objects; every body, collider and joint carries a user pointer and id so the component
// layer can map contacts and hits back to its own things.
//
// Stepping: step(h) advances exactly h seconds of game time in n equal Bullet sub-steps
// (n = round(h / subStep)), with no interpolation left over. Same inputs, same order of
// calls: bit-identical results.
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/Body.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

struct WorldConfig {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
  float subStep = 0.005f;                 // s; a 0.02 s game step runs 4 of them
  // Per sub-step: 4 sub-steps of 4 iterations already converge joints better than one
  // step of Unity's 6, at two thirds of the cost of Bullet's usual 10.
  int solverIterations = 4;
  // Bullet's implicit gyroscopic term; off like Unity. A side-on bike spins its wheels about
  // their symmetry axis, where the term is zero anyway.
  bool gyroscopic = false;
};

class World {
 public:
  explicit World(const WorldConfig& config = {});
  ~World();
  World(World&&) noexcept;
  World& operator=(World&&) noexcept;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- world ---------------------------------------------------------------------------
  /// Gravity in m/s² for every body that uses gravity.
  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;
  /// Length of Bullet's internal sub-step, s (> 0); the game step is split into equal parts.
  void setSubStep(float seconds);
  float subStep() const;
  /// Advances exactly h seconds (h <= 0 does nothing), then gathers contact events.
  void step(float h);
  /// Game time simulated so far, s.
  double time() const;
  /// Begin/end (and stay, if asked) events of the last step, sorted by collider slots.
  const std::vector<ContactEvent>& events() const;
  /// Also report Stay events for pairs that keep touching (off by default).
  void setReportStay(bool on);

  /// Global: layers a and b ignore each other (or collide again) in every world.
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  /// Global: true if layers a and b ignore each other.
  static bool layerCollisionIgnored(int a, int b);

  // --- bodies ----------------------------------------------------------------------------
  /// Adds a body (it has no colliders yet: a body without colliders touches nothing).
  BodyId createBody(const BodyDesc& desc);
  /// Removes the body with its colliders and joints; their contacts end without events.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;
  /// A disabled body leaves the simulation (its contacts end without events) but keeps its state.
  void setEnabled(BodyId body, bool enabled);
  bool isEnabled(BodyId body) const;
  void setUser(BodyId body, void* user, uint64_t userId);
  void* user(BodyId body) const;
  uint64_t userId(BodyId body) const;

  /// Mass in kg; 0 makes the body static.
  void setMass(BodyId body, float kg);
  float mass(BodyId body) const;
  /// Centre of mass in the body frame, m (the body frame itself does not move).
  void setCenterOfMass(BodyId body, glm::vec3 local);
  glm::vec3 centerOfMass(BodyId body) const;
  /// Diagonal inertia in kg·m² about the centre of mass (body axes); overrides the one
  /// computed from the colliders until resetInertiaTensor.
  void setInertiaTensor(BodyId body, glm::vec3 diagonal);
  void resetInertiaTensor(BodyId body);
  glm::vec3 inertiaTensor(BodyId body) const;
  /// Unity-like drag in 1/s: per game step of h s, v *= 1 / (1 + drag * h).
  void setDrag(BodyId body, float drag);
  float drag(BodyId body) const;
  void setAngularDrag(BodyId body, float drag);
  float angularDrag(BodyId body) const;
  void setUseGravity(BodyId body, bool on);
  bool useGravity(BodyId body) const;
  /// A kinematic body is not moved by physics but pushes dynamic bodies it is moved into.
  void setKinematic(BodyId body, bool on);
  bool isKinematic(BodyId body) const;
  /// Kinematic bodies: glide to this pose over the next step (velocity follows from it).
  void setKinematicTarget(BodyId body, const Pose& target);
  /// Swept collision for fast bodies.
  void setContinuous(BodyId body, bool on);

  /// Moves the body at once (no sweep, no interpolation); velocities are kept.
  void teleport(BodyId body, const Pose& pose);
  /// Pose of the body frame in the world.
  Pose pose(BodyId body) const;
  glm::vec3 position(BodyId body) const;
  glm::quat rotation(BodyId body) const;
  /// Centre of mass in the world, m.
  glm::vec3 worldCenterOfMass(BodyId body) const;

  void setLinearVelocity(BodyId body, glm::vec3 v);
  glm::vec3 linearVelocity(BodyId body) const;
  /// Angular velocity in rad/s about world axes (frozen rotation axes are zeroed).
  void setAngularVelocity(BodyId body, glm::vec3 w);
  glm::vec3 angularVelocity(BodyId body) const;
  /// Velocity of a world point moving with the body, m/s.
  glm::vec3 pointVelocity(BodyId body, glm::vec3 worldPoint) const;
  /// Spin cap in rad/s, enforced after every sub-step.
  void setMaxAngularVelocity(BodyId body, float radPerSec);
  float maxAngularVelocity(BodyId body) const;

  /// Force in N at the centre of mass during the next step only.
  void addForce(BodyId body, glm::vec3 force);
  /// Force in N at a world point during the next step only (also makes a torque).
  void addForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 worldPoint);
  /// Torque in N·m (world axes) during the next step only.
  void addTorque(BodyId body, glm::vec3 torque);
  /// Impulse in N·s at the centre of mass: changes velocity at once.
  void addImpulse(BodyId body, glm::vec3 impulse);
  /// Impulse in N·s at a world point: changes linear and angular velocity at once.
  void addImpulseAtPosition(BodyId body, glm::vec3 impulse, glm::vec3 worldPoint);
  /// Angular impulse in N·m·s (world axes): Δω = I⁻¹·J at once.
  void addAngularImpulse(BodyId body, glm::vec3 impulse);

  /// Replaces the set of frozen axes (Freeze::None clears them all).
  void setFreeze(BodyId body, Freeze mask);
  Freeze freeze(BodyId body) const;

  /// false: the body never sleeps.
  void setSleepingAllowed(BodyId body, bool allowed);
  bool isSleeping(BodyId body) const;
  void wakeUp(BodyId body);

  // --- colliders -------------------------------------------------------------------------
  /// Adds a collider to a body, or a static collider in the world when body is null.
  /// Returns null (and logs) for a bad shape or a mesh on a dynamic body.
  ColliderId addCollider(BodyId body, const ColliderDesc& desc);
  /// Removes the collider; its contacts end without events.
  void removeCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;
  /// A disabled collider touches nothing (its contacts end without events).
  void setEnabled(ColliderId collider, bool enabled);
  bool isEnabled(ColliderId collider) const;
  BodyId body(ColliderId collider) const;
  void setUser(ColliderId collider, void* user, uint64_t userId);
  void* user(ColliderId collider) const;
  uint64_t userId(ColliderId collider) const;
  void setFriction(ColliderId collider, float friction);
  float friction(ColliderId collider) const;
  void setBounciness(ColliderId collider, float bounciness);
  float bounciness(ColliderId collider) const;
  void setTrigger(ColliderId collider, bool trigger);
  bool isTrigger(ColliderId collider) const;
  void setLayer(ColliderId collider, int layer);
  int layer(ColliderId collider) const;
  /// Placement relative to the body frame, or world pose for a static collider.
  void setLocalPose(ColliderId collider, const Pose& local);
  Pose localPose(ColliderId collider) const;
  /// World pose of the collider.
  Pose worldPose(ColliderId collider) const;

  /// Makes two colliders ignore (or touch) each other; takes effect at the next step.
  void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool collisionIgnored(ColliderId a, ColliderId b) const;

  // --- joints ----------------------------------------------------------------------------
  /// Adds a hinge; null when the bodies are bad.
  JointId addHinge(const HingeDesc& desc);
  /// Adds a configurable joint; null when the bodies are bad.
  JointId addSixDof(const SixDofDesc& desc);
  /// Removes the joint; the bodies are free at once.
  void removeJoint(JointId joint);
  bool isValid(JointId joint) const;
  void setUser(JointId joint, void* user, uint64_t userId);
  void* user(JointId joint) const;
  uint64_t userId(JointId joint) const;
  /// Hinge angle of b relative to a about the axis, degrees.
  float hingeAngle(JointId hinge) const;
  /// Hinge limits in degrees (use = false frees the hinge).
  void setHingeLimits(JointId hinge, bool use, float minDeg, float maxDeg);
  /// Hinge motor: drive the relative spin toward targetRate (rad/s) with at most maxTorque (N·m).
  void setHingeMotor(JointId hinge, bool on, float targetRate, float maxTorque);
  /// Hinge spring target angle, degrees (only for hinges made with useSpring).
  void setHingeTarget(JointId hinge, float degrees);
  /// Where the connected body is pulled to, in the anchor frame (m); 6-dof joints.
  void setTargetPosition(JointId joint, glm::vec3 target);
  glm::vec3 targetPosition(JointId joint) const;
  /// Spring target angles in degrees (x-y-z); 6-dof joints.
  void setTargetAngles(JointId joint, glm::vec3 degrees);
  /// Distance between the two anchor points in the world, m (0 for a perfect joint).
  float anchorSeparation(JointId joint) const;
  /// Offset of b's anchor from the anchor frame, in the anchor frame, m (6-dof joints).
  glm::vec3 relativePosition(JointId joint) const;

  // --- queries ---------------------------------------------------------------------------
  /// First collider along the ray (direction need not be unit), within maxDistance metres.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                uint32_t layerMask = layers::kDefaultRaycastMask,
                                QueryTriggers triggers = QueryTriggers::Hit) const;
  /// Appends the overlay lines (wireframes, contact points, ...) chosen by `what` (reuse `out`
  /// across frames to avoid allocations).
  void debugLines(std::vector<DebugLine>& out, uint32_t what = DebugWireframe | DebugContacts);
  /// The overlay lines chosen by `what`, in a new vector.
  std::vector<DebugLine> debugLines(uint32_t what = DebugWireframe | DebugContacts);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sl::phys
