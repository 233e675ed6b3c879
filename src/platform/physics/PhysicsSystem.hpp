#pragma once
// The physics of one scene: its world, and the bodies, colliders and joints of the scene's
// components in it. Scene::system<PhysicsSystem>() makes it on first use.
//
// Components join when they are enabled and leave when disabled (their contacts end without
// events). Joining is deferred: whatever joined is made in the world, in the order it joined
// (scene order), at the next physics step or the next query, so a body is made with all the
// colliders of its object tree and two runs of a scene are bit-identical.
//
// Each physics step: kinematic bodies take their object's placement as their target; the
// world steps; contact events go to the behaviours of both sides; dynamic bodies write their
// pose back to their objects. Contact hooks may hide and destroy objects: a hidden object's
// body leaves the world at once and its remaining events of the step are dropped.
#include <cstdint>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics/World.hpp"

namespace sl {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public SceneSystem {
 public:
  /// Sub-step of the scene's world, s.
  static constexpr float kSubStep = 0.005f;

  explicit PhysicsSystem(Scene& scene);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  Scene& scene() const { return *scene_; }
  /// The scene's physics world (make pending components first with sync()).
  phys::World& world() { return world_; }
  /// Makes in the world every component that joined since the last call, in joining order.
  void sync();
  /// One physics step of h seconds (called by the scene after every fixedUpdate).
  void physicsStep(float h) override;
  /// The collider component behind a world collider, or nullptr.
  Collider* colliderOf(phys::ColliderId id) const;
  /// Overlay lines for the F3 debug view (appends to `out`; reuse it across frames).
  void debugLines(std::vector<phys::DebugLine>& out,
                  uint32_t what = phys::DebugWireframe | phys::DebugContacts);
  /// Counts of components in the world, for the overlay and tests.
  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t jointCount() const;

  // Called by the components.
  void join(Rigidbody& rb);
  void leave(Rigidbody& rb);
  void join(Collider& c);
  void leave(Collider& c);
  void join(Joint& j);
  void leave(Joint& j);
  /// Forgets everything about a component that goes for good.
  void forget(Collider& c);
  void setIgnored(Collider& a, Collider& b, bool ignore);

 private:
  struct IgnoredPair {
    Collider* a;
    Collider* b;
  };
  enum class Contact { TriggerEnter, TriggerExit, CollisionEnter };

  void compact();
  void makeBody(Rigidbody& rb);
  void dropBody(Rigidbody& rb);
  void makeCollider(Collider& c, Rigidbody* owner);
  void adopt(Collider& c, phys::ColliderId id, Rigidbody* owner, const phys::Pose& local);
  void dropCollider(Collider& c);
  bool makeJoint(Joint& j);
  void dropJoint(Joint& j);
  void applyFields();
  void dispatch();
  void deliver(Contact kind, const phys::ContactEvent& e, bool sideA);
  void writeBack();

  Scene* scene_;
  phys::World world_;
  // Components in joining order; nullptr where one left (compacted between steps).
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::vector<Rigidbody*> writeOrder_;  // bodies_ with parents before children
  std::vector<Collider*> bySlot_;        // world collider slot -> component
  std::vector<IgnoredPair> ignored_;
  std::vector<Collider*> scratch_;
  bool pending_ = false;  // something joined and is not made yet
  bool orderDirty_ = false;
};

}  // namespace sl
