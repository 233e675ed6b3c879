// The bike's physics step: drive, brake, lean torque, ground probe and dirt. Each frame of
// 0.02 s runs exactly one physics step, so one frame shows one step's push.
#include <gtest/gtest.h>

#include "RidingRig.hpp"
#include "platform/input/Input.hpp"

using sltest::RidingRig;
using sltest::Under;
using BC = BikeController;

namespace {
constexpr double kStep = 0.02;
constexpr float kH = 0.02f;

/// A rig one step old, so the probe has looked below the wheel once.
struct StepRig : RidingRig {
  explicit StepRig(Under under = {}) : RidingRig(true, under) { step(); }
  void step() { engine.frame(kStep); }
  void still() {
    for (auto* rb : {body, rear, sl::live(bike->frontWheel)}) {
      rb->setVelocity({0, 0, 0});
      rb->setAngularVelocity({0, 0, 0});
    }
  }
  /// The change of the body's spin over one step with the flags as they are.
  float bodySpinGain() {
    still();
    step();
    return body->angularVelocity().z;
  }
};

/// The spin gain of the body from a torque applied by hand for one step on an identical rig.
float referenceSpinGain(float torque, Under under = {}) {
  StepRig ref(under);
  ref.still();
  ref.body->addTorque({0, 0, torque});
  ref.step();
  return ref.body->angularVelocity().z;
}
}  // namespace

TEST(BikeStep, DriveSpinsTheRearWheelBackwardBySpeedTimesTheStep) {
  // The reference: the impulse the rules give, applied by hand with the drive off.
  StepRig ref;
  ref.still();
  ref.rear->addAngularImpulse({0, 0, -60.f * kH});
  ref.step();
  float expected = ref.rear->angularVelocity().z;
  ASSERT_LT(expected, -1.f) << "a negative z impulse spins the wheel to drive forward";

  StepRig rig;
  rig.still();
  BC::accelerate = true;
  rig.step();
  EXPECT_NEAR(rig.rear->angularVelocity().z, expected, 1e-3f) << "speed 60 for one 0.02 s step";
  rig.step();
  EXPECT_NEAR(rig.rear->angularVelocity().z, 2 * expected, 2e-3f) << "and again every step";

  rig.still();
  rig.bike->speed = -45;  // the reverse button
  rig.step();
  EXPECT_NEAR(rig.rear->angularVelocity().z, -expected * 45.f / 60.f, 1e-3f) << "reverse drives the other way";

  BC::accelerate = false;
  rig.still();
  rig.step();
  EXPECT_FLOAT_EQ(rig.rear->angularVelocity().z, 0) << "no drive without the flag";
}

TEST(BikeStep, BrakeLocksBothWheelsAndReleaseKeepsThePlaneLock) {
  StepRig rig;
  auto* front = sl::live(rig.bike->frontWheel);
  const uint32_t plane = sl::FreezeRotationX | sl::FreezeRotationY;
  BC::brake = true;
  rig.step();
  for (auto* w : {rig.rear, front}) EXPECT_EQ(w->getConstraints() & sl::FreezeRotation, sl::FreezeRotation);
  // A locked wheel does not turn, even driven: the drive frees the spin, the brake locks it again.
  glm::quat before = rig.obj("Bike/rearWheel")->rotation();
  BC::accelerate = true;
  rig.rear->setAngularVelocity({0, 0, -20});
  rig.step();
  rig.step();
  BC::accelerate = false;
  EXPECT_NE(rig.rear->getConstraints() & sl::FreezeRotationZ, 0u);
  glm::quat after = rig.obj("Bike/rearWheel")->rotation();
  EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.f, 1e-5f) << "the locked wheel stays put";

  BC::brake = false;
  rig.step();
  for (auto* w : {rig.rear, front}) {
    EXPECT_EQ(w->getConstraints() & sl::FreezeRotationZ, 0u) << "released: the wheel spins again";
    EXPECT_EQ(w->getConstraints() & plane, plane) << "but stays in the track's plane";
  }
  rig.rear->setAngularVelocity({0, 0, -20});
  rig.step();
  EXPECT_LT(rig.rear->angularVelocity().z, -19.f);
}

namespace {
struct LeanCase {
  const char* name;
  bool left, right;
  Under under;
  bool tilt;     // tilt mode with the device tilted 0.5 g
  float factor;  // the expected torque: h * a * f * k
};
std::ostream& operator<<(std::ostream& o, const LeanCase& c) { return o << c.name; }

class BikeLean : public ::testing::TestWithParam<LeanCase> {};
}  // namespace

TEST_P(BikeLean, TorqueIsStepTimesTiltTimesFactorTimesK) {
  const LeanCase& c = GetParam();
  float expected = referenceSpinGain(c.factor, c.under);
  ASSERT_GT(std::abs(expected), 1e-3f);
  StepRig rig(c.under);
  if (c.tilt) {
    rig.bike->forMobile = true;
    rig.engine.input().setAcceleration({-0.5f, 0, 0});
  }
  BC::left = c.left;
  BC::right = c.right;
  EXPECT_NEAR(rig.bodySpinGain(), expected, std::abs(expected) * 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BikeLean,
    ::testing::Values(
        LeanCase{"BackInTheAir", true, false, {}, false, kH * 10 * 150},
        LeanCase{"ForwardInTheAir", false, true, {}, false, kH * 10 * -200},
        LeanCase{"BothLeftWins", true, true, {}, false, kH * 10 * 150},
        LeanCase{"BackOnTheGround", true, false, {true, "Ground"}, false, kH * 20 * 150},
        LeanCase{"ForwardOnAnUntaggedSurfaceIsGrounded", false, true, {true, ""}, false, kH * 20 * -200},
        LeanCase{"TiltScalesByTheTilt", false, true, {}, true, kH * 0.5f * 10 * -200}),
    [](const ::testing::TestParamInfo<LeanCase>& i) { return std::string(i.param.name); });

TEST(BikeStep, NoLeanFlagNoTorque) {
  StepRig rig;
  EXPECT_FLOAT_EQ(rig.bodySpinGain(), 0);
}

TEST(BikeStep, ProbeTellsGroundOtherSurfaceAndAir) {
  struct Case { const char* name; Under under; bool onGround, inAir; };
  const Case cases[] = {
      {"tagged Ground", {true, "Ground"}, true, false},
      {"an untagged surface", {true, ""}, false, false},
      {"a surface tagged otherwise", {true, "Coin"}, false, false},
      {"nothing below", {}, false, true},
  };
  for (const auto& c : cases) {
    StepRig rig(c.under);
    EXPECT_EQ(rig.bike->onGround, c.onGround) << c.name;
    EXPECT_EQ(rig.bike->inAir, c.inAir) << c.name;
    EXPECT_EQ(rig.bike->hit.has_value(), c.under.slab) << c.name;
  }
}

TEST(BikeStep, DirtSpraysAtTheRearWheelOnlyWhileDrivingOnTheGround) {
  struct Case { const char* name; Under under; bool accelerate; bool sprays; };
  const Case cases[] = {
      {"driving on the ground", {true, "Ground"}, true, true},
      {"driving on an untagged surface", {true, ""}, true, false},
      {"driving in the air", {}, true, false},
      {"coasting on the ground", {true, "Ground"}, false, false},
  };
  for (const auto& c : cases) {
    StepRig rig(c.under);
    auto* dirt = sl::live(rig.bike->dirt);
    dirt->play();
    BC::accelerate = c.accelerate;
    rig.step();
    EXPECT_EQ(dirt->isPlaying(), c.sprays) << c.name;
    if (c.sprays) {
      glm::vec3 d = dirt->object().position() - rig.rear->bodyPosition();
      EXPECT_LT(glm::length(d), 1e-3f) << c.name << ": the spray sits at the rear wheel";
    }
  }
}

TEST(BikeStep, NothingMovesWhileNotControllable) {
  StepRig rig({true, "Ground"});
  auto* dirt = sl::live(rig.bike->dirt);
  dirt->play();
  BC::isControllable = false;
  BC::accelerate = BC::left = BC::brake = true;
  rig.bike->onGround = false;  // the probe does not run: these keep their values
  rig.bike->inAir = true;
  uint32_t rearLocks = rig.rear->getConstraints();
  rig.still();
  rig.step();
  EXPECT_FLOAT_EQ(rig.rear->angularVelocity().z, 0) << "no drive";
  EXPECT_FLOAT_EQ(rig.body->angularVelocity().z, 0) << "no lean";
  EXPECT_EQ(rig.rear->getConstraints(), rearLocks) << "no brake";
  EXPECT_FALSE(dirt->isPlaying()) << "the spray stops";
  EXPECT_FALSE(rig.bike->onGround);
  EXPECT_TRUE(rig.bike->inAir);
}
