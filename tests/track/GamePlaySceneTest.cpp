// The game's own riding scene: every level sets up with its end point, a fail on the real
// track reloads at the checkpoint, and Escape opens the pause panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "menus/MenuManager2.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "track/BodyTrigger.hpp"
#include "track/LaunchLevel.hpp"
#include "track/TrackRules.hpp"

#ifndef SL_SOURCE_ASSETS
// This fallback applies when the build defines no path. It is relative, so it resolves against the
// directory the test runs in.
#define SL_SOURCE_ASSETS "assets"
#endif

namespace {

constexpr double kDt = 1.0 / 60.0;

// A non-empty SL_ASSETS in the environment wins over the path built in; a variable that is set but
// empty is passed over.
std::filesystem::path gameAssets() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

// The engine member is built before the constructor body runs. The body then clears the statics
// left by an earlier game before launchAtLevel writes this level's choice, and load() must come
// after that. The destructor clears the statics again for the next test.
struct Game {
  sl::Engine engine{sl::EngineConfig{gameAssets()}};
  explicit Game(int level) {
    runstate::reset();
    sl::phys::layers::reset();
    track::launchAtLevel(engine, level);
  }
  ~Game() { runstate::reset(); }
  void load() {
    // A throw ends the test from inside this helper, whereas a gtest ASSERT would just return from
    // load(). The frame after it lets the scene's first update run.
    if (!engine.loadSceneNow("GamePlay")) throw std::runtime_error(engine.lastError());
    engine.frame(kDt);
  }
  sl::Object* at(const char* p) { return engine.scene().findPath(p); }
  bool active(const char* p) { return at(p) && at(p)->activeInHierarchy(); }
};

// Searches depth first, the starting object included, and returns the first match or null.
sl::Object* findUnder(sl::Object& o, const std::string& name) {
  if (o.name() == name) return &o;
  for (auto* c : o.children())
    if (auto* f = findUnder(*c, name)) return f;
  return nullptr;
}

}  // namespace

TEST(GamePlayScene, EveryLevelSetsUpWithItsEndPointAtItsMarker) {
  const char* objects[] = {"EndPoints/EndPoint1", "EndPoints/EndPoint", "EndPoints/EndPoint2"};  // groups A, B, C
  for (int level = 0; level < 30; ++level) {
    Game g(level);
    g.load();
    const auto group = track::endPointGroup(level, MenuManager2::Mode_1, MenuManager2::Mode_2);
    ASSERT_NE(group, track::EndGroup::None) << "level " << level << " has no finish";
    // The index counts on the groups following None in the order A, B, C, so A gives 0 and
    // EndPoint1. None would give -1, which is why it is ruled out above.
    const int gi = int(group) - 1;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.active(objects[i]), i == gi) << "level " << level << " " << objects[i];
    char path[32];
    // Level names are padded to two digits: level 7 is Levels/Level07.
    std::snprintf(path, sizeof path, "Levels/Level%02d", level);
    ASSERT_TRUE(g.active(path)) << path;
    sl::Object* marker = findUnder(*g.at(path), track::endPointMarker(group));
    ASSERT_NE(marker, nullptr) << path << " has no " << track::endPointMarker(group);
    EXPECT_LT(glm::distance(g.at(objects[gi])->position(), marker->position()), 1e-3f) << path;
    EXPECT_EQ(g.active("Forest"), level <= 14);
    EXPECT_EQ(g.active("Sky"), level >= 15);
  }
}

TEST(GamePlayScene, AFailOnTheTrackReloadsAtTheCheckpoint) {
  Game g(0);
  g.load();
  g.engine.input().keyDown(sl::Key::Up);  // full throttle until the rider comes off
  // The ride is capped at 60 * 90 = 5400 frames, 90 simulated seconds, so a rider who stays on
  // fails the assertion below rather than looping forever.
  int frames = 0;
  while (BodyTrigger::mainfail == 0 && frames++ < 60 * 90) g.engine.frame(kDt);
  ASSERT_EQ(BodyTrigger::mainfail, 1) << "the throttle-only ride never failed";
  // The saved position is read before the next two frames, in which the reload happens and the
  // bike is placed.
  const float cpx = g.engine.store().getFloat("CheckPointX", -1);
  ASSERT_FLOAT_EQ(g.engine.store().getFloat("CheckPoint"), 1.0f) << "no checkpoint before the fail";
  g.engine.frame(kDt);
  g.engine.frame(kDt);
  EXPECT_NEAR(g.at("Bike1")->position().x, cpx, 0.01f);
  EXPECT_FALSE(BodyTrigger::finish);
  EXPECT_TRUE(g.active("EndPoints/EndPoint2"));
}

// Each press is a key down, a frame, a key up and a frame, so the second Escape counts as a new
// press and toggles back.
TEST(GamePlayScene, EscapeOpensThePausePanelAndResumes) {
  Game g(15);
  g.load();
  g.engine.frame(kDt);
  g.engine.input().keyDown(sl::Key::Escape);
  g.engine.frame(kDt);
  g.engine.input().keyUp(sl::Key::Escape);
  g.engine.frame(kDt);
  EXPECT_TRUE(g.active("Results/PausePanel"));
  EXPECT_FALSE(g.active("HUD/ControlButtons"));
  EXPECT_FLOAT_EQ(g.engine.time().timeScale(), 0.01f);
  g.engine.input().keyDown(sl::Key::Escape);
  g.engine.frame(kDt);
  g.engine.input().keyUp(sl::Key::Escape);
  g.engine.frame(kDt);
  EXPECT_FALSE(g.active("Results/PausePanel"));
  EXPECT_TRUE(g.active("HUD/ControlButtons"));
  EXPECT_FLOAT_EQ(g.engine.time().timeScale(), 1.0f);
}
