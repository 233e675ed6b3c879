// The clock: scaled delta, fixed physics steps from an accumulator, the step cap.
#include <gtest/gtest.h>

#include "platform/core/Math.hpp"
#include "platform/core/Time.hpp"

namespace {
// One run of equal frames: frame is the real length in seconds, scale the factor from real to game
// time.
struct ClockCase {
  const char* name;
  double frame;
  double scale;
  int frames;
  int expectedSteps;
};
}  // namespace

// Steps are total game time over the 0.02 s step: 100 frames of 0.02 s at scale 0.3 make 0.6 s, so
// 30 steps. These totals land right on a step's edge, so rounding in the sums must not cost the
// last step.
TEST(Clock, StepsFollowGameTime) {
  const ClockCase cases[] = {
      {"60fps_one_second", 1.0 / 60, 1.0, 60, 50},
      {"50fps_exact", 0.02, 1.0, 100, 100},
      {"paused_100_frames_of_20ms", 0.02, 0.01, 100, 1},
      {"slowmo_0.3", 0.02, 0.3, 100, 30},
      {"zero_scale", 0.02, 0.0, 100, 0},
      {"144fps", 1.0 / 144, 1.0, 144, 50},
  };
  for (const auto& c : cases) {
    sl::ClockState st;
    sl::ClockSettings s;
    int steps = 0;
    double scaled = 0;
    for (int i = 0; i < c.frames; ++i) {
      auto a = sl::advanceClock(st, c.frame, c.scale, s);
      steps += a.physicsSteps;
      scaled += a.scaledDelta;
    }
    EXPECT_EQ(steps, c.expectedSteps) << c.name;
    EXPECT_NEAR(scaled, c.frame * c.frames * c.scale, 1e-9) << c.name;
  }
}

TEST(Clock, LongFrameIsCappedAndExcessDropped) {
  sl::ClockState st;
  sl::ClockSettings s;
  auto a = sl::advanceClock(st, 5.0, 1.0, s);  // a five-second stall
  EXPECT_EQ(a.physicsSteps, s.maxStepsPerFrame);
  EXPECT_DOUBLE_EQ(a.unscaledDelta, s.maxFrameTime);
  // A frame of no length adds no time of its own, so any step here could only come from time left
  // over after the stall.
  auto b = sl::advanceClock(st, 0.0, 1.0, s);
  EXPECT_EQ(b.physicsSteps, 0) << "no backlog carried into the next frame";
}

TEST(Euler, ReadBackInZeroTo360WithYawOfPitchOfRoll) {
  struct Case { glm::vec3 in, out; };
  const Case cases[] = {
      {{0, 0, 30}, {0, 0, 30}},
      {{0, 0, -30}, {0, 0, 330}},
      {{0, 0, 215}, {0, 0, 215}},
      {{0, 90, 0}, {0, 90, 0}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{20, 45, 10}, {20, 45, 10}},
  };
  for (auto& c : cases) {
    // Angles come back wrapped, so -10 is read as 350.
    glm::vec3 e = sl::eulerFromQuat(sl::quatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  // Yaw is applied last (outermost): a yawed and pitched forward axis.
  glm::vec3 f = sl::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
  // A quarter turn about y carries +z onto +x.
  EXPECT_NEAR(f.x, 1, 1e-5);
}

TEST(AngleHelpers, LerpAngleTakesTheShortWay) {
  // From 10 to 350 the short way is -20, and half of that gives 0. The result is not wrapped,
  // hence 370 below.
  EXPECT_NEAR(sl::lerpAngle(10, 350, 0.5f), 0, 1e-4);
  EXPECT_NEAR(sl::lerpAngle(350, 10, 1.f), 370, 1e-4);  // same heading as 10
  EXPECT_NEAR(sl::deltaAngle(0, 350), -10, 1e-4);
  EXPECT_NEAR(sl::lerpClamped(0.f, 10.f, 2.f), 10, 1e-6) << "factor clamped to 1";
}
