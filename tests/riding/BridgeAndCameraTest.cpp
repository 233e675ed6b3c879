// The control bridge's key mapping and slow-motion, and the camera rig's angle rules.
#include <gtest/gtest.h>

#include "RidingRig.hpp"
#include "core/TempAssets.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "riding/BikeController.hpp"
#include "riding/MenuManager.hpp"
#include "riding/RG_RotateAround.hpp"
#include "riding/SmoothFollow.hpp"
#include "state/RunState.hpp"

namespace {
// Tests the MenuManager component, which turns keys into the static flags of BikeController and
// runs the slow motion after a crash, and then the two camera components. The bridge tests change
// keys or the time scale between frames and read the flags or the scale after each one, so the
// exact frame of a change matters. The camera tests place a target and a camera, run frames and
// check angles and distances. The last one uses the full riding rig to follow the camera through a
// crash.
constexpr double kDt = 1.0 / 60.0;

// The run state outlives an engine, so it is reset on both sides of a test. The menu pointer is
// not owned here: the component belongs to the scene and is valid only as long as the engine.
struct Bridge {
  Bridge() {
    runstate::reset();
    menu = engine.newScene("t").create("GameManager").add<MenuManager>();
    // Lets the component's scene start run now; it resets the time scale and the flags and would
    // otherwise undo what a test sets up.
    engine.frame(kDt);
  }
  ~Bridge() { runstate::reset(); }
  sl::Engine engine;
  MenuManager* menu;
};
}  // namespace

TEST(ControlBridge, SceneStartResetsTimeScaleAndFlags) {
  runstate::reset();
  // Set after the reset, so that only the scene start can be what clears them.
  BikeController::accelerate = BikeController::left = BikeController::leftORright = true;
  sl::Engine engine;
  engine.time().setTimeScale(0.01f);
  engine.newScene("t").create("GameManager").add<MenuManager>();
  engine.frame(kDt);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_FALSE(BikeController::accelerate || BikeController::left || BikeController::leftORright);
}

TEST(ControlBridge, AReleaseWinsOverTheOtherKeyOfThePair) {
  Bridge b;
  auto& in = b.engine.input();
  in.keyDown(sl::Key::Up);
  in.keyDown(sl::Key::W);
  b.engine.frame(kDt);
  EXPECT_TRUE(BikeController::accelerate);
  in.keyUp(sl::Key::W);
  // Up is still down, yet the release of W runs the stop handler, and that has the last word for
  // this frame.
  b.engine.frame(kDt);
  EXPECT_FALSE(BikeController::accelerate) << "W released this frame: stop";
  b.engine.frame(kDt);
  EXPECT_TRUE(BikeController::accelerate) << "up is still held";
  // A tap within one frame runs only the stop handler.
  in.keyDown(sl::Key::S);
  in.keyUp(sl::Key::S);
  // Raised by hand: if the tap ran no handler at all, the flag would still be true after the
  // frame.
  BikeController::brake = true;
  b.engine.frame(kDt);
  EXPECT_FALSE(BikeController::brake);
  // Letting go of lean-forward while lean-back is held clears the lean flag for that frame.
  in.keyDown(sl::Key::A);
  in.keyDown(sl::Key::D);
  b.engine.frame(kDt);
  // Lean-back's start sets left and leftORright, then lean-forward's stop clears right and
  // leftORright. The order of the handlers therefore leaves left true without its shared flag for
  // one frame.
  in.keyUp(sl::Key::D);
  b.engine.frame(kDt);
  EXPECT_TRUE(BikeController::left);
  EXPECT_FALSE(BikeController::right);
  EXPECT_FALSE(BikeController::leftORright) << "lean-forward's stop runs after lean-back's start";
  b.engine.frame(kDt);
  EXPECT_TRUE(BikeController::leftORright) << "the held lean-back key sets it again next frame";
}

TEST(ControlBridge, SlowMotionFallsFrom0_8To0_3InAbout118Frames) {
  Bridge b;
  b.menu->Crashed();
  // Set to 0.8, then at once lowered by half this frame's delta.
  EXPECT_NEAR(b.engine.time().timeScale(), 0.8f - 0.5f / 60.f, 1e-5);
  int frames = 0;
  // The frame limit turns a slow motion that never gets down to 0.3 into a failed check instead of
  // an endless loop.
  while (b.engine.time().timeScale() > 0.3f && frames < 1000) {
    b.engine.frame(kDt);
    ++frames;
  }
  // The delta is itself scaled, so the fall slows down as it goes: a frame keeps 1 - 0.5/60 of the
  // scale, and getting from 0.8 to 0.3 takes about 117 frames. A fixed step of 0.5/60 would need
  // only 60.
  EXPECT_NEAR(frames, 118, 3);
  float last = b.engine.time().timeScale();
  b.engine.frame(kDt);
  EXPECT_FLOAT_EQ(b.engine.time().timeScale(), last) << "the sequence leaves the scale where it ended";
}

TEST(ControlBridge, APauseBelow0_3EndsTheSlowMotion) {
  Bridge b;
  b.menu->Crashed();
  b.engine.frame(kDt);
  // Stands for a pause that sets its own scale in the middle of the sequence, which must neither
  // raise nor lower it again.
  b.engine.time().setTimeScale(0.01f);
  for (int i = 0; i < 30; ++i) b.engine.frame(kDt);
  EXPECT_FLOAT_EQ(b.engine.time().timeScale(), 0.01f);
  // Shows that the sequence has ended and is not merely waiting for the scale to come back.
  EXPECT_EQ(b.engine.scene().runningRoutines(), 0u);
}

TEST(CameraRig, SmoothFollowTakesTheShortWayRound) {
  sl::Engine engine;
  auto& s = engine.newScene("t");
  auto& target = s.create("target");
  target.setEulerAngles({0, 350, 0});
  auto& cam = s.create("cam");
  auto* follow = cam.add<SmoothFollow>();
  follow->target = target.weak_from_this();
  engine.frame(kDt);
  float yaw = cam.eulerAngles().y;
  EXPECT_GT(yaw, 350.f) << "turned through 360, not up through 180";
  // From 0 to 350 the short way is 10 degrees back. A rate of 3 per second closes 10 * 3 / 60 =
  // 0.5 degrees in this frame, so the yaw reads about 359.5; the long way would give a small
  // positive angle.
  EXPECT_NEAR(yaw, 360.f - 10.f * 3.f * float(kDt), 0.3f);
  // The distance behind the target is exact every frame.
  glm::vec3 d = cam.position() - target.position();
  // Measured in the ground plane only, because the camera's height is not part of this distance.
  EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), follow->distance, 1e-3);
}

TEST(CameraRig, OrbitClampsItsStartPitch) {
  struct Case { const char* name; float startPitch, minLimit; float expected; };
  // Euler angles read back from 0 to 360, so a start pitch of -10 arrives as 350 and is cut to the
  // upper limit of 80, not kept as a value inside -20 to 80.
  const Case cases[] = {{"tilted up 10 reads 350 and clamps high", -10, -20, 80},
                        {"below the lower limit", 5, 10, 10},
                        {"inside the limits", 30, -20, 30}};
  for (auto& c : cases) {
    sl::Engine engine;
    auto& s = engine.newScene("t");
    auto& t = s.create("t");
    auto& cam = s.create("cam");
    cam.setEulerAngles({c.startPitch, 0, 0});
    auto* orbit = cam.add<RG_RotateAround>();
    // Set before the first frame, because that is when the start pitch is taken and clamped.
    orbit->yMinLimit = c.minLimit;
    orbit->target = t.weak_from_this();
    engine.frame(kDt);
    EXPECT_NEAR(orbit->orbitPitch(), c.expected, 1e-3) << c.name;
  }
}

TEST(CameraRig, TheCrashCameraStaysOnThePlayersSide) {
  sltest::RidingRig rig;
  auto* follow = rig.engine.scene().find("Main Camera")->get<SmoothFollow>();
  sl::Object& cam = follow->object();
  // The riding camera point faces -z, so the camera stands at +z looking at the track.
  auto& point = rig.engine.scene().create("CameraPoint", rig.obj("Bike/body"));
  point.setLocalEulerAngles({0, 180, 0});
  follow->target = point.weak_from_this();
  // Two seconds for the camera to settle behind the point, so the check below starts from the
  // player's side.
  rig.frames(120);
  ASSERT_GT(cam.position().z - point.position().z, 8.f);
  BikeController::crash = true;
  sl::Object* hand = rig.obj("Bike/hand");
  for (int i = 0; i < 240; ++i) {
    // The freed rider tumbles: his hand ends up facing every way.
    hand->setRotation(sl::quatFromEuler({0, float(i * 7 % 360), 40}));
    rig.frames(1);
    ASSERT_EQ(sl::live(follow->target), hand);
    ASSERT_GT(cam.position().z - hand->position().z, 8.f) << "frame " << i << ": still on the player's side";
  }
}
