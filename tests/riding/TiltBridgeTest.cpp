// Tilt mode on the test track: the controller clears its flags every frame, and the control
// bridge, which comes first in the scene file, still gets its buttons and keys to the bike
// because it runs after the controller.
#include <gtest/gtest.h>

#include "RideFeel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "riding/MenuManager.hpp"
#include "riding/SmoothFollow.hpp"

namespace {
// Starts the RideTest scene and switches the bike to forMobile before the test runs any frame of
// its own. The flag is set only if the ride started, so a failed start is reported by the test's
// ASSERT_TRUE(r.ok()) instead of reaching for a bike first.
struct TiltRide : feel::Ride {
  explicit TiltRide(const feel::ScratchAssets& a) : feel::Ride(a, "RideTest") {
    if (ok()) bike().forMobile = true;
  }
  // Found by type on each call. The throttle test asserts that the result is not null before it
  // presses anything.
  sl::UiSystem* ui() { return engine().scene().findSystem<sl::UiSystem>(); }
};
}  // namespace

TEST(TiltBridge, TheBridgeComesFirstInTheFileAndRunsAfterTheBike) {
  feel::ScratchAssets a;
  TiltRide r(a);
  ASSERT_TRUE(r.ok()) << r.error();
  auto& roots = r.engine().scene().roots();
  // Gives a position in the root list, so two objects can be compared with <. A name that is not
  // there gives roots.end().
  auto at = [&](const char* name) {
    return std::find_if(roots.begin(), roots.end(), [&](sl::Object* o) { return o->name() == name; });
  };
  ASSERT_LT(at("GameManager"), at("Bike1")) << "the file order alone would run the bridge first";
  EXPECT_GT(sl::Registry::find("MenuManager")->order, sl::Registry::find("BikeController")->order);
}

TEST(TiltBridge, AHeldOnScreenThrottleDrivesTheBike) {
  feel::ScratchAssets a;
  TiltRide r(a);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_NE(r.ui(), nullptr);
  r.run(1.0);  // settle on the track
  // Taken after the settling second, so movement from the landing does not count towards the 4
  // units.
  float x0 = r.x();
  r.ui()->pressObject("Accelerate");
  r.run(2.0);
  EXPECT_TRUE(BikeController::accelerate) << "still set after the controller cleared it this frame";
  EXPECT_GT(r.x() - x0, 4.f) << "two seconds of a held throttle move the bike";
  r.ui()->releaseObject("Accelerate");
  r.step();
  r.step();
  EXPECT_FALSE(BikeController::accelerate) << "letting go ends the drive";
}

TEST(TiltBridge, KeysReachTheBikeAndTheTiltStillLeans) {
  feel::ScratchAssets a;
  TiltRide r(a);
  ASSERT_TRUE(r.ok()) << r.error();
  r.run(1.0);
  float x0 = r.x();
  r.hold(sl::Key::Up);
  r.run(2.0);
  EXPECT_GT(r.x() - x0, 4.f) << "the held up key drives in tilt mode too";
  EXPECT_TRUE(BikeController::accelerate);
  // The key must be up before the lean part, because accelerate is expected to be false at the
  // end.
  r.release(sl::Key::Up);
  // The tilt leans while a button leans the other way: both flags, and the controller's own
  // reading is kept.
  r.bike().usingAccelerometer = true;
  r.engine().input().setAcceleration({0.3f, 0, 0});
  // The button asks for the opposite lean to the tilt. Both flags can only be true if the bridge
  // adds its own flag without wiping the one the controller set.
  r.ui()->pressObject("LeanForward");
  r.step();
  r.step();
  EXPECT_FALSE(BikeController::accelerate);
  EXPECT_TRUE(BikeController::left) << "tilted back";
  EXPECT_TRUE(BikeController::right) << "the held lean-forward button";
  EXPECT_TRUE(BikeController::leftORright);
}

TEST(RideTestTrack, AfterACrashRRidesAgain) {
  feel::ScratchAssets a;
  feel::Ride r(a, "RideTest");
  ASSERT_TRUE(r.ok()) << r.error();
  auto hint = [&] { return r.engine().scene().findPath("Canvas/RestartHint"); };
  ASSERT_NE(hint(), nullptr);
  EXPECT_FALSE(hint()->activeSelf()) << "no notice while riding";
  BikeController::crash = true;
  r.step();
  r.step();
  ASSERT_TRUE(BikeController::crashed);
  EXPECT_TRUE(hint()->activeSelf()) << "the crash shows the way out";
  // The key is down for exactly one frame. The reloaded scene has the same name, so the cleared
  // crash flags, the time scale and the hidden hint are what prove that the ride restarted.
  r.engine().input().keyDown(sl::Key::R);
  r.step();
  r.engine().input().keyUp(sl::Key::R);
  r.step();
  EXPECT_EQ(r.engine().scene().name(), "RideTest");
  EXPECT_FALSE(BikeController::crashed);
  EXPECT_TRUE(BikeController::isControllable);
  EXPECT_FLOAT_EQ(r.engine().time().timeScale(), 1.f);
  EXPECT_FALSE(hint()->activeSelf());
}

TEST(RideTestTrack, TheCrashCameraStaysOnThePlayersSide) {
  feel::ScratchAssets a;
  feel::Ride r(a, "RideTest");
  ASSERT_TRUE(r.ok()) << r.error();
  r.hold(sl::Key::Up);
  r.run(2.0);
  BikeController::crash = true;  // thrown off at speed
  r.step();
  auto* follow = r.engine().scene().findFirst<SmoothFollow>();
  ASSERT_NE(follow, nullptr);
  sl::Object* hand = sl::live(follow->target);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->name().find("Forearm"), std::string::npos) << "the rider's arm, not the bike";
  // Checked on every frame rather than once at the end, so even a brief swing to the other side
  // fails and names its frame.
  for (int i = 0; i < 360; ++i) {
    r.step();
    ASSERT_GT(follow->object().position().z - hand->position().z, 5.f) << "frame " << i;
  }
}
