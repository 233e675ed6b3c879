#pragma once
// The world's insides, shared by the physics sources. Bullet collision objects point back
// here: user pointer = the Impl, user index = slot, user index 2 = what the object is.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletMath.hpp"
#include "platform/physics/SlotMap.hpp"
#include "platform/physics/World.hpp"

namespace sl::phys {

constexpr uint32_t kNone = 0xffffffffu;

// What a Bullet collision object stands for (its user index 2).
enum ObjectKind : int { kObjectBody = 1, kObjectCollider = 2 };

struct ColliderRec {
  ShapeType type = ShapeType::Box;
  BodyId body;  // null: static, placed in the world
  Pose local;
  float friction = 0.6f, bounciness = 0.0f;
  float volume = 0.0f;  // m³, splits a body's mass between its colliders
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  void* user = nullptr;
  uint64_t userId = 0;
  std::vector<glm::vec3> faceNormals;  // closed meshes: outward normal of each triangle
  // Declared in the order they depend on each other, so they are destroyed in reverse.
  std::unique_ptr<btTriangleMesh> meshData;     // triangle meshes own their vertices
  std::unique_ptr<btTriangleInfoMap> edgeInfo;  // smooths wheels over inner mesh edges
  std::unique_ptr<btCollisionShape> shape;
  // Own Bullet object: static colliders, and triggers riding on a body (they follow it).
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  int child = -1;  // index in the body's shape when it is a solid part of a body
};

struct BodyRec {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<uint32_t> colliders;  // every attached collider slot, in creation order
  std::vector<uint32_t> solids;     // solid colliders in child order
  std::vector<uint32_t> joints;     // joint slots touching this body
  float mass = 1.0f;
  glm::vec3 com{0.0f};
  glm::vec3 inertia{0.0f};
  bool customInertia = false;
  float drag = 0.0f, angularDrag = 0.05f;
  float maxAngularVelocity = kDefaultMaxAngularVelocity;
  Freeze freeze = Freeze::None;
  bool useGravity = true, kinematic = false, canSleep = true, continuous = false;
  bool enabled = true, inWorld = false;
  bool usesCompound = false;  // its Bullet shape is `compound` (child index = solids index)
  bool hasTarget = false;
  Pose target;
  btTransform targetFrom =
      btTransform::getIdentity();  // centre-of-mass transform when the kinematic glide began
  btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0};  // velocity at the start of the sub-step
  void* user = nullptr;
  uint64_t userId = 0;

  bool isDynamic() const { return mass > 0.0f && !kinematic; }
  bool moves() const { return kinematic || mass > 0.0f; }
  btTransform comOffset() const { return btTransform(btQuaternion::getIdentity(), toBt(com)); }
};

enum class JointKind : uint8_t { Hinge, SpringHinge, SixDof };

struct JointRec {
  JointKind kind = JointKind::Hinge;
  BodyId a, b;
  std::unique_ptr<btTypedConstraint> constraint;
  bool collideConnected = false;
  bool inWorld = false;
  bool motorOn = false;
  float motorRate = 0.0f, motorTorque = 0.0f;
  glm::vec3 target{0.0f};
  void* user = nullptr;
  uint64_t userId = 0;
};

// Two colliders touching during a step; a < b by slot.
struct Touch {
  uint64_t key = 0;
  uint32_t a = 0, b = 0;
  bool trigger = false;
  glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
  float impulse = 0.0f;
};

inline uint64_t pairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

struct World::Impl {
  struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* c, Impl* i) : btCollisionDispatcher(c), impl(i) {}
    Impl* impl;
  };
  struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(Impl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    Impl* impl;
  };
  struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Every game step starts and ends on a whole sub-step: nothing is carried over.
    void resetClock() { m_localTime = 0; }
  };

  explicit Impl(const WorldConfig& config);
  ~Impl();

  WorldConfig config;
  btDefaultCollisionConfiguration collisionConfig;
  Dispatcher dispatcher{&collisionConfig, this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &collisionConfig};
  PairFilter filter{this};
  btEmptyShape emptyShape;

  SlotMap<BodyRec> bodies;
  SlotMap<ColliderRec> colliders;
  SlotMap<JointRec> joints;

  std::vector<uint64_t> ignoredPairs;   // sorted collider pair keys
  uint32_t layerMasks[layers::kCount];  // this world's copy of the global matrix
  uint64_t layerRevision = 0;

  // Lists the sub-step callbacks walk, rebuilt when bodies change.
  struct Spinner {
    btRigidBody* rb;
    uint32_t slot;
    float maxSq;
  };
  std::vector<Spinner> dynamicBodies;
  std::vector<uint32_t> kinematicBodies;
  std::vector<uint32_t> followers;  // trigger colliders riding on bodies
  bool listsDirty = true;

  float dampingStep = -1.0f;  // game step the bodies' damping was computed for
  float motorSubStep = -1.0f;
  int subCount = 1, subIndex = 0;
  float stepLength = 0.0f;
  double time = 0.0;
  bool reportStay = false;

  std::vector<Touch> samples, touching, previous;
  std::vector<ContactEvent> events;
  btManifoldArray scratchManifolds;

  // --- lookups ---
  BodyRec* body(BodyId id) { return bodies.get(id); }
  const BodyRec* body(BodyId id) const { return bodies.get(id); }
  ColliderRec* collider(ColliderId id) { return colliders.get(id); }
  const ColliderRec* collider(ColliderId id) const { return colliders.get(id); }
  JointRec* joint(JointId id) { return joints.get(id); }
  const JointRec* joint(JointId id) const { return joints.get(id); }
  /// The collider of a Bullet object's part (child index for compound bodies), or kNone.
  uint32_t colliderOf(const btCollisionObject* obj, int part) const;
  /// The body an object belongs to (itself, or a trigger's carrier), or nullptr.
  const BodyRec* bodyOfObject(const btCollisionObject* obj) const;
  /// True if two colliders may touch (layers, ignored pairs, at least one moving body).
  bool mayTouch(uint32_t a, uint32_t b) const;
  bool shouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const;
  /// True if a joint between a and b keeps them from colliding.
  bool jointed(const BodyRec& a, const BodyRec& b) const;

  // --- bodies ---
  Pose bodyPose(const BodyRec& b) const;
  void rebuildBody(uint32_t slot, const Pose& pose);
  void applyBodyType(BodyRec& b);
  void applyDamping(BodyRec& b);
  void applyFreeze(BodyRec& b);
  void applyBodyGravity(BodyRec& b);
  void applyCcd(BodyRec& b);
  void applyMaterials(BodyRec& b);
  void addBodyToWorld(uint32_t slot);
  void removeBodyFromWorld(uint32_t slot);
  void syncFollowers(const BodyRec& b);
  void updateJointPresence(uint32_t jointSlot);
  void applyMotor(JointRec& j);
  void rebuildLists();

  // --- colliders ---
  void addColliderObject(uint32_t slot);
  void removeColliderObject(uint32_t slot);
  void refresh(btCollisionObject* obj);
  void forgetTouches(uint32_t colliderSlot);

  // --- stepping ---
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  void syncLayers();
  void beforeSubStep();
  void afterSubStep();
  void sampleContacts();
  void buildEvents();
  ContactSide side(uint32_t colliderSlot) const;
};

/// Inertia of a body's solids about its centre of mass (diagonal, body axes).
glm::vec3 computeInertia(const World::Impl& w, const BodyRec& b);
/// Builds the Bullet shape of a collider; false (and a logged reason) for a bad one.
bool buildShape(const ColliderDesc& desc, ColliderRec& rec);
/// Installs the process-wide Bullet hooks (material averaging, inner-edge fix) once.
void installGlobalHooks();

}  // namespace sl::phys
