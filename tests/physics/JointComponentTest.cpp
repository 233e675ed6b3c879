// Hinge and configurable joint components.
#include <cmath>

#include "physics/SceneTestUtil.hpp"

namespace sltest {
namespace {

using JointComponents = SceneTest;

// A 1 m pendulum: a ball at x = 1 hinged to the world at the origin about z.
sl::HingeJoint& pendulum(SceneTest& t, sl::Rigidbody& bob) {
  (void)t;
  auto* h = bob.object().add<sl::HingeJoint>();
  h->anchor = {-1, 0, 0};  // the bob's local space
  h->axis = {0, 0, 1};
  return *h;
}

TEST_F(JointComponents, HingeHoldsAndRemovingItFreesTheBody) {
  sl::Rigidbody& bob = ball("Bob", {1, 0, 0}, 0.1f);
  sl::HingeJoint& hinge = pendulum(*this, bob);
  steps(30);
  EXPECT_EQ(physics().jointCount(), 1u);
  EXPECT_NEAR(glm::length(bob.object().position()), 1.0f, 0.01f);
  EXPECT_LT(bob.object().position().y, -0.5f);  // swung down
  EXPECT_LT(hinge.angle(), -30.0f);             // turning clockwise about +z, seen from the front
  bob.object().removeComponent(&hinge);
  EXPECT_EQ(physics().jointCount(), 0u);
  const glm::vec3 v = bob.velocity();
  const glm::vec3 p = bob.object().position();
  steps(10);
  // Free flight from the moment of removal: no pull toward the pivot any more.
  const glm::vec3 want = p + v * 0.2f + glm::vec3(0, -0.5f * 9.81f * 0.04f, 0);
  EXPECT_NEAR(glm::length(bob.object().position() - want), 0.0f, 0.02f);
}

TEST_F(JointComponents, JointWaitsForAConnectedBodyEnabledLater) {
  sl::Object& frame = make("Frame", {0, 2, 0});
  auto* frameRb = frame.add<sl::Rigidbody>();
  frameRb->isKinematic = true;
  frame.add<sl::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  frame.setActive(false);
  sl::Rigidbody& wheel = ball("Wheel", {1, 2, 0}, 0.3f);
  auto* axle = wheel.object().add<sl::HingeJoint>();
  axle->connectedBody = frame.getShared<sl::Rigidbody>();
  steps(5);
  EXPECT_EQ(physics().jointCount(), 0u);  // nothing to hold it to yet: it falls
  EXPECT_LT(wheel.object().position().y, 1.99f);
  wheel.object().setPosition({1, 2, 0});
  wheel.setVelocity({0, 0, 0});
  frame.setActive(true);
  steps(50);
  EXPECT_EQ(physics().jointCount(), 1u);
  // Held at the rest place the joint was made in (on the wheel's centre), a metre from the frame.
  EXPECT_NEAR(glm::length(wheel.object().position() - glm::vec3(1, 2, 0)), 0.0f, 0.02f);
}

TEST_F(JointComponents, ConfigurableJointPullsTowardAMovedTarget) {
  struct Case {
    const char* name;
    float frameTurn;  // degrees about z of the connected body
    glm::vec3 target;
    glm::vec3 worldOffset;  // where the anchor should end up, from its rest place
  };
  const Case cases[] = {
      {"along the connected body's x", 0, {0.3f, 0, 0}, {0.3f, 0, 0}},
      {"its x is the world's y when it is turned", 90, {0.3f, 0, 0}, {0, 0.3f, 0}},
      {"two axes at once", 0, {-0.2f, 0.1f, 0}, {-0.2f, 0.1f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.newScene(c.name);
    sl::Object& frame = make("Frame", {0, 2, 0});
    frame.setLocalEulerAngles({0, 0, c.frameTurn});
    frame.add<sl::Rigidbody>()->isKinematic = true;
    sl::Rigidbody& seat = ball("Seat", {0, 2, 0}, 0.1f);
    seat.useGravity = false;
    auto* j = seat.object().add<sl::ConfigurableJoint>();
    j->connectedBody = frame.getShared<sl::Rigidbody>();
    j->xMotion = "limited";
    j->yMotion = "limited";
    j->linearLimit = 0.5f;
    j->positionSpring = 400;
    j->positionDamper = 20;
    steps(10);
    EXPECT_NEAR(glm::length(seat.object().position() - glm::vec3(0, 2, 0)), 0.0f, 1e-3f);  // at rest
    j->setTargetPosition(c.target);
    EXPECT_EQ(j->getTargetPosition(), c.target);
    steps(150);
    const glm::vec3 moved = seat.object().position() - glm::vec3(0, 2, 0);
    EXPECT_NEAR(glm::length(moved - c.worldOffset), 0.0f, 0.01f);
    // Assigning the field works as well; back to rest.
    j->targetPosition = glm::vec3(0);
    steps(150);
    EXPECT_NEAR(glm::length(seat.object().position() - glm::vec3(0, 2, 0)), 0.0f, 0.01f);
  }
}

TEST_F(JointComponents, LockedAndLimitedAxesHold) {
  sl::Object& frame = make("Frame", {0, 2, 0});
  frame.add<sl::Rigidbody>()->isKinematic = true;
  sl::Rigidbody& seat = ball("Seat", {0, 2, 0}, 0.1f);
  auto* j = seat.object().add<sl::ConfigurableJoint>();
  j->connectedBody = frame.getShared<sl::Rigidbody>();
  j->yMotion = "limited";
  j->linearLimit = 0.1f;
  seat.setVelocity({3, 0, 3});
  steps(50);  // gravity drags it down to its limit; x and z stay locked
  const glm::vec3 p = seat.object().position();
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.z, 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 1.9f, 0.01f);
}

}  // namespace
}  // namespace sltest
