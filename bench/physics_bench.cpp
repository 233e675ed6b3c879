// The physics world on a bike-like scene: 5 jointed bike parts and a 12-part rag-doll rider on
// a track of 200 static pieces, the rear wheel driven. The same scene is also built in bare
// Bullet (same shapes, same joints, same sub-steps, no wrapper) to show what the wrapper costs,
// and from scene objects with physics components, to show what the component layer adds
// (field checks, contact hooks, writing poses back to objects).
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include "BenchMain.hpp"
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/World.hpp"

namespace {

using namespace sl::phys;

// kStep must equal kSubSteps * kSubStep: 4 * 0.005 = 0.02. Bullet drops time beyond its sub-step
// limit, so a smaller count would make the bare version simulate less than it is timed for.
constexpr float kStep = 0.02f;
constexpr float kSubStep = 0.005f;
constexpr int kSubSteps = 4;

// --- the scene, described once -----------------------------------------------------------

// Wheels are spheres turning about z: they roll smoothly over the seams between track
// pieces, where a cylinder's rim catches on box edges.
enum class Shape { Box, Sphere, CapsuleY, CapsuleX, Wheel };

// One rigid body in its start pose: unrotated, with `pos` as its centre in world space. The three
// builders each translate this into their own shapes and bodies.
struct Part {
  glm::vec3 pos;
  Shape shape;
  glm::vec3 size;  // box: half extents; sphere, wheel: x = r; capsule: x = r, y = end-to-end height
  float mass;
  bool bike;  // on the Motorcycle layer, else Ragdoll
};

// One joint between two parts, given in world space at the start pose. Each builder converts the
// anchor to the form its own joints need.
struct Link {
  bool hinge;  // else 6-dof
  // These index Scene::parts. The builders create bodies in the same order, so the same numbers
  // also index their body lists.
  int a, b;    // part indices
  glm::vec3 anchor, axis;
  // The wheels use 1 and -1 to turn freely. Equal values still count as limits, so 0 and 0 would
  // hold the hinge still.
  float lo = 0, hi = 0;  // hinge limits (degrees); lo > hi: none
  // 6-dof: linear y sprung suspension (bike) or angular limits (rider).
  glm::vec3 angLo{0.0f}, angHi{0.0f};
  // A value above 0 also makes the builders lock all three rotations, so such a link can slide
  // along y and nothing else.
  float suspension = 0;  // travel ±, m (0: linear locked)
};

// rearHinge indexes `links`, the other two index `parts`. bikeX() reads body 0 in every version,
// so the bike body has to stay the first part added.
struct Scene {
  std::vector<Part> parts;
  std::vector<Link> links;
  int rearWheel = 0, rearHinge = 0, bikeBody = 0;
};

// Lays out 17 parts and 18 joints: 5 bike parts of 146 kg together and 12 rider parts of 64 kg.
// Parts are added before the links that name them, since a link stores the index returned by
// part().
Scene bikeScene() {
  Scene s;
  auto part = [&](glm::vec3 p, Shape sh, glm::vec3 size, float m, bool bike) {
    s.parts.push_back({p, sh, size, m, bike});
    return int(s.parts.size()) - 1;
  };
  const float y = 0.33f;  // wheel radius: axles at this height
  // The frame sits between and above the wheels, clear of both.
  s.bikeBody = part({0, 0.8f, 0}, Shape::Box, {0.35f, 0.15f, 0.14f}, 110.0f, true);
  const int fork = part({0.65f, 0.55f, 0}, Shape::Box, {0.04f, 0.25f, 0.08f}, 8.0f, true);
  const int arm = part({-0.4f, 0.45f, 0}, Shape::Box, {0.3f, 0.04f, 0.06f}, 8.0f, true);
  const int front = part({0.7f, y, 0}, Shape::Wheel, {y, 0, 0}, 10.0f, true);
  s.rearWheel = part({-0.7f, y, 0}, Shape::Wheel, {y, 0, 0}, 10.0f, true);
  // Fork on a sprung slider, swing arm on a limited pivot, wheels on axles.
  s.links.push_back({false, s.bikeBody, fork, {0.65f, 0.78f, 0}, {0, 0, 1}, 0, 0, {}, {}, 0.08f});
  s.links.push_back({true, s.bikeBody, arm, {-0.1f, 0.5f, 0}, {0, 0, 1}, -15, 15});
  // lo above hi means no limits, so the wheel can spin on its axle.
  s.links.push_back({true, fork, front, {0.7f, y, 0}, {0, 0, 1}, 1, -1});
  // The size before the push is the index the next link will get, here 3. A link pushed between
  // these two lines would receive the motor in place of the rear axle.
  s.rearHinge = int(s.links.size());
  s.links.push_back({true, arm, s.rearWheel, {-0.7f, y, 0}, {0, 0, 1}, 1, -1});

  // The rider: 12 parts, sitting on the bike with hands on the bars.
  const int pelvis = part({-0.15f, 1.05f, 0}, Shape::Box, {0.12f, 0.08f, 0.14f}, 10.0f, false);
  const int spine = part({-0.1f, 1.25f, 0}, Shape::Box, {0.1f, 0.1f, 0.13f}, 8.0f, false);
  const int chest = part({-0.05f, 1.48f, 0}, Shape::Box, {0.11f, 0.12f, 0.16f}, 12.0f, false);
  const int head = part({0.0f, 1.78f, 0}, Shape::Sphere, {0.11f, 0, 0}, 5.0f, false);
  // Side-on, the rider bends in the x-y plane: hinges about z with limits, as in a body
  // seen from the side; 6-dof joints where the rider holds on to the bike.
  auto bend = [&](int a, int b, glm::vec3 at, float lo, float hi) {
    s.links.push_back({true, a, b, at, {0, 0, 1}, lo, hi});
  };
  // A joint with its linear axes locked and each rotation limited to plus or minus `lim` degrees.
  // The component version reads the upper limit alone, so the range has to stay symmetric.
  auto hold = [&](int a, int b, glm::vec3 at, glm::vec3 lim) {
    s.links.push_back({false, a, b, at, {0, 0, 1}, 0, 0, -lim, lim, 0});
  };
  bend(pelvis, spine, {-0.12f, 1.14f, 0}, -20, 30);
  bend(spine, chest, {-0.08f, 1.36f, 0}, -20, 30);
  bend(chest, head, {0.0f, 1.63f, 0}, -40, 40);
  // Builds the left and right limbs as mirror images in z: arms at 0.2 m from the middle, legs at
  // 0.12 to 0.14 m.
  for (float side : {-1.0f, 1.0f}) {
    const float z = 0.2f * side;
    const int upper = part({0.08f, 1.45f, z}, Shape::CapsuleX, {0.045f, 0.3f, 0}, 2.0f, false);
    const int lower = part({0.33f, 1.3f, z}, Shape::CapsuleX, {0.04f, 0.3f, 0}, 1.5f, false);
    const int thigh = part({0.05f, 1.0f, 0.12f * side}, Shape::CapsuleX, {0.07f, 0.42f, 0}, 7.0f, false);
    const int shin = part({0.2f, 0.75f, 0.14f * side}, Shape::CapsuleY, {0.05f, 0.42f, 0}, 4.0f, false);
    bend(chest, upper, {-0.05f, 1.5f, z}, -90, 90);
    // The elbow bends one way from the straight start pose, and the knee below bends the other
    // way, 0 to 130.
    bend(upper, lower, {0.22f, 1.4f, z}, -120, 0);
    bend(pelvis, thigh, {-0.12f, 1.0f, 0.12f * side}, -60, 90);
    bend(thigh, shin, {0.22f, 0.95f, 0.14f * side}, 0, 130);
    hold(s.bikeBody, lower, {0.45f, 1.2f, z}, {30, 30, 30});  // hands on the bars
  }
  hold(s.bikeBody, pelvis, {-0.15f, 0.95f, 0}, {5, 5, 10});  // seat
  return s;
}

// 200 pieces of 2 m along +x with gentle bumps, tops around y = 0.
std::vector<std::pair<glm::vec3, float>> trackPieces() {
  std::vector<std::pair<glm::vec3, float>> out;
  for (int i = 0; i < 200; ++i) {
    // The spacing equals the full length of a piece, so they meet end to end: centres run from -5
    // to 393 and the track covers x from about -6 to 394.
    const float x = -5.0f + 2.0f * float(i);
    const float tilt = 0.03f * std::sin(float(i) * 0.7f);  // radians about z
    // A piece is 0.25 m from centre to top, so a centre at -0.25 puts the top at 0; the sine moves
    // that by at most 0.05 m.
    out.push_back({{x, -0.25f + 0.05f * std::sin(float(i) * 0.3f), 0}, tilt});
  }
  return out;
}
constexpr glm::vec3 kPieceHalf{1.0f, 0.25f, 2.0f};

// --- our world -----------------------------------------------------------------------------

ColliderDesc colliderFor(const Part& p) {
  switch (p.shape) {
    case Shape::Box:
      return ColliderDesc::box(p.size);
    case Shape::Sphere:
      return ColliderDesc::sphere(p.size.x);
    case Shape::CapsuleY:
      return ColliderDesc::capsule(p.size.x, p.size.y, Axis::Y);
    case Shape::CapsuleX:
      return ColliderDesc::capsule(p.size.x, p.size.y, Axis::X);
    case Shape::Wheel:
      return ColliderDesc::sphere(p.size.x);
  }
  // Each Shape value returns above; this covers the path after the switch that the compiler still
  // sees.
  return ColliderDesc::sphere(0.1f);
}

// The scene built directly on the wrapper's World. `bodies` runs parallel to Scene::parts, which
// is what lets the links look up their two ends by index.
struct Ours {
  World world{WorldConfig{}};
  std::vector<BodyId> bodies;
  JointId drive;

  explicit Ours(const Scene& s) {
    // Bike and rider overlap at the start: the thighs, centred at y 1.0 with radius 0.07, reach
    // down to 0.93, while the frame's top is at 0.95. Without this rule contacts would push them
    // apart. It is a static call, so it names no particular world.
    World::ignoreLayerCollision(layers::kMotorcycle, layers::kRagdoll);
    for (const auto& [pos, tilt] : trackPieces())
      world.addCollider({}, ColliderDesc::box(kPieceHalf).at(pos, glm::angleAxis(tilt, glm::vec3(0, 0, 1))));
    for (size_t i = 0; i < s.parts.size(); ++i) {
      const Part& p = s.parts[i];
      BodyDesc d;
      d.pose.position = p.pos;
      d.mass = p.mass;
      // Keeps each part simulated, so a settled body can't make a step look cheaper. The other two
      // versions turn sleeping off as well.
      d.canSleep = false;
      d.angularDrag = 0.05f;
      if (p.shape == Shape::Wheel) d.maxAngularVelocity = 60.0f;
      // Keeps the frame upright in the x-y plane. The other parts aren't frozen and are held in
      // line by their joints.
      if (int(i) == s.bikeBody) d.freeze = Freeze::RotationX | Freeze::RotationY | Freeze::PositionZ;
      const BodyId b = world.createBody(d);
      ColliderDesc c = colliderFor(p);
      c.layer = p.bike ? layers::kMotorcycle : layers::kRagdoll;
      c.friction = p.shape == Shape::Wheel ? 1.2f : 0.6f;
      world.addCollider(b, c);
      bodies.push_back(b);
    }
    for (size_t i = 0; i < s.links.size(); ++i) {
      const Link& l = s.links[i];
      if (l.hinge) {
        HingeDesc h;
        h.a = bodies[size_t(l.a)];
        h.b = bodies[size_t(l.b)];
        h.anchor = l.anchor;
        h.axis = l.axis;
        // True for -15 to 15, false for the wheels' 1 and -1.
        h.useLimits = l.lo <= l.hi;
        h.minAngle = l.lo;
        h.maxAngle = l.hi;
        const JointId j = world.addHinge(h);
        if (int(i) == s.rearHinge) drive = j;
      } else {
        SixDofDesc d;
        d.a = bodies[size_t(l.a)];
        d.b = bodies[size_t(l.b)];
        d.anchor = l.anchor;
        // Starting point for both kinds of 6-dof link; the suspension branch below replaces it
        // with locked rotations.
        for (int k = 0; k < 3; ++k) d.angular[size_t(k)] = Motion::Limited;
        d.angularLower = l.angLo;
        d.angularUpper = l.angHi;
        if (l.suspension > 0) {
          d.linear[1] = Motion::Limited;
          d.linearLower.y = -l.suspension;
          d.linearUpper.y = l.suspension;
          // At the full travel of 0.08 m this spring gives 20000 * 0.08 = 1600 N, against about
          // 1080 N for the weight of the 110 kg frame.
          d.linearStiffness.y = 20000.0f;
          d.linearDamping.y = 1500.0f;
          d.angular = {Motion::Locked, Motion::Locked, Motion::Locked};
        }
        world.addSixDof(d);
      }
    }
    // Rolling towards +x is a negative turn about z. 40 rad/s on a 0.33 m wheel is 13.2 m/s at the
    // rim, so 20 s cover at most about 264 m of the track. This has to follow the loop, which is
    // where `drive` gets its value.
    world.setHingeMotor(drive, true, -40.0f, 150.0f);
  }
  void step() { world.step(kStep); }
  float bikeX() const { return world.position(bodies[0]).x; }
};

// --- scene objects with components -------------------------------------------------------------

struct OnObjects {
  sl::Scene scene{nullptr, "bench"};
  std::vector<sl::Object*> parts;

  explicit OnObjects(const Scene& s) {
    World::ignoreLayerCollision(layers::kMotorcycle, layers::kRagdoll);
    scene.activate();
    for (const auto& [pos, tilt] : trackPieces()) {
      sl::Object& o = scene.create("piece");
      o.setLocalPosition(pos);
      o.setLocalRotation(glm::angleAxis(tilt, glm::vec3(0, 0, 1)));
      // The component takes full extents where Part and kPieceHalf hold halves: 2 * (1, 0.25, 2) =
      // (2, 0.5, 4).
      o.add<sl::BoxCollider>()->size = 2.0f * kPieceHalf;
    }
    for (size_t i = 0; i < s.parts.size(); ++i) {
      const Part& p = s.parts[i];
      sl::Object& o = scene.create("part");
      o.setLocalPosition(p.pos);
      o.setLayer(p.bike ? layers::kMotorcycle : layers::kRagdoll);
      auto* rb = o.add<sl::Rigidbody>();
      rb->mass = p.mass;
      rb->neverSleep = true;
      if (p.shape == Shape::Wheel) rb->maxAngularVelocity = 60.0f;
      if (int(i) == s.bikeBody) rb->setConstraints(sl::FreezeRotationX | sl::FreezeRotationY | sl::FreezePositionZ);
      // Points at whichever collider the switch adds, so friction can be set once for all kinds
      // below.
      sl::Collider* c = nullptr;
      switch (p.shape) {
        case Shape::Box: {
          auto* box = o.add<sl::BoxCollider>();
          box->size = 2.0f * p.size;
          c = box;
          break;
        }
        case Shape::Sphere:
        case Shape::Wheel: {
          auto* ball = o.add<sl::SphereCollider>();
          ball->radius = p.size.x;
          c = ball;
          break;
        }
        case Shape::CapsuleY:
        case Shape::CapsuleX: {
          auto* cap = o.add<sl::CapsuleCollider>();
          cap->radius = p.size.x;
          cap->height = p.size.y;
          cap->direction = p.shape == Shape::CapsuleX ? "x" : "y";
          c = cap;
          break;
        }
      }
      c->friction = p.shape == Shape::Wheel ? 1.2f : 0.6f;
      parts.push_back(&o);
    }
    // Each joint sits on link.b's object and holds it to link.a, as the world version does.
    sl::HingeJoint* drive = nullptr;
    for (size_t i = 0; i < s.links.size(); ++i) {
      const Link& l = s.links[i];
      sl::Object& b = *parts[size_t(l.b)];
      // The component wants the anchor relative to its own object. Subtracting the position is
      // enough because parts start unrotated; for a wheel the result is zero, its own centre.
      const glm::vec3 anchor = l.anchor - b.position();
      if (l.hinge) {
        auto* h = b.add<sl::HingeJoint>();
        h->connectedBody = parts[size_t(l.a)]->getShared<sl::Rigidbody>();
        h->anchor = anchor;
        h->axis = l.axis;
        h->useLimits = l.lo <= l.hi;
        h->minAngle = l.lo;
        h->maxAngle = l.hi;
        if (int(i) == s.rearHinge) drive = h;
      } else {
        auto* j = b.add<sl::ConfigurableJoint>();
        j->connectedBody = parts[size_t(l.a)]->getShared<sl::Rigidbody>();
        j->anchor = anchor;
        if (l.suspension > 0) {
          j->yMotion = "limited";
          j->linearLimit = l.suspension;
          j->positionSpring = 20000.0f;
          j->positionDamper = 1500.0f;
        } else {
          j->angularXMotion = j->angularYMotion = j->angularZMotion = "limited";
          // One value per axis stands for both directions, which matches because hold() sets angLo
          // to -angHi.
          j->angularXLimit = l.angHi.x;
          j->angularYLimit = l.angHi.y;
          j->angularZLimit = l.angHi.z;
        }
      }
    }
    sl::PhysicsSystem& ps = scene.system<sl::PhysicsSystem>();
    // The joint components need their counterparts in the physics world before jointId() can name
    // one, so the sync comes ahead of the motor call.
    ps.sync();
    ps.world().setHingeMotor(drive->jointId(), true, -40.0f, 150.0f);
  }
  // Steps the scene and not just its physics world, so the work of the component layer is part of
  // the measured time.
  void step() { scene.fixedStep(kStep); }
  float bikeX() const { return parts[0]->position().x; }
};

// --- bare Bullet -----------------------------------------------------------------------------

btVector3 bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }

// Bullet keeps raw pointers and owns none of these objects. Members are destroyed in reverse
// order, so joints go before bodies and bodies before shapes, and `world` has to be declared after
// the four parts it is built from.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  btCollisionShape* shapeFor(const Part& p) {
    btCollisionShape* s = nullptr;
    switch (p.shape) {
      case Shape::Box:
        s = new btBoxShape(bt(p.size));
        break;
      case Shape::Sphere:
        s = new btSphereShape(p.size.x);
        break;
      case Shape::CapsuleY:
        // Bullet's capsule height leaves out the two round ends, while Part gives the height from
        // end to end. A shin of 0.42 m with radius 0.05 becomes 0.42 - 0.1 = 0.32.
        s = new btCapsuleShape(p.size.x, p.size.y - 2 * p.size.x);
        break;
      case Shape::CapsuleX:
        s = new btCapsuleShapeX(p.size.x, p.size.y - 2 * p.size.x);
        break;
      case Shape::Wheel:
        s = new btSphereShape(p.size.x);
        break;
    }
    shapes.emplace_back(s);
    return s;
  }

  // Converts a drag into Bullet's damping, the share of speed lost per second. Bullet scales speed
  // by (1 - damping)^dt, so over one kStep the result is a division by 1 + drag * kStep. A drag of
  // 0.05 gives about 0.0488, and each step divides the spin by 1.001.
  static btScalar damping(float drag) {
    return btScalar(1.0 - std::pow(1.0 + double(drag) * kStep, -1.0 / kStep));
  }

  explicit Bare(const Scene& s) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes bounding boxes for active objects only. The track pieces are put to
    // sleep below, so the 200 of them are skipped in each sub-step.
    world.setForceUpdateAllAabbs(false);
    // The same solver settings our world uses by default.
    world.getSolverInfo().m_numIterations = WorldConfig{}.solverIterations;
    // All 200 pieces share this one shape, which `shapes` owns once.
    auto* piece = new btBoxShape(bt(kPieceHalf));
    shapes.emplace_back(piece);
    for (const auto& [pos, tilt] : trackPieces()) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(piece);
      o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), tilt), bt(pos)));
      o->setFriction(0.6f);
      o->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), 1, -1);
      statics.push_back(std::move(o));
    }
    // Bike and rider ignore each other through collision groups.
    const int bikeGroup = 2, riderGroup = 4;
    for (size_t i = 0; i < s.parts.size(); ++i) {
      const Part& p = s.parts[i];
      btCollisionShape* shape = shapeFor(p);
      btVector3 inertia;
      // Without an inertia computed from mass and shape, Bullet would treat the body as unable to
      // rotate.
      shape->calculateLocalInertia(p.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shape, inertia);
      info.m_startWorldTransform.setOrigin(bt(p.pos));
      auto b = std::make_unique<btRigidBody>(info);
      b->setFriction(p.shape == Shape::Wheel ? 1.2f : 0.6f);
      b->setDamping(0, damping(0.05f));
      b->setSleepingThresholds(0.1f, 0.1f);
      b->forceActivationState(DISABLE_DEACTIVATION);
      // Bullet turns this force on for new bodies, so it is cleared whenever our world's default
      // leaves it off.
      if (!WorldConfig{}.gyroscopic) b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
      if (int(i) == s.bikeBody) {
        // A factor of 0 cancels motion on that axis: no travel along z and no turning about x or
        // y, the same freeze the wrapper version asks for.
        b->setLinearFactor(btVector3(1, 1, 0));
        b->setAngularFactor(btVector3(0, 0, 1));
      }
      const int group = p.bike ? bikeGroup : riderGroup;
      // The mask is every bit except the other group's: a bike part gets all but 4, a rider part
      // all but 2. Both still meet the track in group 1.
      world.addRigidBody(b.get(), group, -1 & ~(p.bike ? riderGroup : bikeGroup));
      bodies.push_back(std::move(b));
    }
    for (size_t i = 0; i < s.links.size(); ++i) {
      const Link& l = s.links[i];
      btRigidBody& ra = *bodies[size_t(l.a)];
      btRigidBody& rb = *bodies[size_t(l.b)];
      btTypedConstraint* c = nullptr;
      if (l.hinge) {
        // A Bullet hinge turns about the z axis of its frame, so this rotation brings z onto the
        // link's axis. For the z axes used here it is the identity.
        const btTransform frame(shortestArcQuat(btVector3(0, 0, 1), bt(glm::normalize(l.axis))),
                                bt(l.anchor));
        // The world frame is expressed in each body's own space, so both ends coincide at the
        // start and the joint begins without strain.
        auto* h = new btHingeConstraint(ra, rb, ra.getCenterOfMassTransform().inverse() * frame,
                                        rb.getCenterOfMassTransform().inverse() * frame);
        // Bullet measures the hinge angle in the opposite sense, so the limits are negated and
        // swapped: the elbow's -120 to 0 becomes 0 to 120.
        if (l.lo <= l.hi) h->setLimit(glm::radians(-l.hi), glm::radians(-l.lo));
        // The speed is positive here for the same reason. Bullet takes the motor's strength as an
        // impulse per sub-step, so the torque is multiplied by its length: 150 * 0.005 = 0.75.
        if (int(i) == s.rearHinge) h->enableAngularMotor(true, 40.0f, 150.0f * kSubStep);
        c = h;
      } else {
        const btTransform frame(btQuaternion::getIdentity(), bt(l.anchor));
        auto* g = new btGeneric6DofSpring2Constraint(ra, rb, ra.getCenterOfMassTransform().inverse() * frame,
                                                     rb.getCenterOfMassTransform().inverse() * frame);
        // Equal limits lock an axis. Indices 0 to 2 are linear and 3 to 5 angular, the latter in
        // radians.
        for (int k = 0; k < 3; ++k) g->setLimit(k, 0, 0);
        for (int k = 0; k < 3; ++k) g->setLimit(k + 3, glm::radians(l.angLo[k]), glm::radians(l.angHi[k]));
        if (l.suspension > 0) {
          // Reopens y, locked just above, before the spring is set; a locked axis would leave the
          // spring no travel.
          g->setLimit(1, -l.suspension, l.suspension);
          g->enableSpring(1, true);
          g->setStiffness(1, 20000.0f);
          g->setDamping(1, 1500.0f);
          g->setEquilibriumPoint(1, 0);
          for (int k = 3; k < 6; ++k) g->setLimit(k, 0, 0);
        }
        c = g;
      }
      // `true` turns off collision between the two linked bodies. Some overlap by design: the fork
      // reaches down into the front wheel's sphere.
      world.addConstraint(c, true);
      joints.emplace_back(c);
    }
  }
  ~Bare() {
    // The world still points at these objects, so they are taken out before the members free them,
    // joints first because they refer to the bodies.
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void step() { world.stepSimulation(kStep, kSubSteps, kSubStep); }
  float bikeX() const { return bodies[0]->getCenterOfMassPosition().x(); }
};

// --- Google Benchmark --------------------------------------------------------------------------

void BM_PhysicsStep(benchmark::State& state) {
  // A fresh ride every 20 s of game time, before the bike runs out of track.
  auto o = std::make_unique<Ours>(bikeScene());
  // Half a second of settling (25 * 0.02 s) keeps the first landing on the track out of the
  // timing.
  for (int i = 0; i < 25; ++i) o->step();
  int n = 0;
  for (auto _ : state) {
    if (++n % 1000 == 0) {
      // Building a new scene costs far more than one step, so it happens with the clock stopped.
      state.PauseTiming();
      o = std::make_unique<Ours>(bikeScene());
      state.ResumeTiming();
    }
    o->step();
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same settling, loop and restart interval as BM_PhysicsStep; they have to stay alike for the
// times to be comparable.
void BM_BulletBareStep(benchmark::State& state) {
  auto b = std::make_unique<Bare>(bikeScene());
  for (int i = 0; i < 25; ++i) b->step();
  int n = 0;
  for (auto _ : state) {
    if (++n % 1000 == 0) {
      state.PauseTiming();
      b = std::make_unique<Bare>(bikeScene());
      state.ResumeTiming();
    }
    b->step();
  }
}
BENCHMARK(BM_BulletBareStep)->Unit(benchmark::kMicrosecond);

// Follows the same pattern for the component version.
void BM_ScenePhysicsStep(benchmark::State& state) {
  auto c = std::make_unique<OnObjects>(bikeScene());
  for (int i = 0; i < 25; ++i) c->step();
  int n = 0;
  for (auto _ : state) {
    if (++n % 1000 == 0) {
      state.PauseTiming();
      c = std::make_unique<OnObjects>(bikeScene());
      state.ResumeTiming();
    }
    c->step();
  }
}
BENCHMARK(BM_ScenePhysicsStep)->Unit(benchmark::kMicrosecond);

// --- figures -------------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

int figures() {
  // Each round: fresh scenes, a short settle, then 20 s of riding in both, interleaved in
  // blocks so both see the same machine. The median round counts.
  const Scene scene = bikeScene();
  std::vector<double> ours, bare, objects;
  for (int round = 0; round < 7; ++round) {
    Ours o(scene);
    Bare b(scene);
    OnObjects c(scene);
    // All three versions advance together through the untimed settling, so they enter the timed
    // part at the same game time.
    for (int i = 0; i < 25; ++i) {
      o.step();
      b.step();
      c.step();
    }
    double to = 0, tb = 0, tc = 0;
    // 40 blocks of 25 steps make 1,000 steps, or 20 s of game time. The divisor 1000.0 below must
    // change along with either count.
    for (int block = 0; block < 40; ++block) {
      auto t0 = Clock::now();
      for (int i = 0; i < 25; ++i) o.step();
      auto t1 = Clock::now();
      for (int i = 0; i < 25; ++i) b.step();
      auto t2 = Clock::now();
      for (int i = 0; i < 25; ++i) c.step();
      auto t3 = Clock::now();
      to += std::chrono::duration<double>(t1 - t0).count();
      tb += std::chrono::duration<double>(t2 - t1).count();
      tc += std::chrono::duration<double>(t3 - t2).count();
    }
    ours.push_back(to / 1000.0);
    bare.push_back(tb / 1000.0);
    objects.push_back(tc / 1000.0);
    // Uses the final positions, so the compiler can't treat the simulated rides as unneeded.
    benchmark::DoNotOptimize(o.bikeX() + b.bikeX() + c.bikeX());
  }
  std::sort(ours.begin(), ours.end());
  std::sort(bare.begin(), bare.end());
  std::sort(objects.begin(), objects.end());
  // Each version's median is picked on its own, index 3 of 7, so the ratios may compare different
  // rounds.
  const double o = ours[ours.size() / 2], b = bare[bare.size() / 2], c = objects[objects.size() / 2];
  std::printf("physics_step_us %.1f us\n", o * 1e6);
  std::printf("bullet_bare_step_us %.1f us\n", b * 1e6);
  std::printf("physics_overhead_ratio %.3f x\n", o / b);
  std::printf("scene_physics_step_us %.1f us\n", c * 1e6);
  // Relative to our world, not to bare Bullet: 1.2 here with 1.1 above would mean 1.32 times the
  // bare step.
  std::printf("scene_physics_overhead_ratio %.3f x\n", c / o);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
