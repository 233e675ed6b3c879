// Same scene, same inputs: bit-identical results. Replays and ghosts depend on it.
#include <cstring>

#include "physics/PhysicsTestUtil.hpp"

namespace sl::phys::test {
namespace {

using DeterminismTest = PhysicsTest;

// Thirteen floats for each tracked body after each step, in a fixed order, so equal offsets in two
// records mean the same quantity. Ten bodies over 1000 steps give 130000 floats.
struct Record {
  std::vector<float> transforms;
  size_t events = 0;
};

// Twenty seconds of a busy little scene: a jointed cart on a ramp, a pendulum, a stack,
// a sprung block, a trigger, a kinematic sweeper and impulses at fixed steps.
Record runScene() {
  World w;
  // The layer matrix is shared by all worlds and outlives them, so each run sets it again. It
  // keeps the rider's capsule from colliding with the chassis.
  World::ignoreLayerCollision(layers::kMotorcycle, layers::kRagdoll);
  ground(w);
  w.addCollider({},
                ColliderDesc::box({3, 0.2f, 2}).at({6, 0.5f, 0}, glm::angleAxis(0.2f, glm::vec3(0, 0, 1))));
  ColliderDesc gate = ColliderDesc::box({0.5f, 2, 2}).at({10, 1, 0});
  gate.trigger = true;
  w.addCollider({}, gate);

  // The order of insertion fixes the layout of the record, and bodies[4] below relies on it:
  // chassis, two wheels and rider come first, so index 4 is the lowest box of the stack.
  std::vector<BodyId> bodies;
  BodyDesc cart;
  cart.pose.position = {0, 1.2f, 0};
  cart.mass = 10.0f;
  cart.canSleep = false;
  const BodyId chassis = w.createBody(cart);
  ColliderDesc chassisShape = ColliderDesc::box({0.8f, 0.15f, 0.3f});
  chassisShape.layer = layers::kMotorcycle;
  w.addCollider(chassis, chassisShape);
  bodies.push_back(chassis);
  std::vector<JointId> axles;
  for (float x : {-0.6f, 0.6f}) {
    BodyDesc wd;
    wd.pose.position = {x, 0.9f, 0.35f};
    wd.mass = 2.0f;
    wd.maxAngularVelocity = 60.0f;
    const BodyId wh = w.createBody(wd);
    w.addCollider(wh, ColliderDesc::cylinder(0.3f, 0.1f, Axis::Z));
    HingeDesc h;
    h.a = chassis;
    h.b = wh;
    h.anchor = wd.pose.position;
    h.axis = {0, 0, 1};
    axles.push_back(w.addHinge(h));
    bodies.push_back(wh);
  }
  BodyDesc riderD;
  riderD.pose.position = {0, 1.8f, 0};
  riderD.mass = 5.0f;
  const BodyId rider = w.createBody(riderD);
  ColliderDesc riderShape = ColliderDesc::capsule(0.15f, 0.8f);
  riderShape.layer = layers::kRagdoll;
  w.addCollider(rider, riderShape);
  SixDofDesc seat;
  seat.a = chassis;
  seat.b = rider;
  seat.anchor = riderD.pose.position;
  // The seat gives by up to 0.1 along x and y against a spring, stays locked along z, and lets the
  // rider turn about z alone, from -30 to 30.
  seat.linear = {Motion::Limited, Motion::Limited, Motion::Locked};
  seat.linearLower = {-0.1f, -0.1f, 0};
  seat.linearUpper = {0.1f, 0.1f, 0};
  seat.linearStiffness = {500, 500, 0};
  seat.linearDamping = {20, 20, 0};
  seat.angular = {Motion::Locked, Motion::Locked, Motion::Limited};
  seat.angularLower = {0, 0, -30};
  seat.angularUpper = {0, 0, 30};
  const JointId seatJoint = w.addSixDof(seat);
  bodies.push_back(rider);

  // Centres 1.01 apart with half sizes of 0.5 leave a 0.01 gap, so the boxes settle onto each
  // other; each is also shifted 0.05 further along z.
  for (int i = 0; i < 4; ++i)
    bodies.push_back(dynamicBody(w, {-4.0f, 0.5f + float(i) * 1.01f, float(i) * 0.05f},
                                 ColliderDesc::box({0.5f, 0.5f, 0.5f})));
  const BodyId bob = dynamicBody(w, {-8, 4, 0}, ColliderDesc::sphere(0.3f));
  HingeDesc pend;
  // Side a stays unset, which hinges the bob to the world, 2 m below its pivot.
  pend.b = bob;
  pend.anchor = {-8, 6, 0};
  pend.axis = {0, 0, 1};
  w.addHinge(pend);
  w.setLinearVelocity(bob, {3, 0, 0.5f});
  bodies.push_back(bob);
  BodyDesc sweepD;
  sweepD.kinematic = true;
  sweepD.pose.position = {-4, 0.5f, -3};
  const BodyId sweeper = w.createBody(sweepD);
  w.addCollider(sweeper, ColliderDesc::box({0.3f, 0.5f, 1}));
  bodies.push_back(sweeper);

  Record r;
  for (int step = 0; step < 1000; ++step) {
    // Every input depends only on the step number, never on a clock or random source, so both runs
    // are driven alike. Inputs go in before the step that uses them.
    for (JointId a : axles) w.setHingeMotor(a, true, 20.0f, 30.0f);
    if (step % 97 == 0)
      w.addImpulseAtPosition(bodies[4], {0.5f, 3, -0.7f}, w.position(bodies[4]) + glm::vec3(0.3f, 0.4f, 0));
    if (step % 50 == 10) w.addAngularImpulse(chassis, {0.5f, 0.2f, -1});
    if (step == 500) w.setTargetPosition(seatJoint, {0.05f, -0.05f, 0});
    if (step % 200 == 150) w.addForce(rider, {0, 400, 0});
    w.setKinematicTarget(
        sweeper, Pose{{-4.0f + 2.0f * std::sin(float(step) * 0.02f), 0.5f, -1.5f}, glm::quat(1, 0, 0, 0)});
    w.step(kStep);
    // The list holds one step's events, so it must be counted before the next step.
    r.events += w.events().size();
    for (BodyId b : bodies) {
      const Pose p = w.pose(b);
      const glm::vec3 v = w.linearVelocity(b), av = w.angularVelocity(b);
      const float f[] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                         p.rotation.z, p.rotation.w, v.x,          v.y,          v.z,
                         av.x,         av.y,         av.z};
      r.transforms.insert(r.transforms.end(), std::begin(f), std::end(f));
    }
  }
  return r;
}

TEST_F(DeterminismTest, SameSceneTwiceIsBitIdentical) {
  const Record first = runScene();
  {
    // Something else in between, so nothing left over from the first run can line up by luck.
    World other;
    dynamicBody(other, {0, 1, 0}, ColliderDesc::sphere(1.0f));
    run(other, 20);
  }
  const Record second = runScene();
  // This must stop the test on a mismatch, since memcmp below reads the first record's length from
  // both buffers.
  ASSERT_EQ(first.transforms.size(), second.transforms.size());
  EXPECT_GT(first.events, 10u);  // the scene really has contacts coming and going
  EXPECT_EQ(first.events, second.events);
  // Comparing bytes allows no tolerance: even 0.0 against -0.0 fails, though == would call them
  // equal.
  EXPECT_EQ(
      std::memcmp(first.transforms.data(), second.transforms.data(), first.transforms.size() * sizeof(float)),
      0);
}

}  // namespace
}  // namespace sl::phys::test
