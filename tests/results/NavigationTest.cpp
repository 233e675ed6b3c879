// The result buttons: page two, the next level, restart, home and the level lists, each
// with its timed wait before the scene changes.
#include <gtest/gtest.h>

#include "ResultsRig.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace {

// Both flags are static and the time scale belongs to the engine, so neither goes back by itself
// when a scene loads. The rig has already run one start, so the test sets them afterwards and
// loads Results a second time; the frame after the load lets the new start code run before the
// checks.
TEST(ResultStart, ClearsTheLevelListFlagsAndTheSlowMotion) {
  restest::ResultsRig rig;
  failcomplete::lvls_mode1 = true;
  failcomplete::lvls_mode2 = true;
  rig.engine.time().setTimeScale(0.3f);
  ASSERT_TRUE(rig.engine.loadSceneNow("Results"));
  rig.frame();
  EXPECT_FALSE(failcomplete::lvls_mode1);
  EXPECT_FALSE(failcomplete::lvls_mode2);
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 1.f);
}

// No frame runs between the first press and its checks, so the page turn has to happen inside the
// button call itself.
TEST(NextButton, TurnsToPageTwoAndStaysInTheScene) {
  restest::ResultsRig rig;
  BodyTrigger::mainfail = 2;
  rig.show("Results/CompletePanel");
  rig.frame();
  rig.press("Next");
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_FALSE(rig.shown("Results/CompletePanel"));
  EXPECT_TRUE(rig.shown("Results/CompletePanel2"));
  EXPECT_TRUE(rig.shown("Results/CoinBar"));
  rig.press("Next");
  // Five seconds is longer than the 3.5 s wait of Restart, so a scene change set off by the second
  // Next would show up here.
  rig.seconds(5);
  EXPECT_EQ(rig.sceneName(), "Results");
  EXPECT_TRUE(rig.shown("Results/CompletePanel2"));
}

// One press of NextLvl: the level before it, the level expected after the wait, and the scene that
// should then be loaded.
struct NextCase {
  const char* name;
  int from;
  int to;
  const char* scene;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NextCase; failures then print the case name instead of raw bytes.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, RunsOnThroughTheModesAndEndsInTheMenu) {
  const NextCase& c = GetParam();
  restest::ResultsRig rig;
  MenuManager2::LevelNo = c.from;
  rig.store().setFloat(keys::CheckPoint, 1.f);
  rig.press("NextLvl");
  rig.frames(3);  // 0.05 s: still waiting
  EXPECT_EQ(rig.sceneName(), "Results");
  EXPECT_EQ(MenuManager2::LevelNo, c.from);
  // Together with the first three frames this makes 8/60 s, about 0.13 s, by which time the wait
  // is over. The level number changes with the scene, not at the press.
  rig.frames(5);
  EXPECT_EQ(rig.sceneName(), c.scene);
  EXPECT_EQ(MenuManager2::LevelNo, c.to);
  EXPECT_FLOAT_EQ(rig.store().getFloat(keys::CheckPoint, -1.f), 0.f);
}

// The rows cover a step inside the first mode, the border 14 to 15, and the last level, 29, after
// which the number still goes up to 30 but the menu is loaded. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevel, ::testing::Values(
    NextCase{"From0", 0, 1, "GamePlay"},
    NextCase{"From14IntoMode2", 14, 15, "GamePlay"},
    NextCase{"From29ToTheMenu", 29, 30, "Main"}),
    [](const ::testing::TestParamInfo<NextCase>& i) { return std::string(i.param.name); });

TEST(RestartButton, ClearsTheRideAndReloadsTheLevelAfterItsWait) {
  restest::ResultsRig rig;
  MenuManager2::LevelNo = 6;
  BodyTrigger::mainfail = 3;
  rig.store().setFloat(keys::CheckPoint, 1.f);
  rig.engine.time().setTimeScale(0.3f);
  rig.show("Results/FailPanel");
  rig.show("Results/CoinBar");
  rig.frame();
  rig.press("Restart");
  // The press itself puts the scale back to 1, so the wait below is measured at full speed.
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 1.f);
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_FALSE(rig.shown("Results/TimeBar"));
  EXPECT_FLOAT_EQ(rig.store().getFloat(keys::CheckPoint, -1.f), 0.f);
  EXPECT_TRUE(rig.shown("Results/LoadingPanel"));
  EXPECT_FALSE(rig.shown("Results/FailPanel"));
  // The coin bar is checked after a frame, unlike the time bar and the panels, which are checked
  // straight after the press.
  rig.frame();
  EXPECT_FALSE(rig.shown("Results/CoinBar"));
  // One frame plus 198 makes about 3.32 s, still short of the wait; the 24 frames that follow
  // bring it to about 3.72 s.
  rig.seconds(3.3);
  EXPECT_EQ(rig.sceneName(), "Results") << "the wait is 3.5 s";
  rig.seconds(0.4);
  EXPECT_EQ(rig.sceneName(), "GamePlay");
  EXPECT_EQ(MenuManager2::LevelNo, 6);
}

TEST(HomeButton, KeepsTheSavedCheckpointAndLoadsTheMenu) {
  restest::ResultsRig rig;
  rig.store().setFloat(keys::CheckPoint, 1.f);
  BodyTrigger::mainfail = 3;
  rig.show("Results/FailPanel");
  rig.frame();
  rig.press("Home");
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_TRUE(rig.shown("Results/LoadingPanel"));
  EXPECT_FALSE(rig.shown("Results/FailPanel"));
  rig.seconds(3.7);
  EXPECT_EQ(rig.sceneName(), "Main");
  // Home leaves the saved checkpoint at 1, where Restart, Levels and NextLvl write 0.
  EXPECT_FLOAT_EQ(rig.store().getFloat(keys::CheckPoint, -1.f), 1.f);
  EXPECT_FALSE(failcomplete::lvls_mode1);
  EXPECT_FALSE(failcomplete::lvls_mode2);
}

TEST(LevelsButton, SetsTheFlagOfTheLevelsModeOnly) {
  struct Case { int level; bool mode1, mode2; };
  // Levels 14 and 15 sit on either side of the border between the modes; 0 and 29 are the two
  // ends.
  for (Case c : {Case{14, true, false}, Case{15, false, true}, Case{0, true, false}, Case{29, false, true}}) {
    restest::ResultsRig rig;
    MenuManager2::LevelNo = c.level;
    rig.store().setFloat(keys::CheckPoint, 1.f);
    rig.engine.time().setTimeScale(0.5f);
    rig.frame();
    rig.press("Levels");
    EXPECT_EQ(failcomplete::lvls_mode1, c.mode1) << c.level;
    EXPECT_EQ(failcomplete::lvls_mode2, c.mode2) << c.level;
    EXPECT_FLOAT_EQ(rig.store().getFloat(keys::CheckPoint, -1.f), 0.f);
    EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 0.5f) << "Levels keeps the time scale";
    rig.seconds(3.6);  // 1.8 s of game time at half speed
    EXPECT_EQ(rig.sceneName(), "Results") << c.level;
    // The second stretch brings the game time to 3.6 s, which is past the wait.
    rig.seconds(3.6);
    EXPECT_EQ(rig.sceneName(), "Main") << c.level;
  }
}

TEST(ButtonNames, MustMatchExactly) {
  // The names differ from real ones by case, by a space or tab at an end, or are empty, so
  // trimming or ignoring case in the lookup would fail here.
  for (const char* name : {"next", "NEXT", "Next ", " Next", "NextLvl ", "restart", "Home\t", "levels", ""}) {
    restest::ResultsRig rig;
    // A fail count and a checkpoint that are not zero are set first, so a handler that ran by
    // mistake would leave a trace in them.
    BodyTrigger::mainfail = 2;
    rig.store().setFloat(keys::CheckPoint, 1.f);
    rig.show("Results/CompletePanel");
    rig.frame();
    rig.press(name);
    rig.seconds(4);
    EXPECT_EQ(rig.sceneName(), "Results") << '"' << name << '"';
    EXPECT_EQ(BodyTrigger::mainfail, 2) << '"' << name << '"';
    EXPECT_TRUE(rig.shown("Results/CompletePanel")) << '"' << name << '"';
    EXPECT_FALSE(rig.shown("Results/LoadingPanel")) << '"' << name << '"';
    EXPECT_FLOAT_EQ(rig.store().getFloat(keys::CheckPoint, -1.f), 1.f) << '"' << name << '"';
  }
}

// The wait belongs to failcomplete on the Results root, which stays active here; just page two
// below it is hidden.
TEST(TimedSequences, KeepRunningWhileThePanelsAreHidden) {
  restest::ResultsRig rig;
  rig.show("Results/CompletePanel2");
  rig.frame();
  rig.press("Restart");
  rig.show("Results/CompletePanel2", false);  // hiding the result panels does not stop the wait
  rig.seconds(3.7);
  EXPECT_EQ(rig.sceneName(), "GamePlay");
}

}  // namespace
