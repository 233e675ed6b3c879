// The small riding props: spinning, the flat shadow, impact sounds, the sound on press.
#include <gtest/gtest.h>

#include "core/TempAssets.hpp"
#include "platform/app/WorldPress.hpp"
#include "platform/audio/AudioLibrary.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "riding/PlaySoundOnCollision.hpp"
#include "riding/PlayerShadow.hpp"
#include "riding/TouchRotate.hpp"
#include "riding/wheelrotator.hpp"

namespace {
constexpr double kDt = 1.0 / 60.0;

// Gives each test its own assets folder and engine. A test builds its scene in code or passes JSON
// to load, then advances by a number of fixed frames, so results don't depend on how fast the
// machine runs.
class Props : public ::testing::Test {
 protected:
  // The engine takes its root from assets, so assets must stay declared before engine: members are
  // built in declaration order.
  Props() : engine(sl::EngineConfig{assets.root()}) {}
  bool load(const char* json) {
    assets.write("scenes/P.json", json);
    return engine.loadSceneNow("P");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  sltest::TempAssets assets;
  sl::Engine engine;
};
}  // namespace

// Each case turns a fresh object for 60 frames of 1/60 s, so the expected angle is speed * scale
// in degrees: 90 * 0.01 gives 0.9 for the paused case.
TEST_F(Props, WheelRotatorTurnsAtItsRateTimesScaledTime) {
  struct Case { const char* name; float speed; bool x, y, z; float scale; glm::vec3 expected; };
  const Case cases[] = {
      {"all flags off", 90, false, false, false, 1, {0, 0, 0}},
      {"speed zero", 0, false, false, true, 1, {0, 0, 0}},
      {"z at 90 per second", 90, false, false, true, 1, {0, 0, 90}},
      {"backwards", -90, false, false, true, 1, {0, 0, 270}},
      {"paused runs at a hundredth", 90, false, false, true, 0.01f, {0, 0, 0.9f}},
      {"about y", 45, false, true, false, 1, {0, 45, 0}},
  };
  for (const auto& c : cases) {
    auto& s = engine.newScene("t");
    auto& o = s.create("wheel");
    auto* w = o.add<wheelrotator>();
    w->speed = c.speed;
    w->x = c.x;
    w->y = c.y;
    w->z = c.z;
    // The time scale belongs to the engine, which all cases share, so each case sets it, even to
    // 1.
    engine.time().setTimeScale(c.scale);
    frames(60);  // one second: the first frame starts it and already turns it
    glm::vec3 e = o.eulerAngles();
    // deltaAngle compares angles around the circle, so -90 and 270 count as the same and the
    // backwards case passes with either reading.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sl::deltaAngle(c.expected[i], e[i]), 0, 0.05) << c.name << " axis " << i;
  }
}

// The parent is raised, turned and tilted, yet the shadow must sit 0.1 above terrainHeight (0.5 +
// 0.1 = 0.6) without tilt. Its heading about y is left unchecked.
TEST_F(Props, ShadowRestsFlatAtTheGroundUnderItsParent) {
  auto& s = engine.newScene("t");
  auto& bike = s.create("bike");
  bike.setPosition({4, 3, 0});
  bike.setEulerAngles({0, 30, 20});
  auto& shadow = s.create("shadow", &bike);
  shadow.setLocalPosition({0.5f, -1, 0});
  auto* ps = shadow.add<PlayerShadow>();
  ps->terrainHeight = 0.5f;
  // The shadow is a child of the bike, so placing it in the world also changes its local position.
  // Checking several frames in a row catches a result that feeds back into the next one.
  for (int i = 0; i < 5; ++i) {
    frames(1);
    EXPECT_NEAR(shadow.position().y, 0.6f, 1e-3) << "frame " << i << ": steady, no flicker between two heights";
    glm::vec3 e = shadow.eulerAngles();
    EXPECT_NEAR(sl::deltaAngle(0, e.x), 0, 1e-2);
    EXPECT_NEAR(sl::deltaAngle(0, e.z), 0, 1e-2) << "flat";
  }
}

TEST_F(Props, ShadowKeepsItsStartOffsetInTheParentsFrame) {
  auto& s = engine.newScene("t");
  auto& bike = s.create("bike");
  bike.setPosition({4, 3, 0});
  auto& shadow = s.create("shadow", &bike);
  shadow.setLocalPosition({1.0f, -1, 0.25f});
  auto* ps = shadow.add<PlayerShadow>();
  frames(1);
  // The first frame must record the local offset as it was set, before the height correction
  // changes the local y.
  EXPECT_EQ(ps->baseOffset, glm::vec3(1.0f, -1, 0.25f));
  struct Pose { const char* name; glm::vec3 euler; };
  const Pose poses[] = {{"pitched 30 degrees", {0, 0, 30}}, {"nose down and turned", {0, 90, -25}},
                        {"rolled", {20, 0, 0}}};
  for (auto& p : poses) {
    bike.setEulerAngles(p.euler);
    for (int i = 0; i < 3; ++i) {
      frames(1);
      // Local x and z must hold while local y takes up the whole correction. Pitched 30 degrees
      // with the bike at height 3, world y is 3 + 1.0 * 0.5 + 0.866 * y, so reaching 0.1 needs a
      // local y of about -3.93.
      EXPECT_NEAR(shadow.localPosition().x, 1.0f, 1e-4) << p.name;
      EXPECT_NEAR(shadow.localPosition().z, 0.25f, 1e-4) << p.name;
      EXPECT_NEAR(shadow.position().y, 0.1f, 1e-4) << p.name << " frame " << i << ": at the ground, steadily";
    }
  }
}

TEST_F(Props, ImpactSoundsPlayOnEveryNewContact) {
  installAudio(engine, true);
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 4]}], "position": [0, -0.5, 0]},
    {"name": "Crate", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
      {"type": "SoundPlayer"}, {"type": "PlaySoundOnCollision", "_AudioToPlay": ["impact"]}]},
    {"name": "Mute", "position": [3, 1, 0], "components": [
      {"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
      {"type": "SoundPlayer"}, {"type": "PlaySoundOnCollision"}]}]})"))
      << engine.lastError();
  auto* crate = engine.scene().find("Crate")->get<sl::SoundPlayer>();
  auto* mute = engine.scene().find("Mute")->get<sl::SoundPlayer>();
  bool played = false;
  // The crate's underside starts 0.75 m up, well within reach of the ground in one second. The
  // loop stops at the first frame with sound, so a short clip can't finish unnoticed.
  for (int i = 0; i < 60 && !played; ++i) {
    frames(1);
    played = crate->isPlaying();
  }
  EXPECT_TRUE(played) << "landing on the ground plays the impact";
  // Mute has the same box and starting height as the crate, so it has had the same fall by now.
  EXPECT_FALSE(mute->isPlaying()) << "an empty list plays nothing and does not fail";
}

TEST_F(Props, PressOnAnObjectPlaysItsSoundFromTheStart) {
  installAudio(engine, true);
  installWorldPress(engine);
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, 10], "rotation": [0, 180, 0], "components": [{"type": "Camera"}]},
    {"name": "Horn", "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
      {"type": "SoundPlayer", "clip": "crowd_groan"}, {"type": "TouchRotate", "audioData": "Horn"}]},
    {"name": "Aside", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})"))
      << engine.lastError();
  frames(1);
  auto* horn = engine.scene().find("Horn")->get<sl::SoundPlayer>();
  // The frame between down and up lets the engine see the touch while it is held; the frame after
  // the release lets it end before the next tap.
  auto tap = [&](glm::vec2 p) {
    engine.input().touchDown(1, p);
    frames(1);
    engine.input().touchUp(1);
    frames(1);
  };
  tap({100, 100});  // on nothing
  EXPECT_FALSE(horn->isPlaying());
  tap({640, 360});  // the middle of the screen: the box
  EXPECT_TRUE(horn->isPlaying());
  // Half a second of playback separates the two outcomes: after the second tap's two frames a
  // restarted sound is only about 0.03 s in, while one that kept running would be past the earlier
  // reading.
  frames(30);
  double later = horn->time();
  tap({640, 360});
  EXPECT_LT(horn->time(), later) << "a second press restarts the sound";
}
