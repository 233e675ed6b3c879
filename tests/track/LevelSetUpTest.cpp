// The level set-up, the checkpoints, the in-level buttons, the keys, the timer and --level.
#include <gtest/gtest.h>

#include "TrackRig.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSystem.hpp"
#include "track/LaunchLevel.hpp"
#include "track/timer.hpp"

using sltest::TrackRig;

// One level from each mode: 3 shows the forest and 22 the sky, each with its own sky colour. The
// expected colours are bytes divided by 255, so 0x10 is about 0.063.
TEST(LevelSetUp, ModeEnvironmentSkyBikeAndLevel) {
  struct Case { int level; int bike; const char* env; const char* other; glm::vec3 skyTop; };
  const Case cases[] = {{3, 0, "Forest", "Sky", {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f}},
                        {22, 2, "Sky", "Forest", {0x40 / 255.f, 0x50 / 255.f, 0x60 / 255.f}}};
  for (const Case& c : cases) {
    TrackRig rig(c.level, c.bike);
    rig.load();
    EXPECT_TRUE(rig.active(c.env)) << c.level;
    EXPECT_FALSE(rig.active(c.other)) << c.level;
    glm::vec3 top = rig.engine.scene().system<sl::RenderSystem>().environment().sky.top;
    EXPECT_NEAR(top.r, c.skyTop.r, 1e-3) << c.level;
    EXPECT_NEAR(top.b, c.skyTop.b, 1e-3) << c.level;
    // Bike objects are numbered from 1 but the bike index from 0, so index 2 must show Bike3 and
    // hide the other three.
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(rig.active("Bike" + std::to_string(b + 1)), b == c.bike) << "level " << c.level << " bike " << b;
    // Level objects are numbered from 0 like the level itself, and exactly one of the thirty may
    // be active.
    for (int l = 0; l < 30; ++l) {
      char n[24];
      std::snprintf(n, sizeof n, "Levels/Level%02d", l);
      EXPECT_EQ(rig.active(n), l == c.level) << n;
    }
  }
}

TEST(LevelSetUp, PaintNumberRepaintsOnlyItsModelsMaterial) {
  TrackRig rig(0, 1);
  // The paint number is set after the rig is built and before load(), because the set-up applies
  // it. With the second bike chosen, 7 lands on the third colour of that model.
  bikestore::Bikeclr = 7;
  rig.load();
  auto colour = [&](int b) { return rig.at("Bike" + std::to_string(b) + "/body")->get<sl::MeshRenderer>()->color.value; };
  // Bike_2tex[2] is (80, 90, 200) in the rig.
  EXPECT_NEAR(colour(2).r, 80 / 255.f, 1e-3);
  EXPECT_NEAR(colour(2).g, 90 / 255.f, 1e-3);
  // The untouched paint is white, so any other colour on these three would mean the number had
  // been applied to the wrong model.
  for (int b : {1, 3, 4}) EXPECT_EQ(colour(b), glm::vec4(1)) << "Bike_" << b << " keeps its paint";
}

// The counterpart of the test above: without a paint number all four bodies stay white, the chosen
// bike's included.
TEST(LevelSetUp, NoPaintChosenChangesNoMaterial) {
  TrackRig rig(0, 0);
  rig.load();
  for (int b = 1; b <= 4; ++b)
    EXPECT_EQ(rig.at("Bike" + std::to_string(b) + "/body")->get<sl::MeshRenderer>()->color.value, glm::vec4(1));
}

// One row gives the level, the two mode flags as they stand before the load, and the end point
// expected. The marker number is handed to markerX to work out where that object must be.
struct EndCase {
  const char* name;
  int level;
  bool mode1, mode2;
  const char* endPoint;  // the object shown, or nullptr
  int marker;            // 1 Endpoint1, 2 Endpoint, 3 EndPoint
};
class EndPointPlacement : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndPointPlacement, ShowsTheGroupsObjectAtItsMarker) {
  const EndCase& c = GetParam();
  TrackRig rig(c.level, 0, c.mode1, c.mode2);
  rig.load();
  // Checking all three objects catches a second finish left active as well as a missing one. The
  // null check guards the string comparison.
  for (const char* e : {"End/EndPoint", "End/EndPoint1", "End/EndPoint2"})
    EXPECT_EQ(rig.active(e), c.endPoint && std::string(e) == c.endPoint) << e;
  if (c.endPoint) {
    EXPECT_FLOAT_EQ(rig.at(c.endPoint)->position().x, sltest::markerX(c.level, c.marker));
  }
}

// Entering a level counts as having chosen its mode: a level reached by "next level" or from
// the garage, with its mode's flag never set in this run, still gets its finish.
INSTANTIATE_TEST_SUITE_P(
    Levels, EndPointPlacement,
    ::testing::Values(EndCase{"level0_C", 0, true, false, "End/EndPoint2", 3},
                      EndCase{"level5_modeFlagClear_stillC", 5, false, false, "End/EndPoint2", 3},
                      EndCase{"level15_B", 15, false, true, "End/EndPoint", 2},
                      EndCase{"level15_fromLevel14_stillB", 15, true, false, "End/EndPoint", 2},
                      EndCase{"level19_modeFlagClear_stillA", 19, false, false, "End/EndPoint1", 1},
                      EndCase{"level21_A", 21, false, false, "End/EndPoint1", 1},
                      EndCase{"level24_B", 24, false, false, "End/EndPoint", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The rig starts with the first mode's flag alone, as after riding on from level 14. Loading level
// 15 must add the second flag and leave the first one set.
TEST(LevelSetUp, EnteringALevelSetsItsModeFlag) {
  TrackRig rig(15, 0, true, false);
  rig.load();
  EXPECT_TRUE(MenuManager2::Mode_2);
  EXPECT_TRUE(MenuManager2::Mode_1) << "flags are never cleared";
}

TEST(LevelSetUp, LevelOrBikeOutsideTheArraysFallsBackToLevelZeroAndBikeZero) {
  // The level and the bike are corrected separately: {2, 9} keeps level 2 and falls back to bike
  // 0, while {99, -1} loses both. The corrected values must also be written back to the statics,
  // since other code reads those.
  for (auto [level, bike] : {std::pair{30, 0}, std::pair{-4, 0}, std::pair{2, 9}, std::pair{99, -1}}) {
    TrackRig rig(level, bike);
    rig.load();
    const int want = (level >= 0 && level < 30) ? level : 0;
    char n[24];
    std::snprintf(n, sizeof n, "Levels/Level%02d", want);
    EXPECT_TRUE(rig.active(n)) << level << "/" << bike;
    EXPECT_EQ(MenuManager2::LevelNo, want);
    EXPECT_EQ(bikestore::bikeIndex, (bike >= 0 && bike < 4) ? bike : 0);
    EXPECT_TRUE(rig.active(rig.bikeName()));
    EXPECT_TRUE(rig.active("End/EndPoint2")) << "the fallback level still has its finish";
  }
}

// The touches go cp1, cp2, cp1, so riding back to an earlier checkpoint moves the save back too.
// The coin comes last to show that an object with another tag does not replace it.
TEST(Checkpoints, LastOneTouchedWinsAndIsSaved) {
  TrackRig rig;
  rig.load();
  auto* cc = rig.checkpoints();
  EXPECT_EQ(sl::live(CheckPointController::Instance), cc);
  // The checkpoint handler is called directly, which leaves the body trigger out of this test.
  cc->onTriggerEnter(*rig.at("Things/cp1")->get<sl::Collider>());
  cc->onTriggerEnter(*rig.at("Things/cp2")->get<sl::Collider>());
  cc->onTriggerEnter(*rig.at("Things/cp1")->get<sl::Collider>());
  cc->onTriggerEnter(*rig.at("Things/coin1")->get<sl::Collider>());  // other tags are ignored
  EXPECT_EQ(sl::live(cc->TempPos), rig.at("Things/cp1"));
  EXPECT_FLOAT_EQ(rig.store().getFloat("CheckPoint"), 1.0f);
  EXPECT_FLOAT_EQ(rig.store().getFloat("CheckPointX"), 30.0f);
  EXPECT_FLOAT_EQ(rig.store().getFloat("CheckPointY"), -50.0f);
}

TEST(Checkpoints, SavedCheckpointMovesTheBikesOnlyWhenExactlyOne) {
  // The position is stored in all three runs, so the flag alone decides. At 0.5 it counts as unset
  // and the bikes stay at their start, x = 2; at 1 all four move to 60, not just the chosen one.
  for (float flag : {0.0f, 0.5f, 1.0f}) {
    TrackRig rig;
    rig.store().setFloat("CheckPoint", flag);
    rig.store().setFloat("CheckPointX", 60);
    rig.store().setFloat("CheckPointY", 0.5f);
    rig.load();
    for (int b = 1; b <= 4; ++b)
      EXPECT_FLOAT_EQ(rig.at("Bike" + std::to_string(b))->position().x, flag == 1.0f ? 60.0f : 2.0f) << flag;
  }
}

// The mode flags start clear, so this also shows that the finish is placed again after a reload.
// The saved position outlives the scene in the store, whereas TempPos belongs to the scene and
// starts empty.
TEST(Checkpoints, AFailReloadsAtTheCheckpointWithItsEndPoint) {
  TrackRig rig(0, 0, false, false);
  rig.load();
  rig.checkpoints()->onTriggerEnter(*rig.at("Things/cp2")->get<sl::Collider>());
  rig.touch("Things/ground");
  rig.frames(2);
  EXPECT_FLOAT_EQ(rig.at("Bike1")->position().x, 60.0f);
  EXPECT_TRUE(rig.active("End/EndPoint2"));
  EXPECT_EQ(sl::live(rig.checkpoints()->TempPos), nullptr) << "the new scene has touched none yet";
}

// The price is taken without a floor: 40 - 100 = -60, and the static, the store and the label must
// agree on it. The fails are cleared as well, so the reloaded HUD starts at 0/3.
TEST(Buttons, PaidContinueTakesAHundredAndReloadsAtTheCheckpoint) {
  TrackRig rig;
  rig.store().setInt("TotalScore", 40);
  BodyTrigger::mainfail = 2;
  rig.load();
  rig.checkpoints()->onTriggerEnter(*rig.at("Things/cp2")->get<sl::Collider>());
  rig.touch("Things/ground");  // the third fail
  ASSERT_TRUE(rig.active("Panels/Fail"));
  sl::Object* before = rig.at("GameManager");
  rig.game()->ButtonFunction("Checkpoint");
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_EQ(BodyTrigger::prefabScorer, -60);
  EXPECT_EQ(rig.store().getInt("TotalScore"), -60);
  EXPECT_EQ(rig.text("Panels/Coins"), "-60");
  rig.frames(2);
  EXPECT_NE(rig.at("GameManager"), before);
  EXPECT_FLOAT_EQ(rig.at("Bike1")->position().x, 60.0f);
  EXPECT_EQ(rig.text("HUD/Fails"), "0/3");
}

// What permits a paid continue is a checkpoint touched in the loaded scene, not the flag in the
// store. Without one the fails are still cleared, but nothing is charged or reloaded, and Ok
// closes the notice while leaving the fail panel open.
TEST(Buttons, ContinueWithoutACheckpointShowsTheNoticeOverTheFailPanel) {
  TrackRig rig;
  rig.store().setInt("TotalScore", 40);
  rig.store().setFloat("CheckPoint", 1.0f);  // saved by an earlier attempt: it does not count here
  BodyTrigger::mainfail = 2;
  rig.load();
  rig.touch("Things/ground");
  sl::Object* before = rig.at("GameManager");
  rig.game()->ButtonFunction("Checkpoint");
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_TRUE(rig.active("Panels/Fail")) << "the notice sits over the fail panel, which is not shown anew";
  EXPECT_TRUE(rig.active("Panels/CheckText"));
  EXPECT_TRUE(rig.active("Panels/CheckOk"));
  EXPECT_EQ(rig.store().getInt("TotalScore"), 40) << "nothing charged";
  rig.game()->ButtonFunction("Ok");
  EXPECT_TRUE(rig.active("Panels/Fail"));
  EXPECT_FALSE(rig.active("Panels/CheckText"));
  EXPECT_FALSE(rig.active("Panels/CheckOk"));
  rig.frames(2);
  EXPECT_EQ(rig.at("GameManager"), before) << "nothing reloaded";
}

TEST(Buttons, PauseRunsAtAHundredthAndResumeBringsTheControlsBack) {
  TrackRig rig;
  rig.load();
  // The coin bar is switched on first so that Resume hiding it can be seen.
  rig.at("HUD/CoinBar")->setActive(true);
  rig.game()->ButtonFunction("pause");
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 0.01f);
  EXPECT_FALSE(rig.active("HUD/Controls"));
  EXPECT_TRUE(rig.active("Panels/Pause"));
  // The reading is taken one frame after the pause, so the 60 frames that follow all run slowed:
  // one second of real time adds 0.01 s.
  const float t = timer::tmer;
  rig.frames(60);
  EXPECT_NEAR(timer::tmer - t, 0.01f, 1e-4) << "the timer runs at a hundredth of real time";
  rig.game()->ButtonFunction("Resume");
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(rig.active("HUD/Controls"));
  EXPECT_FALSE(rig.active("Panels/Pause"));
  EXPECT_FALSE(rig.active("HUD/CoinBar"));
  rig.game()->ButtonFunction("pause ");  // not a name: nothing happens
  EXPECT_FALSE(rig.active("Panels/Pause"));
}

// R is the full restart. Unlike the reload after a fail, it clears the fails and the saved
// checkpoint, so the bike is back at x = 2 instead of at a checkpoint.
TEST(Buttons, EscapePausesAndResumesAndRRestartsFromTheStart) {
  TrackRig rig;
  rig.store().setFloat("CheckPoint", 1.0f);
  BodyTrigger::mainfail = 1;
  rig.load();
  rig.engine.input().keyDown(sl::Key::Escape);
  rig.frames(1);
  // The key is released between presses so that the next Escape is a new press and not the same
  // one still held.
  rig.engine.input().keyUp(sl::Key::Escape);
  rig.frames(1);
  EXPECT_TRUE(rig.active("Panels/Pause"));
  rig.engine.input().keyDown(sl::Key::Escape);
  rig.frames(1);
  rig.engine.input().keyUp(sl::Key::Escape);
  EXPECT_FALSE(rig.active("Panels/Pause"));
  EXPECT_TRUE(rig.active("HUD/Controls"));
  sl::Object* before = rig.at("GameManager");
  rig.engine.input().keyDown(sl::Key::R);
  rig.frames(1);
  rig.engine.input().keyUp(sl::Key::R);
  rig.frames(1);
  EXPECT_NE(rig.at("GameManager"), before);
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_FLOAT_EQ(rig.store().getFloat("CheckPoint", -1), 0.0f);
  EXPECT_FLOAT_EQ(rig.at("Bike1")->position().x, 2.0f);
}

TEST(Buttons, HomeAndGarageLoadTheirScenes) {
  TrackRig rig;
  rig.load();
  // Leaving from the pause panel is the case that matters: the time scale is 0.01 then, and if
  // Home did not put it back to 1, the menu would run at a hundredth of its speed.
  rig.game()->ButtonFunction("pause");
  rig.game()->ButtonFunction("Home");
  rig.frames(1);
  EXPECT_EQ(rig.engine.scene().name(), "Main");
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 1.0f);
  TrackRig rig2;
  rig2.load();
  rig2.game()->garage();
  rig2.frames(1);
  EXPECT_EQ(rig2.engine.scene().name(), "Garage");
}

// OnRestart just loads the scene again: the fail count stays at 1 and the bike returns to x = 60.
// Clearing those two is the extra work that the R key does.
TEST(Buttons, BareRestartKeepsTheCheckpointAndTheFails) {
  TrackRig rig;
  rig.store().setFloat("CheckPoint", 1.0f);
  rig.store().setFloat("CheckPointX", 60);
  BodyTrigger::mainfail = 1;
  rig.load();
  rig.at("GameManager")->get<LoadLevel>()->OnRestart();
  rig.frames(2);
  EXPECT_EQ(BodyTrigger::mainfail, 1);
  EXPECT_FLOAT_EQ(rig.at("Bike1")->position().x, 60.0f);
}

TEST(Timer, StartsAtOneAndShowsThreePointFiveAfterTwoAndAHalfSeconds) {
  TrackRig rig;
  // A leftover value shows that the start sets the timer to 1 and does not add to what an earlier
  // run left.
  timer::tmer = 77;
  rig.load();  // the first frame's update adds its own 1/60 s
  EXPECT_NEAR(timer::tmer, 1.0f + 1 / 60.f, 1e-5);
  // With the frame in load() this makes 150 frames, or 2.5 s, and the count began at 1, hence 3.5.
  rig.frames(149);  // 2.5 s in all
  EXPECT_NEAR(timer::tmer, 3.5f, 1e-3);
  EXPECT_EQ(rig.text("HUD/Timer"), "3.5");
  EXPECT_NEAR(rig.store().getFloat("TotalTime"), timer::tmer, 1e-6);
  rig.touch("Things/finish");  // the finish hides the display: the count stops
  rig.frames(30);
  EXPECT_NEAR(timer::tmer, 3.5f, 1e-3);
}

TEST(LaunchLevel, LeavesTheRunStateOfTheMenusChoice) {
  // The levels lie on both sides of the split between 14 and 15. Each pass resets the run state
  // first, since mode flags are not cleared by launching and would otherwise carry over from the
  // level before.
  for (int level : {3, 15, 29}) {
    runstate::reset();
    sl::Engine engine;
    // A checkpoint left in the store must be cleared by the launch, or the new level would begin
    // at the old position.
    engine.store().setFloat("CheckPoint", 1.0f);
    track::launchAtLevel(engine, level);
    EXPECT_EQ(MenuManager2::LevelNo, level);
    EXPECT_EQ(MenuManager2::Mode_1, level <= 14);
    EXPECT_EQ(MenuManager2::Mode_2, level >= 15);
    EXPECT_FLOAT_EQ(engine.store().getFloat("CheckPoint", -1), 0.0f);
  }
  // No rig is used here, so the test clears the statics itself.
  runstate::reset();
}
