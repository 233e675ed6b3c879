// The bike controller's rules, driven frame by frame at a fixed 1/60 s.
#include <gtest/gtest.h>

#include "RidingRig.hpp"
#include "platform/core/Layers.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics.hpp"

using sltest::RidingRig;
using BC = BikeController;

namespace {
// Runs the controller inside a small riding scene: a test sets keys, tilt, rotation or the control
// flags, advances some frames and reads the result back. The control flags are static members of
// BikeController, so they are shared state and not part of one bike. Flags takes a snapshot of
// five of them, so that a test compares the whole set at once and also notices a flag that should
// not have changed.
struct Flags {
  bool accelerate, brake, left, right, leftORright;
  bool operator==(const Flags&) const = default;
};
// Filled by position, so the order here must match the members of Flags.
Flags flags() { return {BC::accelerate, BC::brake, BC::left, BC::right, BC::leftORright}; }
// Lets gtest print both snapshots by flag name when they differ.
std::ostream& operator<<(std::ostream& o, const Flags& f) {
  return o << "{acc " << f.accelerate << " brake " << f.brake << " left " << f.left << " right " << f.right
           << " lor " << f.leftORright << "}";
}
}  // namespace

TEST(BikeKeyboard, FirstHeldKeyWinsAndOnlyNoKeyClears) {
  RidingRig rig(/*mobile=*/false);
  auto& in = rig.engine.input();
  // The rows build on each other: keys stay held and flags stay set from one row to the next, so a
  // row cannot be moved or run alone. The expected values are in the order accelerate, brake,
  // left, right, leftORright.
  struct Step { const char* what; sl::Key key; bool down; Flags expected; };
  const Step steps[] = {
      {"hold up", sl::Key::Up, true, {true, false, false, false, false}},
      {"also right: up still wins", sl::Key::Right, true, {true, false, false, false, false}},
      {"let go of up: right leans, accelerate stays", sl::Key::Up, false, {true, false, false, true, true}},
      {"also down: down comes before right", sl::Key::Down, true, {true, true, false, true, true}},
      {"let go of right", sl::Key::Right, false, {true, true, false, true, true}},
      {"let go of down: nothing held clears all", sl::Key::Down, false, {false, false, false, false, false}},
      {"left leans back", sl::Key::Left, true, {false, false, true, false, true}},
  };
  for (const auto& s : steps) {
    // The key changes before the frame runs, so that same frame already acts on it.
    if (s.down) in.keyDown(s.key); else in.keyUp(s.key);
    rig.frames(1);
    EXPECT_EQ(flags(), s.expected) << s.what;
  }
}

TEST(BikeTilt, ThresholdsAndPortrait) {
  struct Case { const char* name; float tilt; bool landscape; Flags expected; };
  // The limit itself does not count as a lean: 0.07 leaves the flags clear, while 0.08 and -0.071
  // set one side together with leftORright.
  const Case cases[] = {
      {"level", 0.05f, true, {false, false, false, false, false}},
      {"at the threshold", 0.07f, true, {false, false, false, false, false}},
      {"tilted back", 0.08f, true, {false, false, true, false, true}},
      {"tilted forward", -0.071f, true, {false, false, false, true, true}},
      {"portrait ignores tilt", 0.5f, false, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    RidingRig rig(false);
    rig.bike->forMobile = true;
    rig.bike->usingAccelerometer = true;
    BC::accelerate = true;  // cleared every frame in tilt mode
    // Only the shape of the window differs: 1280 by 720 is landscape, 720 by 1280 portrait.
    rig.engine.input().setWindowSize(c.landscape ? 1280 : 720, c.landscape ? 720 : 1280);
    rig.engine.input().setAcceleration({c.tilt, 0, 0});
    rig.frames(1);
    EXPECT_EQ(flags(), c.expected) << c.name;
  }
}

TEST(BikeLean, HipsMoveTowardTheTargetByLeanSpeedTimesDt) {
  RidingRig rig;  // button mode: the test writes the flags
  BC::left = BC::leftORright = true;
  rig.frames(1);
  float f = 2.0f / 60.0f;  // leanSpeed * dt
  // Each frame closes the fraction f of the remaining gap to -0.2. With f = 2/60 the first frame
  // gives about -0.0067 and the second about -0.0131, slightly less than double because the gap
  // has shrunk.
  EXPECT_NEAR(rig.hips->getTargetPosition().x, -0.2f * f, 1e-5);
  rig.frames(1);
  EXPECT_NEAR(rig.hips->getTargetPosition().x, -0.2f * (1 - (1 - f) * (1 - f)), 1e-5);
  // Leaning back with the lean flag cleared: the hips neither move on nor return.
  glm::vec3 held = rig.hips->getTargetPosition();
  // The left flag stays set on purpose: only with both flags clear do the hips start back.
  BC::leftORright = false;
  rig.frames(5);
  EXPECT_EQ(rig.hips->getTargetPosition(), held);
  // No lean at all: back toward the middle.
  BC::left = false;
  rig.frames(1);
  EXPECT_NEAR(rig.hips->getTargetPosition().x, held.x * (1 - f), 1e-5);
}

TEST(BikeFlips, WindowArmsAndBurstsFire) {
  RidingRig rig;
  // 215 and 212 fall inside the arming window, while 200 and 225 lie on either side of it. A burst
  // needs the armed flag first, and firing clears it.
  rig.turnTo(215);
  EXPECT_TRUE(rig.bike->flip);
  rig.turnTo(20);  // swung back below 30: the front-flip burst
  EXPECT_FALSE(rig.bike->flip);
  EXPECT_EQ(rig.front->burstsEmitted(), 1);
  EXPECT_EQ(rig.back->burstsEmitted(), 0);
  EXPECT_EQ(BC::flipcount, 0) << "front flips do not count";

  rig.turnTo(90);
  rig.turnTo(212);
  rig.turnTo(330);  // on past 320: a back flip
  EXPECT_EQ(rig.back->burstsEmitted(), 1);
  EXPECT_EQ(BC::flipcount, 1);

  rig.turnTo(200);
  // Only the angle seen in a frame counts. Going from 200 straight to 225 never shows one inside
  // the window, so the flip is not armed and the later 330 adds no second burst.
  rig.turnTo(225);  // crossed the window between two frames
  EXPECT_FALSE(rig.bike->flip);
  rig.turnTo(330);
  EXPECT_EQ(rig.back->burstsEmitted(), 1);
}

TEST(BikeEnginePitch, NeverAbove1_4AndFallsAfterControlEnds) {
  RidingRig rig;
  BC::accelerate = true;
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    // Set again before each frame so that drag or contact cannot slow the wheel; 60 is also its
    // spin limit.
    rig.rear->setAngularVelocity({0, 0, -60});
    rig.frames(1);
    highest = std::max(highest, rig.bike->pitch);
    EXPECT_FLOAT_EQ(rig.sound->getPitch(), rig.bike->pitch);
  }
  EXPECT_FLOAT_EQ(highest, 1.4f);
  EXPECT_FLOAT_EQ(rig.bike->pitch, 1.4f) << "a fully spinning wheel holds 1.4";
  BC::isControllable = false;
  // 15 frames are 0.25 s, so the pitch drops by 0.5 from 1.4 to 0.9. The next full second could
  // take off 2 more, but the pitch stops at its floor of 0.5.
  rig.frames(15);  // 0.25 s at 2 per second
  EXPECT_NEAR(rig.bike->pitch, 0.9f, 1e-4);
  rig.frames(60);
  EXPECT_FLOAT_EQ(rig.bike->pitch, 0.5f);
}

TEST(BikeJump, RearmsAfterTwoSecondsAndRefusesWhileCrashing) {
  RidingRig rig;
  float vy0 = rig.body->velocity().y;
  rig.bike->OnJumpClick();
  EXPECT_FALSE(rig.bike->JumpButtonCanClick);
  EXPECT_NEAR(rig.body->velocity().y - vy0, 60.f / 10.f, 1e-3) << "an impulse of 60 on 10 kg";
  rig.frames(60);
  // Read right before the second click with no frame between, so gravity cannot account for a
  // difference.
  float vy1 = rig.body->velocity().y;
  rig.bike->OnJumpClick();
  EXPECT_FLOAT_EQ(rig.body->velocity().y, vy1) << "a second jump within 2 s is ignored";
  rig.frames(60);
  EXPECT_TRUE(rig.bike->JumpButtonCanClick) << "armed again after 2 s of game time";
  BC::crash = true;
  rig.bike->OnJumpClick();
  // An accepted jump would have cleared this flag, so finding it still set shows the click was
  // refused.
  EXPECT_TRUE(rig.bike->JumpButtonCanClick) << "no jump while crashing";
}

TEST(BikeSpeedButtons, SpeedChangesButTheWheelLimitStays) {
  RidingRig rig;
  EXPECT_FLOAT_EQ(rig.rear->getMaxAngularVelocity(), 60);
  struct Case { void (BikeController::*op)(); float speed; bool accelerate; };
  // The rows run in order on one rig. Pressing sets both the speed and accelerate; letting go
  // clears accelerate but leaves the speed, so 45 or -45 is still there in the following row.
  const Case cases[] = {{&BC::ForwordSpeed_Down, 45, true}, {&BC::ForwordSpeed_Up, 45, false},
                        {&BC::BackSpeed_Down, -45, true}, {&BC::BackSpeed_Up, -45, false}};
  for (auto& c : cases) {
    (rig.bike->*c.op)();
    EXPECT_FLOAT_EQ(rig.bike->speed, c.speed);
    EXPECT_EQ(BC::accelerate, c.accelerate);
    EXPECT_FLOAT_EQ(rig.rear->getMaxAngularVelocity(), 60);
  }
}

TEST(BikeCrash, DetachmentFreesTheRiderAndHandsTheCameraToHisHand) {
  RidingRig rig;
  // Makes the later null check mean something: the joint must exist before the crash removes it.
  ASSERT_NE(rig.obj("Bike/hand")->get<sl::HingeJoint>(), nullptr);
  BC::brake = true;
  // Two frames last about 0.033 s, enough for a 0.02 s physics step to put the brake's wheel lock
  // on before the crash; a single frame could pass without one.
  rig.frames(2);
  BC::crash = true;
  rig.frames(1);
  EXPECT_TRUE(BC::crashed);
  EXPECT_FALSE(BC::isControllable);
  EXPECT_EQ(rig.obj("Bike/hand")->get<sl::HingeJoint>(), nullptr);
  EXPECT_EQ(rig.obj("Bike/pelvis")->get<sl::ConfigurableJoint>(), nullptr);
  EXPECT_EQ(rig.body->getConstraints(), sl::None);
  EXPECT_EQ(rig.rear->getConstraints(), sl::None) << "the brake's wheel lock goes too";
  auto* follow = rig.engine.scene().find("Main Camera")->get<SmoothFollow>();
  EXPECT_EQ(sl::live(follow->target), rig.obj("Bike/hand"));
  // Runs once: with the request still raised, a later frame detaches nothing more.
  rig.body->setConstraints(sl::FreezeRotation);
  follow->target = rig.obj("Bike/body")->weak_from_this();
  // Lock, camera target and control are all put back by hand to values that a second detachment
  // would change.
  BC::isControllable = true;
  rig.frames(2);
  EXPECT_TRUE(BC::crashed);
  EXPECT_EQ(rig.body->getConstraints(), sl::FreezeRotation) << "no second clearing of the locks";
  EXPECT_EQ(sl::live(follow->target), rig.obj("Bike/body")) << "no second camera hand-over";
  EXPECT_TRUE(BC::isControllable) << "no second end of control";
  // The call names no engine or scene, so the setting is not tied to this rig; the test ends with
  // the two layers ignoring each other.
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Ragdoll, true);
}
