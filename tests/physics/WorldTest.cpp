// Stepping and rigid bodies: gravity, sub-steps, drag, forces, impulses, frozen axes, caps.
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/quaternion.hpp>

#include "physics/PhysicsTestUtil.hpp"

namespace sl::phys::test {
namespace {

using WorldTest = PhysicsTest;

// Drives World only through its public calls and compares the result with textbook formulas, so a
// failure points at the integrator or the body bookkeeping. Each test, and each row of a case
// table, builds a fresh World, so no body, clock or velocity leaks from one case to the next. The
// usual order is to fill a BodyDesc, create the body, add a collider, then move time with run or
// step and read the state back. Fifty steps of kStep make one second, which is where many of the
// expected numbers come from. Later tests cover freezing, kinematic motion, sleeping, and the
// refusal of stale handles and bad shapes.
struct FallCase {
  const char* name;
  float subStep;
  glm::vec3 gravity;
  glm::vec3 centerOfMass;
};

TEST_F(WorldTest, FreeFallMatchesHalfGTSquared) {
  // Sub-steps that do not divide the step evenly must still add up to exactly one step.
  const FallCase cases[] = {
      {"default sub-steps", 0.005f, {0, -9.81f, 0}, {0, 0, 0}},
      {"a third of a step", 0.02f / 3.0f, {0, -9.81f, 0}, {0, 0, 0}},
      {"uneven 6 ms", 0.006f, {0, -9.81f, 0}, {0, 0, 0}},
      {"eight sub-steps", 0.0025f, {0, -9.81f, 0}, {0, 0, 0}},
      {"strong sideways gravity", 0.005f, {-20.0f, 0, 0}, {0, 0, 0}},
      {"centre of mass off the origin", 0.005f, {0, -9.81f, 0}, {0.3f, -0.2f, 0.1f}},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorldConfig cfg;
    cfg.subStep = c.subStep;
    cfg.gravity = c.gravity;
    World w(cfg);
    BodyDesc d;
    d.pose.position = {0, 100, 0};
    // An offset centre of mass must not change the fall: gravity acts through it, so the body does
    // not turn and its origin drops as far as the centre does.
    d.centerOfMass = c.centerOfMass;
    // Any drag would pull the speed below g·t and break both checks further down.
    d.drag = 0.0f;
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::sphere(0.5f));
    run(w, 50);
    const glm::vec3 drop = w.position(b) - d.pose.position;
    // With t = 1 s and g = 9.81 this is a drop of 4.905 m. The 1% tolerance leaves room for
    // integration error: semi-implicit Euler with 5 ms sub-steps, for instance, would land about
    // 0.5% too far.
    const glm::vec3 expected = 0.5f * c.gravity * 1.0f * 1.0f;
    EXPECT_NEAR(glm::length(drop - expected), 0.0f, 0.01f * glm::length(expected));
    // Velocity shows whether any sub-step went missing: it must be exactly g·t.
    EXPECT_NEAR(glm::length(w.linearVelocity(b) - c.gravity), 0.0f, 1e-3f * glm::length(c.gravity));
    EXPECT_NEAR(w.time(), 1.0, 1e-6);
  }
}

TEST_F(WorldTest, StaticAndGravityFreeBodiesStayPut) {
  World w;
  BodyDesc stat;
  stat.mass = 0.0f;
  stat.pose.position = {0, 5, 0};
  const BodyId s = w.createBody(stat);
  w.addCollider(s, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  BodyDesc floating;
  floating.useGravity = false;
  floating.pose.position = {5, 5, 0};
  const BodyId f = w.createBody(floating);
  w.addCollider(f, ColliderDesc::sphere(0.5f));
  run(w, 50);
  // Exact comparison is intended for both bodies: nothing acts on them, so even a rounding-sized
  // drift is a failure.
  EXPECT_EQ(w.position(s), glm::vec3(0, 5, 0));
  EXPECT_EQ(w.position(f), glm::vec3(5, 5, 0));
  // Switching gravity on must also take hold on a body that has been idle for 50 steps. At 9.81
  // m/s² ten steps are 0.2 s and about 0.2 m of fall, which clears the 4.9 limit.
  w.setUseGravity(f, true);
  run(w, 10);
  EXPECT_LT(w.position(f).y, 4.9f);
}

TEST_F(WorldTest, DragFollowsUnityRule) {
  // Per game step: v *= 1 / (1 + drag * h), for linear and angular drag alike.
  struct Case {
    const char* name;
    float drag, angularDrag;
  };
  const Case cases[] = {{"light", 0.5f, 0.5f}, {"heavy", 5.0f, 2.0f}, {"none", 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero gravity leaves drag as the only thing that can change the velocity.
    World w(WorldConfig{{0, 0, 0}});
    BodyDesc d;
    d.drag = c.drag;
    d.angularDrag = c.angularDrag;
    d.maxAngularVelocity = 100.0f;
    d.linearVelocity = {10, 0, 0};
    d.angularVelocity = {0, 3, 0};
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::sphere(0.5f));
    run(w, 25);
    // With drag 0.5 and h = 0.02 each step divides by 1.01, so 25 steps take 10 m/s to about
    // 7.798. Applying the same rule once per 5 ms sub-step instead would give about 7.790, which
    // the 1e-3 tolerance tells apart.
    EXPECT_NEAR(w.linearVelocity(b).x, 10.0f * std::pow(1.0f + c.drag * kStep, -25.0f), 1e-3f);
    EXPECT_NEAR(w.angularVelocity(b).y, 3.0f * std::pow(1.0f + c.angularDrag * kStep, -25.0f), 1e-3f);
  }
}

TEST_F(WorldTest, ForceAndTorqueLastOneStep) {
  World w(WorldConfig{{0, 0, 0}});
  BodyDesc d;
  d.mass = 2.0f;
  // The second step must leave the spin unchanged, so angular drag has to be off.
  d.angularDrag = 0.0f;
  d.maxAngularVelocity = 100.0f;
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::sphere(0.5f));
  // 2/5·m·r² = 0.4 · 2 · 0.25 = 0.2, so a torque of 1 held for 0.02 s adds 0.1 rad/s. The force
  // gives 10 / 2 · 0.02 = 0.1 m/s; if either were kept for the second step, its value would
  // double.
  const float inertia = 0.4f * 2.0f * 0.25f;  // solid sphere
  w.addForce(b, {10, 0, 0});
  w.addTorque(b, {0, 0, 1});
  w.step(kStep);
  EXPECT_NEAR(w.linearVelocity(b).x, 10.0f / 2.0f * kStep, 1e-5f);
  EXPECT_NEAR(w.angularVelocity(b).z, 1.0f / inertia * kStep, 1e-4f);
  // Nothing carried into the next step.
  w.step(kStep);
  EXPECT_NEAR(w.linearVelocity(b).x, 10.0f / 2.0f * kStep, 1e-5f);
  EXPECT_NEAR(w.angularVelocity(b).z, 1.0f / inertia * kStep, 1e-4f);
}

TEST_F(WorldTest, ImpulsesChangeVelocityAtOnce) {
  World w(WorldConfig{{0, 0, 0}});
  BodyDesc d;
  d.mass = 3.0f;
  d.maxAngularVelocity = 100.0f;
  // A rotated, uneven box: the angular impulse must go through the world-space inverse inertia.
  d.pose.rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0)));
  const BodyId b = w.createBody(d);
  const glm::vec3 half{0.2f, 0.5f, 1.0f};
  w.addCollider(b, ColliderDesc::box(half));
  const glm::vec3 size = half * 2.0f;
  // Solid box formula m/12 · (b² + c²) for each axis. The full size is 0.4 x 1 x 2, so the result
  // is (1.25, 1.04, 0.29): three different values, which exposes swapped axes.
  const glm::vec3 iLocal = 3.0f / 12.0f *
                           glm::vec3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                     size.x * size.x + size.y * size.y);
  // The tensor is reported in the body's own frame, so the 30 degree rotation must not show up in
  // it.
  EXPECT_NEAR(glm::length(w.inertiaTensor(b) - iLocal), 0.0f, 1e-4f);
  const glm::mat3 r = glm::mat3_cast(d.pose.rotation);
  // R · I⁻¹ · Rᵀ turns the local inverse inertia into world axes; the transpose serves as the
  // inverse because a rotation matrix is orthonormal.
  const glm::mat3 invWorld =
      r *
      glm::mat3(glm::vec3(1 / iLocal.x, 0, 0), glm::vec3(0, 1 / iLocal.y, 0), glm::vec3(0, 0, 1 / iLocal.z)) *
      glm::transpose(r);

  const glm::vec3 j{0.3f, -0.2f, 0.5f};
  w.addAngularImpulse(b, j);
  EXPECT_NEAR(glm::length(w.angularVelocity(b) - invWorld * j), 0.0f, 1e-4f);

  // Velocities add up across the calls in this test, so the spin is cleared here and the linear
  // velocity below, before the off-centre impulse is checked. No step runs in between, which is
  // what proves that impulses act at once.
  w.setAngularVelocity(b, {0, 0, 0});
  w.addImpulse(b, {6, 0, 0});
  EXPECT_NEAR(glm::length(w.linearVelocity(b) - glm::vec3(2, 0, 0)), 0.0f, 1e-5f);

  w.setLinearVelocity(b, {0, 0, 0});
  // The lever arm is measured from the centre of mass. The push of 3 along z gives 3 / 3 = 1 m/s,
  // and the cross product of arm and push is an angular impulse of (1.5, 0, 0).
  const glm::vec3 at = w.worldCenterOfMass(b) + glm::vec3(0, 0.5f, 0);
  w.addImpulseAtPosition(b, {0, 0, 3}, at);
  EXPECT_NEAR(glm::length(w.linearVelocity(b) - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  const glm::vec3 expectedSpin = invWorld * glm::cross(glm::vec3(0, 0.5f, 0), glm::vec3(0, 0, 3));
  EXPECT_NEAR(glm::length(w.angularVelocity(b) - expectedSpin), 0.0f, 1e-4f);
}

TEST_F(WorldTest, CentreOfMassIsThePivot) {
  // Spinning half a turn about a centre of mass 1 m along x carries the body frame to x = 2.
  World w(WorldConfig{{0, 0, 0}});
  BodyDesc d;
  d.centerOfMass = {1, 0, 0};
  d.angularDrag = 0.0f;
  d.maxAngularVelocity = 10.0f;
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  EXPECT_NEAR(glm::length(w.worldCenterOfMass(b) - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
  // Pi rad/s for 50 steps (one second) is the half turn, and it stays below the cap of 10 set
  // above.
  w.setAngularVelocity(b, {0, 0, 3.14159265f});
  run(w, 50);
  EXPECT_NEAR(glm::length(w.position(b) - glm::vec3(2, 0, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(w.worldCenterOfMass(b) - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(WorldTest, MaxAngularVelocityHoldsAfterEveryStep) {
  struct Case {
    const char* name;
    float cap;       // 0: leave the default
    float expected;  // rad/s
  };
  const Case cases[] = {{"default cap", 0.0f, kDefaultMaxAngularVelocity}, {"wheel cap", 60.0f, 60.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(WorldConfig{{0, 0, 0}});
    BodyDesc d;
    d.angularDrag = 0.0f;
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::cylinder(0.3f, 0.1f, Axis::Z));
    if (c.cap > 0.0f) w.setMaxAngularVelocity(b, c.cap);
    float top = 0.0f;
    for (int i = 0; i < 100; ++i) {
      // Torque lasts for one step only, so it has to be added again on each pass.
      w.addTorque(b, {0, 0, 50});  // far more than the cap allows
      w.step(kStep);
      const float spin = glm::length(w.angularVelocity(b));
      EXPECT_LE(spin, c.expected + 1e-3f) << "step " << i;
      top = std::max(top, spin);
    }
    // The spin must also reach the cap; otherwise a world that ignored torque altogether would
    // pass the upper limit.
    EXPECT_GT(top, c.expected - 1e-2f);
  }
}

TEST_F(WorldTest, FrozenRotationKeepsBodyInPlane) {
  // A hit with a z part, off centre, would tip a box out of the x-y plane.
  struct Case {
    const char* name;
    Freeze freeze;
    bool staysUpright;  // local z stays world z
    bool staysAtZ0;
  };
  const Case cases[] = {
      {"rotation x and y frozen", Freeze::RotationX | Freeze::RotationY, true, false},
      {"plus position z", Freeze::RotationX | Freeze::RotationY | Freeze::PositionZ, true, true},
      {"cleared", Freeze::None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    ground(w);
    BodyDesc d;
    d.pose.position = {0, 1.0f, 0};
    d.freeze = Freeze::All;  // set up fully frozen, then change: clearing must restore
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::box({0.25f, 1.0f, 0.25f}));
    run(w, 10);
    w.setFreeze(b, c.freeze);
    EXPECT_EQ(w.freeze(b), c.freeze);
    // Arm (0.2, 0.9, 0.2) crossed with this impulse is (1.8, -0.1, -1.35), so both frozen axes
    // receive a real kick that the freeze has to cancel.
    w.addImpulseAtPosition(b, {1.5f, 0, 2.0f}, w.position(b) + glm::vec3(0.2f, 0.9f, 0.2f));
    for (int i = 0; i < 100; ++i) {
      w.step(kStep);
      const glm::vec3 spin = w.angularVelocity(b);
      if (c.staysUpright) {
        // Frozen axes must read exactly zero after each step, because even a tiny leftover spin
        // would add up to a tilt over many steps.
        ASSERT_EQ(spin.x, 0.0f);
        ASSERT_EQ(spin.y, 0.0f);
      }
    }
    // Turning about z leaves local z alone, so this vector measures only the tilt out of the
    // plane: 0.99999 is about a quarter of a degree, 0.95 about 18 degrees.
    const glm::vec3 localZ = w.rotation(b) * glm::vec3(0, 0, 1);
    if (c.staysUpright) {
      EXPECT_GT(localZ.z, 0.99999f);
    } else {
      EXPECT_LT(localZ.z, 0.95f);  // toppled out of the plane
    }
    if (c.staysAtZ0) {
      EXPECT_EQ(w.position(b).z, 0.0f);
    } else {
      EXPECT_GT(std::abs(w.position(b).z), 0.05f);
    }
  }
}

TEST_F(WorldTest, FreezingRotationStopsThatSpinAtOnce) {
  World w(WorldConfig{{0, 0, 0}});
  BodyDesc d;
  d.angularVelocity = {1, 2, 3};
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::sphere(0.5f));
  w.setFreeze(b, Freeze::RotationX | Freeze::RotationZ | Freeze::PositionY);
  // Checked without a step: setFreeze itself must clear the x and z spin while leaving the free y
  // axis alone.
  EXPECT_EQ(w.angularVelocity(b), glm::vec3(0, 2, 0));
  w.setFreeze(b, Freeze::None);
  w.setAngularVelocity(b, {1, 2, 3});
  EXPECT_EQ(w.angularVelocity(b), glm::vec3(1, 2, 3));
}

TEST_F(WorldTest, KinematicBodyFollowsTargetAndPushes) {
  World w;
  ground(w);
  BodyDesc k;
  k.kinematic = true;
  k.pose.position = {-3, 0.5f, 0};
  const BodyId pusher = w.createBody(k);
  w.addCollider(pusher, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  const BodyId box = dynamicBody(w, {0, 0.5f, 0}, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  run(w, 20);
  for (int i = 1; i <= 100; ++i) {
    // The target advances 4 cm per step, from x = -3 to x = 1, and meets the box at x = -1,
    // halfway through.
    const Pose target{{-3.0f + 0.04f * float(i), 0.5f, 0}, glm::quat(1, 0, 0, 0)};
    w.setKinematicTarget(pusher, target);
    w.step(kStep);
    ASSERT_NEAR(glm::length(w.position(pusher) - target.position), 0.0f, 1e-5f) << "step " << i;
  }
  // The velocity of a kinematic body follows from its movement: 0.04 m in 0.02 s is 2 m/s.
  EXPECT_NEAR(w.linearVelocity(pusher).x, 0.04f / kStep, 1e-3f);
  // The pusher ended at x = 1, so the box (1 m wide) was shoved to about x = 2.
  EXPECT_GT(w.position(box).x, 1.8f);
  // Without a new target it stays where it is.
  run(w, 10);
  EXPECT_NEAR(w.position(pusher).x, 1.0f, 1e-5f);
}

TEST_F(WorldTest, TeleportKeepsVelocity) {
  World w(WorldConfig{{0, 0, 0}});
  BodyDesc d;
  d.linearVelocity = {1, 0, 0};
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::sphere(0.5f));
  const Pose there{{10, 20, 30}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))};
  w.teleport(b, there);
  EXPECT_NEAR(glm::length(w.position(b) - there.position), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(w.rotation(b), there.rotation)), 1.0f, 1e-6f);
  w.step(kStep);
  EXPECT_NEAR(w.position(b).x, 10.0f + kStep, 1e-4f);
  EXPECT_EQ(w.linearVelocity(b), glm::vec3(1, 0, 0));
}

TEST_F(WorldTest, SleepCanBeDisabled) {
  struct Case {
    const char* name;
    bool canSleep;
  };
  for (const Case& c : {Case{"may sleep", true}, Case{"never sleeps (the bike)", false}}) {
    SCOPED_TRACE(c.name);
    World w;
    ground(w);
    BodyDesc d;
    d.pose.position = {0, 0.5f, 0};
    d.canSleep = c.canSleep;
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
    run(w, 250);
    EXPECT_EQ(w.isSleeping(b), c.canSleep);
  }
}

TEST_F(WorldTest, StaleHandlesAreRejected) {
  World w;
  const BodyId b = dynamicBody(w, {0, 0, 0}, ColliderDesc::sphere(0.5f));
  w.destroyBody(b);
  EXPECT_FALSE(w.isValid(b));
  const BodyId again = dynamicBody(w, {1, 2, 3}, ColliderDesc::sphere(0.5f));
  // The second body sits at (1, 2, 3) so that a stale handle resolved by slot alone would show up
  // as that position instead of zero.
  EXPECT_EQ(again.slot, b.slot);  // the slot is reused ...
  EXPECT_FALSE(w.isValid(b));     // ... but the old handle stays dead
  EXPECT_EQ(w.position(b), glm::vec3(0.0f));
  EXPECT_EQ(w.position(again), glm::vec3(1, 2, 3));
  EXPECT_FALSE(w.addCollider(b, ColliderDesc::sphere(1.0f)));
}

TEST_F(WorldTest, BadShapesAreRefused) {
  World w;
  const BodyId b = dynamicBody(w, {0, 0, 0}, ColliderDesc::sphere(0.5f));
  struct Case {
    const char* name;
    ColliderDesc desc;
    bool onBody;
  };
  const Case cases[] = {
      {"flat box", ColliderDesc::box({1, 0, 1}), true},
      {"negative sphere", ColliderDesc::sphere(-1.0f), true},
      {"hull of three points", ColliderDesc::convexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), true},
      {"mesh on a dynamic body", ColliderDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}), true},
      {"mesh index out of range", ColliderDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), false},
      {"mesh with a loose index", ColliderDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty BodyId attaches the shape as static geometry. The two bad-index meshes go there
    // because on the dynamic body they would be refused just for being meshes, and the index
    // checks would go untested.
    EXPECT_FALSE(w.addCollider(c.onBody ? b : BodyId{}, c.desc));
  }
  // The good mesh is fine as static geometry.
  EXPECT_TRUE(w.addCollider({}, ColliderDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2})));
}

}  // namespace
}  // namespace sl::phys::test
