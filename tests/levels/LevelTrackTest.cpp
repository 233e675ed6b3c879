// The track builder in a small scene: nothing is built while the level's object is
// inactive; on its first activation the level's children appear with the names and tags the
// body trigger, the checkpoint controller and the level set-up rely on; absent and broken
// files give a practice strip and a logged reason, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/TempAssets.hpp"
#include "levels/RideBot.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Colliders.hpp"
#include "track/LevelCheck.hpp"
#include "menus/MenuManager2.hpp"
#include "track/LevelTrack.hpp"

namespace {

// Holds a private asset folder and an engine that reads from it. Build it, write any extra level
// file, then call load(). Only after that do level(), track() and find() have the scene to look
// in. Files can still be added after construction because the scene is read in load(), not when
// the engine is made.
class Track {
 public:
  /// A scene with one inactive level object (file `file`) and the shared props.
  explicit Track(const std::string& file, bool activate = true) : engine_(sl::EngineConfig{assets_.root()}) {
    std::filesystem::create_directories(assets_.root() / "levels");
    // Only these three shipped levels are copied. Other numbers, such as 7 and 9, stay free for
    // tests to write their own file or to leave it absent.
    for (const char* n : {"level00.json", "level15.json", "level21.json"})
      std::filesystem::copy_file(ridebot::sourceAssets() / "levels" / n, assets_.root() / "levels" / n);
    write("T", file);
    activate_ = activate;
  }
  void write(const std::string& scene, const std::string& file) {
    // The raw string is cut in two to splice the level file's name in. The Levels parent sits at y
    // = 10 so that mixing up local and world positions shows in the results, and both the level
    // and the props start inactive.
    assets_.write("scenes/" + scene + ".json", R"({"objects": [
      {"name": "Props", "children": [{"name": "barrel1", "active": false}, {"name": "barrel2", "active": false},
        {"name": "barrel3", "active": false}, {"name": "barrel4", "active": false}, {"name": "fire", "active": false}]},
      {"name": "Levels", "position": [0, 10, 0], "children": [
        {"name": "Level", "active": false, "components": [{"type": "LevelTrack", "file": ")" + file + R"("}]}]}]})");
  }
  void levelFile(const std::string& name, const std::string& text) { assets_.write("levels/" + name, text); }
  // Runs one frame with the level still hidden before it is activated, so that the build is set
  // off by the activation and not by the scene load. Returns false if the scene cannot be loaded,
  // and then nothing else here may be used.
  bool load() {
    if (!engine_.loadSceneNow("T")) return false;
    engine_.frame(1.0 / 60);
    if (activate_) level()->setActive(true);
    return true;
  }
  sl::Object* level() { return engine_.scene().findPath("Levels/Level"); }
  LevelTrack* track() { return level()->get<LevelTrack>(); }
  sl::Object* find(const char* path) { return engine_.scene().findPath(path); }
  sl::Engine& engine() { return engine_; }

 private:
  // Declared before engine_ because members are built in this order and engine_ takes its root
  // folder from it. It is also destroyed after the engine, so the folder outlives its user.
  sltest::TempAssets assets_;
  sl::Engine engine_;
  bool activate_ = true;
};

// Counts the object itself as well as its descendants, and does not look at whether they are
// active, so hidden ones count too.
int countTagged(const sl::Object& o, const std::string& tag) {
  int n = o.tag() == tag;
  for (auto* c : o.children()) n += countTagged(*c, tag);
  return n;
}

// Depth-first search that tests an object before its children and takes the children in order.
// Gives null when nothing carries the tag.
const sl::Object* firstTagged(const sl::Object& o, const std::string& tag) {
  if (o.tag() == tag) return &o;
  for (auto* c : o.children())
    if (auto* f = firstTagged(*c, tag)) return f;
  return nullptr;
}

TEST(LevelTrack, BuildsNothingUntilItsObjectIsShown) {
  Track t("levels/level15.json", false);
  ASSERT_TRUE(t.load());
  EXPECT_TRUE(t.level()->children().empty());
  EXPECT_EQ(t.track()->outcome, LevelTrack::Outcome::NotBuilt);
  t.level()->setActive(true);
  // The build happens inside setActive: no frame is run between the call and this check.
  EXPECT_EQ(t.track()->outcome, LevelTrack::Outcome::Built);
  EXPECT_FALSE(t.level()->children().empty());
  // Shown again after hiding: built once only.
  size_t objects = t.engine().scene().objectCount();
  t.level()->setActive(false);
  t.level()->setActive(true);
  // The outcome would read Built after a second build too, so the object count is what shows that
  // nothing was added twice.
  EXPECT_EQ(t.engine().scene().objectCount(), objects);
}

struct Shipped {
  const char* name;
  int level;
  const char* marker;
};

class ShippedLevel : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLevel, HasWhatThePlayRulesNeed) {
  const Shipped& c = GetParam();
  char file[32];
  // The number is padded to two digits to match the file names: 0 gives "levels/level00.json".
  std::snprintf(file, sizeof file, "levels/level%02d.json", c.level);
  Track t(file);
  ASSERT_TRUE(t.load());
  ASSERT_EQ(t.track()->outcome, LevelTrack::Outcome::Built) << t.track()->message;
  EXPECT_TRUE(t.track()->problems.empty()) << t.track()->problems.front();
  sl::Scene& s = t.engine().scene();
  ASSERT_NE(s.find(c.marker), nullptr);
  EXPECT_EQ(s.find(c.marker)->name(), c.marker);  // exact case: "Endpoint" and "EndPoint" are two groups
  for (const char* other : {"Endpoint1", "Endpoint", "EndPoint"}) {
    // One side is made a std::string so that the texts are compared. Two char pointers would
    // compare addresses.
    if (std::string(other) != c.marker) {
      EXPECT_EQ(s.find(other), nullptr) << other;
    }
  }
  ASSERT_NE(s.find("finishpoint"), nullptr);
  EXPECT_EQ(s.find("finishpoint")->tag(), "Finish");
  EXPECT_NE(s.find("finishpoint")->get<sl::Collider>(), nullptr);
  EXPECT_TRUE(s.find("finishpoint")->get<sl::Collider>()->isTrigger);
  for (const char* g : {"CheckcoinsA", "CheckcoinsB", "CheckcoinsC"}) {
    sl::Object* grp = s.find(g);
    ASSERT_NE(grp, nullptr) << g;
    // Has to hold before the next line, whose result is used without a null check.
    ASSERT_EQ(countTagged(*grp, "Coin"), 1) << g;
    auto* coin = firstTagged(*grp, "Coin");
    ASSERT_NE(coin->get<sl::Collider>(), nullptr);
    EXPECT_TRUE(coin->get<sl::Collider>()->isTrigger);
  }
  auto checkpoints = s.findWithTag("checkpoint");
  ASSERT_FALSE(checkpoints.empty());
  for (auto* cp : checkpoints) {
    // Stops the test here if a flag is missing, since the next lines index both children.
    ASSERT_EQ(cp->children().size(), 2u);
    EXPECT_TRUE(cp->children()[0]->activeSelf());   // the flag before it is passed
    EXPECT_FALSE(cp->children()[1]->activeSelf());  // and after
    EXPECT_TRUE(cp->get<sl::Collider>()->isTrigger);
  }
  EXPECT_GE(countTagged(*t.level(), "trans"), 1);  // hurdles
  // The ground is untagged (a touch of the rider is a fail) and solid.
  sl::Object* ground = t.find("Levels/Level/Track/Ground0");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->tag(), "Untagged");
  EXPECT_FALSE(ground->get<sl::MeshCollider>()->isTrigger);
}

// One level from each end group, so each of the three marker names is seen once as the present one
// and twice as an absent one.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         ::testing::Values(Shipped{"Forest0GroupC", 0, "EndPoint"}, Shipped{"Sky15GroupB", 15, "Endpoint"},
                                           Shipped{"Sky21GroupA", 21, "Endpoint1"}),
                         [](const ::testing::TestParamInfo<Shipped>& i) { return std::string(i.param.name); });

TEST(LevelTrack, AnimatedPiecesWaitForTheRider) {
  Track t("levels/level15.json");
  ASSERT_TRUE(t.load());
  sl::Scene& s = t.engine().scene();
  // See-saw: the "anim" volume's first child carries the animation, off until the body trigger enables it.
  auto anims = s.findWithTag("anim");
  ASSERT_FALSE(anims.empty());
  auto* plank = anims[0]->children().at(0)->get<sl::Animation>();
  ASSERT_NE(plank, nullptr);
  EXPECT_FALSE(plank->enabled());
  auto stunts = s.findWithTag("carrystunt");
  ASSERT_FALSE(stunts.empty());
  ASSERT_NE(stunts[0]->children().at(0)->get<sl::Animation>(), nullptr);
  EXPECT_FALSE(stunts[0]->children()[0]->get<sl::Animation>()->enabled());
  // Falling bridge: the "DownAnim" volume's parent animates.
  auto down = s.findWithTag("DownAnim");
  ASSERT_FALSE(down.empty());
  // The animation sits on the parent, so the trigger volume moves down together with the bridge it
  // sets off.
  auto* fall = down[0]->parent()->get<sl::Animation>();
  ASSERT_NE(fall, nullptr);
  EXPECT_FALSE(fall->enabled());
  // Taken before the animation is enabled, as the level's own height of 10 makes an absolute limit
  // misleading.
  float y0 = down[0]->parent()->position().y;
  fall->setEnabled(true);
  // 180 frames of 1/60 s give the animation three seconds to drop the bridge by more than 20
  // units.
  for (int i = 0; i < 180; ++i) t.engine().frame(1.0 / 60);
  EXPECT_LT(down[0]->parent()->position().y, y0 - 20);  // it fell
}

TEST(LevelTrack, PlacesTheSharedPropsWhereTheFileSays) {
  Track t("levels/level07.json");
  // Each piece has two places: "x" is where its trigger stands and "at" is where the shared prop
  // goes. The barrel's "at" leaves out z while the fire's gives it, so both forms are covered.
  t.levelFile("level07.json", R"({"level": 7, "ground": [{"points": [[-40, 0], [300, 0]]}],
    "pieces": [{"type": "barrel", "x": 50, "n": 3, "at": [62, 1.5]}, {"type": "fire", "x": 80, "at": [90, 0.5, -2]}],
    "coins": [{"x": 40}, {"x": 100}, {"x": 150}], "checkpoints": [{"x": 120}], "finish": {"x": 250}})");
  ASSERT_TRUE(t.load());
  ASSERT_EQ(t.track()->outcome, LevelTrack::Outcome::Built) << t.track()->message;
  // The level object sits 10 m up: props follow the track, not the world origin.
  glm::vec3 b = t.find("Props/barrel3")->position();
  EXPECT_NEAR(b.x, 62, 1e-4);
  // The level's height of 10 plus the 1.5 from the file.
  EXPECT_NEAR(b.y, 11.5, 1e-4);
  // The file gives no z for the barrel, so this is the default. The fire below keeps its own -2.
  EXPECT_NEAR(b.z, -3.5, 1e-4);
  glm::vec3 f = t.find("Props/fire")->position();
  EXPECT_NEAR(f.x, 90, 1e-4);
  EXPECT_NEAR(f.z, -2, 1e-4);
  EXPECT_FALSE(t.find("Props/barrel3")->activeSelf());  // shown by the body trigger, not here
  // The tag ends in the barrel's number, n = 3, which ties the trigger to the prop barrel3.
  auto trig = t.engine().scene().findWithTag("anim3");
  ASSERT_EQ(trig.size(), 1u);
  // The trigger stays at the piece's x of 50, 12 units before the barrel at 62, so the rider meets
  // it first.
  EXPECT_NEAR(trig[0]->position().x, 50, 1e-4);
}

struct Fallback {
  const char* name;
  const char* fileText;  // nullptr: no file at all
  LevelTrack::Outcome outcome;
  const char* message;
};

class LevelFallback : public ::testing::TestWithParam<Fallback> {};

TEST_P(LevelFallback, BuildsAPracticeStripAndSaysWhy) {
  const Fallback& c = GetParam();
  Track t("levels/level09.json");
  // With a null text nothing is written, and as level 9 is not among the copied files, it is then
  // truly absent.
  if (c.fileText) t.levelFile("level09.json", c.fileText);
  // The counter is not reset between tests, so only its growth during this load says anything.
  int warnings = sl::log::warningCount();
  ASSERT_TRUE(t.load());
  EXPECT_EQ(t.track()->outcome, c.outcome);
  EXPECT_NE(t.track()->message.find(c.message), std::string::npos) << t.track()->message;
  EXPECT_GT(sl::log::warningCount(), warnings);  // logged
  // The practice strip must pass the same built-track checks as a real level, or play could start
  // on it and never reach a finish.
  EXPECT_TRUE(level::checkBuilt(*t.level(), 9).empty()) << level::checkBuilt(*t.level(), 9).front();
  EXPECT_NE(t.engine().scene().find("EndPoint"), nullptr);  // level 9 is group C
  for (int i = 0; i < 30; ++i) t.engine().frame(1.0 / 60);  // and the scene runs on
}

// An absent file gives Practice, while one that exists but cannot be used gives Refused, and an
// empty file belongs to the second kind. In the wrong-type case the path [1][1] means the second
// point's second number, the "x" in [9, "x"].
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFallback,
    ::testing::Values(
        Fallback{"Absent", nullptr, LevelTrack::Outcome::Practice, "levels/level09.json: not found"},
        Fallback{"BrokenJson", "{\"level\": 9, \"ground\": [", LevelTrack::Outcome::Refused, "levels/level09.json: broken JSON"},
        Fallback{"WrongType", R"({"level": 9, "ground": [{"points": [[0, 0], [9, "x"]]}], "finish": {"x": 5}})",
                 LevelTrack::Outcome::Refused, "levels/level09.json: ground[0].points[1][1]: expected a number"},
        Fallback{"Empty", "", LevelTrack::Outcome::Refused, "levels/level09.json: broken JSON"},
        Fallback{"Binary", "\x01\x02\xff\xfe", LevelTrack::Outcome::Refused, "levels/level09.json: broken JSON"}),
    [](const ::testing::TestParamInfo<Fallback>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The level test scene shows the track of MenuManager2.LevelNo; a number out of range shows level 0.
struct Pick {
  const char* name;
  int level;
  const char* shown;
};

class LevelPick : public ::testing::TestWithParam<Pick> {};

TEST_P(LevelPick, ShowsOneTrack) {
  const Pick& c = GetParam();
  // LevelNo is static and outlives each test, so the run state is reset before and after to keep
  // one case from leaking into the next.
  runstate::reset();
  // Set before the scene loads, since the level set-up reads it to choose the track to show.
  MenuManager2::LevelNo = c.level;
  sl::Engine engine(sl::EngineConfig{ridebot::sourceAssets()});
  ASSERT_TRUE(engine.loadSceneNow("LevelTest")) << engine.lastError();
  // The choice is made while the scene runs, so one frame is needed before looking at what is
  // shown.
  engine.frame(1.0 / 60);
  int shown = 0;
  // Adds one for each active child, so a result of 1 rules out both an empty scene and a second
  // track left on.
  for (auto* o : engine.scene().findPath("Levels")->children()) shown += o->activeSelf();
  EXPECT_EQ(shown, 1);
  ASSERT_NE(engine.scene().findPath(std::string("Levels/") + c.shown), nullptr);
  EXPECT_TRUE(engine.scene().findPath(std::string("Levels/") + c.shown)->activeSelf());
  // The finish point is made by the track builder, so finding it shows that the chosen level was
  // built and not just switched on.
  EXPECT_NE(engine.scene().find("finishpoint"), nullptr);
  runstate::reset();
}

// The last two cases lie above and below the valid range of 0 to 29, and both fall back to
// Level00.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPick,
                         ::testing::Values(Pick{"Level21", 21, "Level21"}, Pick{"Level0", 0, "Level00"},
                                           Pick{"OutOfRange", 42, "Level00"}, Pick{"Negative", -3, "Level00"}),
                         [](const ::testing::TestParamInfo<Pick>& i) { return std::string(i.param.name); });

}  // namespace
