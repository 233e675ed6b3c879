// The order of hooks within a frame and the enable/disable/destroy rules.
#include <gtest/gtest.h>

#include "TestBehaviours.hpp"
#include "platform/core/Engine.hpp"

using namespace sltest;
using Journal = std::vector<std::string>;

namespace {
constexpr double kFrame = 0.02;  // one physics step per frame

class HookOrder : public ::testing::Test {
 protected:
  // The journal is shared by the tests, so entries left by an earlier one would break the exact
  // comparisons.
  void SetUp() override { journal().clear(); }
  Recorder& addRecorder(sl::Object& o, const std::string& label) {
    auto* r = o.add<Recorder>();
    r->label = label;
    return *r;
  }
  sl::Engine engine;
};
}  // namespace

TEST_F(HookOrder, FirstFrameRunsAwakeEnableStartThenFrameHooks) {
  auto& scene = engine.newScene("t");
  auto& o = scene.create("a");
  addRecorder(o, "a");
  // Created into a live scene: awake and enable at once (the label is set after, so they show "r").
  EXPECT_EQ(journal(), (Journal{"r:awake", "r:enable"}));
  journal().clear();
  engine.frame(kFrame);
  EXPECT_EQ(journal(), (Journal{"a:start", "a:fixed", "a:update", "a:late"}));
  journal().clear();
  engine.frame(kFrame);
  EXPECT_EQ(journal(), (Journal{"a:fixed", "a:update", "a:late"})) << "start runs once";
}

TEST_F(HookOrder, HiddenObjectGetsNoFrameHooksAndShowingEnablesChildren) {
  auto& scene = engine.newScene("t");
  auto& parent = scene.create("p");
  auto& child = scene.create("c", &parent);
  addRecorder(parent, "p");
  addRecorder(child, "c");
  engine.frame(kFrame);
  journal().clear();

  parent.setActive(false);
  // Hiding takes effect at once, parent first, without waiting for a frame. The child's own switch
  // stays on, which is why showing the parent again brings it back.
  EXPECT_EQ(journal(), (Journal{"p:disable", "c:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  journal().clear();
  engine.frame(kFrame);
  EXPECT_TRUE(journal().empty()) << "hidden objects get no frame hooks";

  parent.setActive(true);
  EXPECT_EQ(journal(), (Journal{"p:enable", "c:enable"}));
  journal().clear();
  engine.frame(kFrame);
  // Each phase runs over all behaviours before the next begins, so the child's fixed hook comes
  // before the parent's update.
  EXPECT_EQ(journal(), (Journal{"p:fixed", "c:fixed", "p:update", "c:update", "p:late", "c:late"}));
}

TEST_F(HookOrder, StartWaitsForFirstEnablingAndAwakeRunsEvenWhenDisabled) {
  auto& scene = engine.newScene("t");
  auto& o = scene.create("a");
  o.setActive(false);
  // On a hidden object awake is held back, so the label is already set when it runs and the
  // journal shows "a:awake", not "r:awake".
  auto& r = addRecorder(o, "a");
  // Two switches are now off, the object and the behaviour. The test turns them on one at a time
  // to see which hooks each releases.
  r.setEnabled(false);
  engine.frame(kFrame);
  EXPECT_TRUE(journal().empty()) << "nothing runs on a hidden object";
  o.setActive(true);
  EXPECT_EQ(journal(), (Journal{"a:awake"})) << "awake runs on showing, even with the behaviour off";
  journal().clear();
  engine.frame(kFrame);
  EXPECT_TRUE(journal().empty());
  r.setEnabled(true);
  // Enable comes straight from setEnabled(true), while start waits for the next frame and runs
  // just before that frame's other hooks.
  engine.frame(kFrame);
  EXPECT_EQ(journal(), (Journal{"a:enable", "a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(HookOrder, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& scene = engine.newScene("t");
  auto& o = scene.create("victim");
  addRecorder(o, "v");
  engine.frame(kFrame);
  journal().clear();
  // A weak pointer watches the object without keeping it alive, so its expiry shows that the scene
  // let go of it.
  auto weak = o.weak_from_this();
  scene.destroy(o);
  EXPECT_EQ(sl::live(weak), &o) << "still there until the frame ends";
  EXPECT_EQ(scene.find("victim"), &o);
  engine.frame(kFrame);
  // The doomed object still gets its normal hooks in this frame; disable and destroy come only
  // after the late phase.
  EXPECT_EQ(journal(), (Journal{"v:fixed", "v:update", "v:late", "v:disable", "v:destroy"}));
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(scene.find("victim"), nullptr);
  EXPECT_EQ(sl::live(weak), nullptr);
}

TEST_F(HookOrder, PhysicsHooksFollowTheFixedStepNotTheFrameRate) {
  auto& scene = engine.newScene("t");
  addRecorder(scene.create("a"), "a");
  auto count = [] { return std::count(journal().begin(), journal().end(), "a:fixed"); };
  for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);  // 1 s of game time
  // One second of game time at 0.02 s per step gives 50 steps, although 60 frames were run.
  EXPECT_EQ(count(), 50);
  journal().clear();
  engine.time().setTimeScale(0.01f);
  for (int i = 0; i < 100; ++i) engine.frame(0.02);  // 100 frames of 20 ms at scale 0.01
  // 100 frames of 0.02 s at scale 0.01 add up to 0.02 s of game time, which is a single step.
  EXPECT_EQ(count(), 1);
}

TEST_F(HookOrder, FindByNameTagAndComponent) {
  auto& scene = engine.newScene("t");
  auto& a = scene.create("bike");
  a.setTag("Ground");
  auto& b = scene.create("hidden");
  b.setTag("Ground");
  b.setActive(false);
  auto* w = scene.create("w").add<Waiter>();
  EXPECT_EQ(scene.find("bike"), &a);
  EXPECT_EQ(scene.find("hidden"), nullptr) << "find only sees active objects";
  // The hidden object carries the same tag, so a search that ignored the active state would return
  // two.
  EXPECT_EQ(scene.findWithTag("Ground"), (std::vector<sl::Object*>{&a}));
  EXPECT_EQ(scene.findFirst<Waiter>(), w);
  w->setEnabled(false);
  // The object itself is still active here; switching off the behaviour alone is enough to hide it
  // from findFirst().
  EXPECT_EQ(scene.findFirst<Waiter>(), nullptr);
  EXPECT_EQ(a.tag(), "Ground");
  EXPECT_EQ(scene.create("x").tag(), "Untagged");
}
