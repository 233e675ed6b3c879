// Timed sequences and delayed calls count scaled game time.
#include <gtest/gtest.h>

#include "TestBehaviours.hpp"
#include "platform/core/Engine.hpp"

using namespace sltest;

namespace {
struct Case {
  const char* name;
  float timeScale;
  double frame;
  // This is 0.5 / (frame * timeScale), with Waiter's default wait of half a second.
  int framesToFinish;  // frames after the start frame until the sequence has resumed
};

class TimedSequence : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(TimedSequence, HalfSecondWaitFollowsTheTimeScale) {
  const Case& c = GetParam();
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto* w = scene.create("w").add<Waiter>();
  engine.time().setTimeScale(c.timeScale);
  engine.frame(c.frame);  // scale takes effect, start runs
  ASSERT_TRUE(w->startRoutine("WaitThenMark"));
  // Stops one frame short: at 60 frames a second, 29 frames make about 0.483 s, and the 30th
  // reaches 0.5 s.
  for (int i = 0; i < c.framesToFinish - 1; ++i) engine.frame(c.frame);
  EXPECT_EQ(w->done, 0) << "resumed a frame early";
  engine.frame(c.frame);
  EXPECT_EQ(w->done, 1);
  EXPECT_EQ(scene.runningRoutines(), 0u);
}

// The frame counts follow from the scaled step: 0.5 / (1/60) = 30, 0.5 / (0.02 * 0.01) = 2500 and
// 0.5 / (0.02 * 0.5) = 50.
INSTANTIATE_TEST_SUITE_P(Scales, TimedSequence,
                         ::testing::Values(Case{"normal_60fps", 1.f, 1.0 / 60, 30},
                                           Case{"paused_20ms", 0.01f, 0.02, 2500},
                                           Case{"slowmo_half", 0.5f, 0.02, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimedSequenceRules, HidingTheObjectEndsTheSequence) {
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto& o = scene.create("panel");
  auto* w = o.add<Waiter>();
  engine.frame(0.02);
  w->startRoutine("WaitThenMark");
  engine.frame(0.1);
  o.setActive(false);
  o.setActive(true);  // showing it again does not bring the sequence back
  // Twenty frames of 0.1 s are four times the wait, so a sequence that was merely paused would
  // have finished by now.
  for (int i = 0; i < 20; ++i) engine.frame(0.1);
  EXPECT_EQ(w->done, 0);
  EXPECT_EQ(scene.runningRoutines(), 0u);
  EXPECT_FALSE(w->startRoutine("NoSuchRoutine"));
  o.setActive(false);
  EXPECT_FALSE(w->startRoutine("WaitThenMark")) << "a hidden object starts no sequence";
}

// The second wait begins while the first is being resumed at the end of a frame. It has to hold
// until the next frame's end, otherwise done would jump from 0 to 2 in one frame.
TEST(TimedSequenceRules, EndOfFrameWaitsResumeOncePerFrame) {
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto* w = scene.create("w").add<Waiter>();
  engine.frame(0.02);
  w->startRoutine("EndOfFrameTwice");
  EXPECT_EQ(w->done, 0);
  engine.frame(0.02);
  EXPECT_EQ(w->done, 1);
  engine.frame(0.02);
  EXPECT_EQ(w->done, 2);
}

TEST(TimedSequenceRules, SequencesEndWithTheirScene) {
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto* w = scene.create("w").add<Waiter>();
  engine.frame(0.02);
  w->startRoutine("WaitThenMark");
  engine.newScene("other");  // the waiter and its sequence are gone; nothing may resume into freed memory
  // w dangles from here on, so the check goes through the engine's current scene. Sixty frames
  // make 1.2 s, well past the half second at which the sequence would have resumed.
  for (int i = 0; i < 60; ++i) engine.frame(0.02);
  EXPECT_EQ(engine.scene().runningRoutines(), 0u);
}

TEST(DelayedCall, RunsAfterScaledDelayOnce) {
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto* w = scene.create("w").add<Waiter>();
  engine.frame(0.02);
  ASSERT_TRUE(w->invoke("Mark", 2.0));
  EXPECT_FALSE(w->invoke("Nope", 1.0));
  // 2.0 s at 0.02 s a frame is 100 frames. After 99 of them 1.98 s have passed and the call is
  // still due.
  for (int i = 0; i < 99; ++i) engine.frame(0.02);
  EXPECT_EQ(w->calls, 0);
  engine.frame(0.02);
  EXPECT_EQ(w->calls, 1);
  // Another 4 s, twice the delay, would show a call that repeats.
  for (int i = 0; i < 200; ++i) engine.frame(0.02);
  EXPECT_EQ(w->calls, 1);
}

TEST(DelayedCall, DestroyedOwnerIsNeverCalled) {
  sl::Engine engine;
  auto& scene = engine.newScene("t");
  auto& o = scene.create("w");
  o.add<Waiter>()->invoke("Mark", 0.1);
  scene.destroy(o);
  // The 0.4 s played here run past the 0.1 s delay. There is no value left to check, as the owner
  // is gone: the test passes by getting through these frames.
  for (int i = 0; i < 20; ++i) engine.frame(0.02);  // would touch freed memory under ASan
  SUCCEED();
}
