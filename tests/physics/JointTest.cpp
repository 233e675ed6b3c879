// Hinges and configurable joints.
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "physics/PhysicsTestUtil.hpp"

namespace sl::phys::test {
namespace {

using JointTest = PhysicsTest;

// Builds small worlds with one or two bodies and a hinge or a six-axis joint, steps them, and
// compares angles, positions and spins with figures that can be worked out by hand. A joint end
// left unset is tied to the world, which several tests use as a fixed pivot. The joint is
// described, added to get an id, then read or changed through that id between steps. Where a test
// covers both plain and sprung hinges, both must meet the same expectations. The wheel helper
// makes a body without angular drag or sleep, so neither slows a spinning wheel.
BodyId wheel(World& w, glm::vec3 at, float mass = 5.0f) {
  BodyDesc d;
  d.pose.position = at;
  d.mass = mass;
  d.angularDrag = 0.0f;
  d.canSleep = false;
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::cylinder(0.3f, 0.12f, Axis::Z));
  return b;
}

// A uniform 5 kg cylinder of 0.3 m radius has an axial inertia of 0.225, so a torque of 80 adds
// about 7 rad/s per 0.02 s step. The cap of 60 is reached in roughly nine steps, and the rest of
// the 150 push against it.
TEST_F(JointTest, WheelStaysOnItsHingeAtTheSpinCap) {
  struct Case {
    const char* name;
    bool onFrame;       // hinge to a floating frame body rather than to the world
    float initialSpin;  // rad/s about z
  };
  const Case cases[] = {
      {"world hinge, spun up by torque", false, 0.0f},
      {"hinge on a floating frame, spun up by torque", true, 0.0f},
      {"world hinge, started far above the cap", false, 200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The floating frame has nothing to hold it up, so its world has no gravity. With the world
    // hinge gravity stays on, and the joint has to carry the wheel's weight as well.
    World w(WorldConfig{c.onFrame ? glm::vec3(0) : glm::vec3(0, -9.81f, 0)});
    BodyId frame{};
    if (c.onFrame) {
      BodyDesc f;
      f.mass = 20.0f;
      f.canSleep = false;
      frame = w.createBody(f);
      // The box spans z from -0.1 to 0.1 and the wheel from 0.14 to 0.26, so they turn past each
      // other without touching.
      w.addCollider(frame, ColliderDesc::box({0.6f, 0.2f, 0.1f}).at({-0.6f, 0, 0}));
    }
    const BodyId wh = wheel(w, {0, 0, 0.2f});
    w.setMaxAngularVelocity(wh, 60.0f);
    // In the third case this is 200, well over the cap of 60, and the check after the first step
    // already demands a value within it.
    w.setAngularVelocity(wh, {0, 0, c.initialSpin});
    HingeDesc h;
    h.a = frame;
    h.b = wh;
    h.anchor = {0, 0, 0.2f};
    h.axis = {0, 0, 1};
    const JointId j = w.addHinge(h);
    ASSERT_TRUE(j);
    float top = 0.0f;
    for (int i = 0; i < 150; ++i) {
      w.addTorque(wh, {0, 0, 80});
      if (c.onFrame) w.addTorque(frame, {0, 0, -80});  // the engine pushes back on the frame
      w.step(kStep);
      const float spin = glm::length(w.angularVelocity(wh));
      ASSERT_LE(spin, 60.0f + 1e-3f) << "step " << i;
      // The cap must not be paid for with a drifting pivot: the two anchor points stay within 1 cm
      // at every step, not just at the end.
      ASSERT_LT(w.anchorSeparation(j), 0.01f) << "step " << i;
      top = std::max(top, spin);
    }
    // Shows that the wheel really got to the cap; without this a wheel that barely turned would
    // pass the loop.
    EXPECT_GT(top, 59.9f);
    if (!c.onFrame) {
      EXPECT_LT(glm::length(w.position(wh) - glm::vec3(0, 0, 0.2f)), 0.01f);
    }
  }
}

// The angle is zero in the pose the joint was made in and grows as b turns positively about the
// axis. Turning a by +30 degrees while b is the world therefore reads -30.
TEST_F(JointTest, HingeAngleIsBRelativeToA) {
  struct Case {
    const char* name;
    bool spring;
    glm::vec3 axis;
    bool moveA;  // turn body a instead of b (b is then the world)
    float expected;
  };
  const Case cases[] = {
      {"plain, z", false, {0, 0, 1}, false, 30.0f},       {"plain, x", false, {1, 0, 0}, false, 30.0f},
      {"plain, tilted", false, {1, 1, 0}, false, 30.0f},  {"plain, a turns", false, {0, 0, 1}, true, -30.0f},
      {"sprung, z", true, {0, 0, 1}, false, 30.0f},       {"sprung, tilted", true, {1, 1, 0}, false, 30.0f},
      {"sprung, a turns", true, {0, 0, 1}, true, -30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    const BodyId body = wheel(w, {1, 2, 3});
    HingeDesc h;
    (c.moveA ? h.a : h.b) = body;
    h.anchor = {1, 2, 3};
    // The tilted axis {1, 1, 0} is passed in with length 1.41, so the joint has to cope with an
    // axis that is not a unit vector.
    h.axis = c.axis;
    h.useSpring = c.spring;
    h.stiffness = 1.0f;
    const JointId j = w.addHinge(h);
    EXPECT_NEAR(w.hingeAngle(j), 0.0f, 1e-3f);
    // No step is run after the teleport, so the angle must come straight from the current poses.
    // The body sits on the anchor, so turning it in place does not pull the hinge apart.
    w.teleport(body, Pose{{1, 2, 3}, glm::angleAxis(glm::radians(30.0f), glm::normalize(c.axis))});
    EXPECT_NEAR(w.hingeAngle(j), c.expected, 0.05f);
  }
}

// The body is pushed for 60 steps into the upper limit, then for 60 into the lower one. Each step
// may overshoot by up to 2 degrees, giving the bounds -22 and 47 around -20 and 45.
TEST_F(JointTest, HingeLimitsHold) {
  for (bool spring : {false, true}) {
    SCOPED_TRACE(spring ? "sprung hinge" : "plain hinge");
    World w(WorldConfig{glm::vec3(0)});
    BodyDesc d;
    d.angularDrag = 0.0f;
    const BodyId b = w.createBody(d);
    w.addCollider(b, ColliderDesc::box({0.5f, 0.1f, 0.1f}).at({0.5f, 0, 0}));
    HingeDesc h;
    h.b = b;
    h.axis = {0, 0, 1};
    h.useLimits = true;
    h.minAngle = -20.0f;
    h.maxAngle = 45.0f;
    h.useSpring = spring;
    h.stiffness = 1e-3f;  // weak enough not to matter
    const JointId j = w.addHinge(h);
    for (float torque : {2.0f, -2.0f}) {
      for (int i = 0; i < 60; ++i) {
        w.addTorque(b, {0, 0, torque});
        w.step(kStep);
        ASSERT_GT(w.hingeAngle(j), -22.0f);
        ASSERT_LT(w.hingeAngle(j), 47.0f);
      }
      EXPECT_NEAR(w.hingeAngle(j), torque > 0 ? 45.0f : -20.0f, 2.0f);
    }
    // Switches the limits off on the live joint. The push that follows must then carry the body
    // past the old stop at -20.
    w.setHingeLimits(j, false, 0, 0);
    run(w, 5);
    for (int i = 0; i < 20; ++i) {
      w.addTorque(b, {0, 0, -2});
      w.step(kStep);
    }
    EXPECT_LT(w.hingeAngle(j), -25.0f);
    // The lower bound catches a hinge that jumps or flies round when its limits are dropped,
    // rather than swinging on from where it was.
    EXPECT_GT(w.hingeAngle(j), -90.0f);
  }
}

TEST_F(JointTest, SprungHingeSettlesOnTarget) {
  // The box hangs out to one side of its body's origin, so gravity would load the spring and
  // settle it away from the target.
  World w(WorldConfig{glm::vec3(0)});
  BodyDesc d;
  d.angularDrag = 0.0f;
  const BodyId b = w.createBody(d);
  w.addCollider(b, ColliderDesc::box({0.5f, 0.1f, 0.1f}).at({0.5f, 0, 0}));
  HingeDesc h;
  h.b = b;
  h.axis = {0, 0, 1};
  h.useSpring = true;
  h.stiffness = 20.0f;
  h.damping = 2.0f;
  h.targetAngle = 40.0f;
  const JointId j = w.addHinge(h);
  run(w, 200);
  EXPECT_NEAR(w.hingeAngle(j), 40.0f, 1.5f);
  // The target is moved on the existing joint, so the second settling starts from about 40 degrees
  // and must cross zero to reach -10.
  w.setHingeTarget(j, -10.0f);
  run(w, 200);
  EXPECT_NEAR(w.hingeAngle(j), -10.0f, 1.5f);
}

// With only h.b set, the spin relative to the world is the wheel's own spin, so the motor's speed
// can be compared with angularVelocity directly. Both speeds, 5 and -12 rad/s, are far below the
// cap of 60, and the second forces a reversal.
TEST_F(JointTest, HingeMotorDrivesRelativeSpin) {
  for (bool spring : {false, true}) {
    SCOPED_TRACE(spring ? "sprung hinge" : "plain hinge");
    World w;
    const BodyId wh = wheel(w, {0, 1, 0});
    w.setMaxAngularVelocity(wh, 60.0f);
    HingeDesc h;
    h.b = wh;
    h.anchor = {0, 1, 0};
    h.axis = {0, 0, 1};
    h.useSpring = spring;
    const JointId j = w.addHinge(h);
    w.setHingeMotor(j, true, 5.0f, 50.0f);
    run(w, 50);
    EXPECT_NEAR(w.angularVelocity(wh).z, 5.0f, 0.05f);
    w.setHingeMotor(j, true, -12.0f, 50.0f);
    run(w, 50);
    EXPECT_NEAR(w.angularVelocity(wh).z, -12.0f, 0.1f);
  }
}

TEST_F(JointTest, ConfigurableJointPullsTowardTarget) {
  struct Case {
    const char* name;
    Motion motion;
    float lower, upper;
    bool anchorOnBody;  // the anchor frame sits on a heavy body instead of the world
    float target, expected;
  };
  const Case cases[] = {
      {"free axis", Motion::Free, 0, 0, false, 1.5f, 1.5f},
      {"limited axis, inside", Motion::Limited, -2, 2, false, -1.0f, -1.0f},
      {"limited axis, target past the limit", Motion::Limited, -2, 2, false, 3.0f, 2.0f},
      {"anchored on a heavy body", Motion::Free, 0, 0, true, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;  // gravity on: the locked y axis must hold the body up
    BodyId base{};
    if (c.anchorOnBody) {
      BodyDesc bd;
      bd.mass = 100.0f;
      bd.useGravity = false;
      bd.pose.position = {0, 2, 0};
      base = w.createBody(bd);
      w.addCollider(base, ColliderDesc::box({0.2f, 0.2f, 0.2f}));
    }
    const BodyId b = dynamicBody(w, {0, 2, 0}, ColliderDesc::sphere(0.2f));
    SixDofDesc s;
    s.a = base;
    s.b = b;
    s.anchor = {0, 2, 0};
    s.linear = {c.motion, Motion::Locked, Motion::Locked};
    s.linearLower = {c.lower, 0, 0};
    s.linearUpper = {c.upper, 0, 0};
    s.linearStiffness = {200, 0, 0};
    // For the 1 kg body a stiffness of 200 and a damping of 20 give a damping ratio of 20 / (2 *
    // sqrt(200)), about 0.71, so it settles with little overshoot well within the 150 steps.
    s.linearDamping = {20, 0, 0};
    const JointId j = w.addSixDof(s);
    ASSERT_TRUE(j);
    // One second with the target still at its default: the joint must hold its starting place
    // before it is asked to move.
    run(w, 50);
    EXPECT_NEAR(glm::length(w.relativePosition(j)), 0.0f, 0.01f);
    w.setTargetPosition(j, {c.target, 0, 0});
    // The target is read back exactly as set, not clamped: with limits of -2 and 2 a target of 3
    // still reads 3, and only the body stops at 2.
    EXPECT_EQ(w.targetPosition(j), glm::vec3(c.target, 0, 0));
    run(w, 150);
    EXPECT_NEAR(w.relativePosition(j).x, c.expected, 0.05f);
    EXPECT_NEAR(w.relativePosition(j).y, 0.0f, 0.01f);
    // A base body is itself moved by the reaction and by the weight it carries, so only the
    // position relative to it is fixed. World x is checked just when the anchor is the world.
    if (!c.anchorOnBody) {
      EXPECT_NEAR(w.position(b).x, c.expected, 0.05f);
    }
  }
}

TEST_F(JointTest, ConfigurableJointAnglesAreBRelativeToA) {
  // One angular axis at a time: sprung toward a target, or pushed against a limit.
  struct Case {
    const char* name;
    int axis;
    bool spring;     // else limited [-10, 40] and pushed with a positive torque
    float expected;  // degrees about that world axis
  };
  const Case cases[] = {
      {"spring about z", 2, true, 30.0f}, {"spring about x", 0, true, 30.0f},
      {"spring about y", 1, true, 30.0f}, {"limit about z", 2, false, 40.0f},
      {"limit about x", 0, false, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(WorldConfig{glm::vec3(0)});
    BodyDesc bd;
    bd.angularDrag = 0.0f;
    const BodyId b = w.createBody(bd);
    // A sphere has the same inertia about every axis, so one set of spring and torque values suits
    // x, y and z alike.
    w.addCollider(b, ColliderDesc::sphere(0.3f));
    SixDofDesc s;
    s.b = b;
    s.angular[size_t(c.axis)] = c.spring ? Motion::Free : Motion::Limited;
    // The limits are filled in for the spring cases too, but there the axis is Free and they are
    // not meant to act.
    s.angularLower[c.axis] = -10.0f;
    s.angularUpper[c.axis] = 40.0f;
    if (c.spring) {
      s.angularStiffness[c.axis] = 5.0f;
      s.angularDamping[c.axis] = 0.5f;
      s.targetAngles[c.axis] = c.expected;
    }
    w.addSixDof(s);
    glm::vec3 axis(0.0f);
    axis[c.axis] = 1.0f;
    for (int i = 0; i < 150; ++i) {
      if (!c.spring) w.addTorque(b, axis * 0.5f);
      w.step(kStep);
    }
    const glm::quat q = w.rotation(b);
    // Recovers the signed turn about one axis from the quaternion. For 30 degrees about z, q.z is
    // sin 15 and q.w is cos 15, so atan2 gives 15 degrees and doubling gives 30.
    const float angle = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
    EXPECT_NEAR(angle, c.expected, 1.5f);
  }
}

TEST_F(JointTest, RemovingAJointReleasesAtOnce) {
  for (bool hinge : {true, false}) {
    SCOPED_TRACE(hinge ? "hinge" : "6-dof");
    World w;
    const BodyId b = dynamicBody(w, {0, 5, 0}, ColliderDesc::sphere(0.2f));
    JointId j;
    if (hinge) {
      HingeDesc h;
      h.b = b;
      h.anchor = {0, 6, 0};  // hanging 1 m below the pivot: at rest
      j = w.addHinge(h);
    } else {
      SixDofDesc s;
      s.b = b;
      s.anchor = {0, 5, 0};
      j = w.addSixDof(s);
    }
    run(w, 50);
    ASSERT_NEAR(w.position(b).y, 5.0f, 0.01f);
    w.removeJoint(j);
    EXPECT_FALSE(w.isValid(j));
    run(w, 25);
    // Free fall for 25 steps, or 0.5 s, is 0.5 * 9.81 * 0.25 = 1.226 m. A joint that held on for
    // one step longer would leave about 1.13 m, outside the 0.02 tolerance.
    EXPECT_NEAR(5.0f - w.position(b).y, 0.5f * 9.81f * 0.25f, 0.02f);
  }
}

TEST_F(JointTest, JointedBodiesCollideOnlyWhenAskedOrReleased) {
  // Two overlapping, motionless boxes: nothing but a fresh look by the broadphase can make
  // them touch once the joint that kept them apart is gone.
  for (bool collideConnected : {false, true}) {
    SCOPED_TRACE(collideConnected ? "joint lets them collide" : "joint keeps them apart");
    World w(WorldConfig{glm::vec3(0)});
    const BodyId a = dynamicBody(w, {0, 0, 0}, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
    // Centres 0.8 apart with half extents of 0.5 give an overlap of 0.2 along x.
    const BodyId b = dynamicBody(w, {0.8f, 0, 0}, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
    SixDofDesc s;
    s.a = a;
    s.b = b;
    s.anchor = {0.4f, 0, 0};
    s.collideConnected = collideConnected;
    const JointId j = w.addSixDof(s);
    w.step(kStep);
    EXPECT_EQ(countKind(w.events(), ContactKind::CollisionEnter), collideConnected ? 1 : 0);
    if (collideConnected) continue;
    run(w, 10);
    // Exact equality is intended: without gravity or contact nothing may push the body, not even
    // by a rounding step.
    EXPECT_EQ(w.position(b), glm::vec3(0.8f, 0, 0));
    w.removeJoint(j);
    w.step(kStep);
    // The contact has to begin in the very first step after the removal.
    EXPECT_EQ(countKind(w.events(), ContactKind::CollisionEnter), 1);
    run(w, 25);
    EXPECT_GT(w.position(b).x - w.position(a).x, 0.95f);  // pushed apart
  }
}

TEST_F(JointTest, DestroyingABodyTakesItsJoints) {
  World w;
  const BodyId a = dynamicBody(w, {0, 5, 0}, ColliderDesc::sphere(0.2f));
  const BodyId b = dynamicBody(w, {1, 5, 0}, ColliderDesc::sphere(0.2f));
  HingeDesc h;
  h.a = a;
  h.b = b;
  h.anchor = {0.5f, 5, 0};
  const JointId j = w.addHinge(h);
  w.destroyBody(b);
  // Checked before any step: the hinge id dies with the body, although the other body lives on.
  EXPECT_FALSE(w.isValid(j));
  run(w, 25);  // a falls freely, nothing dangles
  EXPECT_NEAR(5.0f - w.position(a).y, 0.5f * 9.81f * 0.25f, 0.02f);
  EXPECT_FALSE(w.addHinge(HingeDesc{}));  // no bodies at all
}

}  // namespace
}  // namespace sl::phys::test
