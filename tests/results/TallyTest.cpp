// The level-complete tally: the task line, the two stars and the ticks, judged once.
#include <gtest/gtest.h>

#include "ResultsRig.hpp"
#include "riding/BikeController.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"
#include "track/timer.hpp"

namespace {

// The tests walk these two lists to check that nothing else is lit or shown, so a new tick or line
// has to be added here to be covered.
const char* kTicks[] = {"allcoinschk", "lvltimechk", "backflipchk", "noCrashchk", "Mode2_chk", "lvl16_25_26_29chk", "lvltime5chk"};
const char* kLines[] = {"timetxt", "backfliptext", "levl5text", "noCrashtxt", "Mode2_txt", "lvl16_25_26_29txt"};
const std::string P = "Results/CompletePanel/";

// The cases fill this by position, so the order of the fields matters. The defaults describe a
// ride that earns both stars: level 0 asks for no crash, and three coins are saved.
struct Ride {
  int level = 0;
  int fails = 0;
  float time = 30.f;
  int flips = 0;
  int coincount = 3;  // saved "coincount"; -1: absent
};

/// Ends a ride with these figures and shows page one for one frame.
void finishRide(restest::ResultsRig& rig, const Ride& r) {
  // The figures are set before the finish flag and the showing, because the first frame after
  // those judges the ride for good.
  MenuManager2::LevelNo = r.level;
  BodyTrigger::mainfail = r.fails;
  timer::tmer = r.time;
  BikeController::flipcount = r.flips;
  // A negative count writes nothing, which leaves the key absent rather than storing a number.
  if (r.coincount >= 0) rig.store().setInt(keys::coincount, r.coincount);
  BodyTrigger::finish = true;
  rig.show("Results/CompletePanel");
  rig.frame();
}

struct TallyCase {
  const char* name;
  Ride ride;
  bool star1, star2;
  // Has to be a real name, as it is compared with a std::string; just the tick below may be null.
  const char* line;  // the task line shown
  const char* tick;  // the task tick lit, or nullptr
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

class Tally : public ::testing::TestWithParam<TallyCase> {};

// Checks both stars, then that exactly the expected task line is shown, then each tick. The coin
// tick goes with the first star and is checked there, so the loop skips it.
TEST_P(Tally, LightsTheStarsAndTicksTheRideEarned) {
  const TallyCase& c = GetParam();
  restest::ResultsRig rig;
  rig.show(P + "lvltimechk");  // shown beforehand, so its hiding for the level-5 and flip kinds shows
  finishRide(rig, c.ride);
  EXPECT_EQ(rig.shown(P + "Stars/Star1"), c.star1);
  EXPECT_EQ(rig.shown(P + "allcoinschk"), c.star1);
  EXPECT_EQ(rig.shown(P + "Stars/Star2"), c.star2);
  for (const char* line : kLines) EXPECT_EQ(rig.shown(P + line), std::string(line) == c.line) << line;
  for (const char* tick : kTicks) {
    if (std::string(tick) == "allcoinschk") continue;
    bool want = c.tick && std::string(tick) == c.tick;
    // This tick was lit before the ride, so it needs its own rule. With 60.01 s on level 15 the
    // task star is lost, nothing hides the tick and it stays lit. With two flips on level 21 the
    // star is earned and the backflip kind hides it.
    if (std::string(tick) == "lvltimechk" && !want) {
      auto kind = results::taskKind(c.ride.level);
      bool hides = c.star2 && (kind == results::TaskKind::Level5Time || kind == results::TaskKind::Backflip);
      want = !hides;  // left as it was unless the kind hides it
    }
    EXPECT_EQ(rig.shown(P + tick), want) << tick;
  }
}

// Targets: [0] level 60, [1] level-5 75, [2] Mode 2 45, [3] 16/25/26/29 50.
INSTANTIATE_TEST_SUITE_P(ByKind, Tally, ::testing::Values(
    TallyCase{"NoCrashBothStars", {0, 0, 80.f, 0, 3}, true, true, "noCrashtxt", "noCrashchk"},
    TallyCase{"NoCrashOneFailLosesTheTaskStar", {0, 1, 20.f, 0, 3}, true, false, "noCrashtxt", nullptr},
    TallyCase{"NoCrashNoCoins", {12, 0, 20.f, 0, 2}, false, true, "noCrashtxt", "noCrashchk"},
    TallyCase{"LevelTimeEqualToTargetEarns", {15, 2, 60.f, 0, 3}, true, true, "timetxt", "lvltimechk"},
    TallyCase{"LevelTimeAFractionAboveDoesNot", {15, 0, 60.01f, 0, 3}, true, false, "timetxt", nullptr},
    TallyCase{"Level5TimeUsesItsOwnTarget", {19, 0, 75.f, 0, 3}, true, true, "levl5text", "lvltime5chk"},
    TallyCase{"Level5TimeOverItsTarget", {28, 0, 75.5f, 0, 3}, true, false, "levl5text", nullptr},
    TallyCase{"Level23LightsTheBackflipTick", {23, 0, 70.f, 0, 3}, true, true, "levl5text", "backflipchk"},
    TallyCase{"Mode2TimeUsesEntry2", {2, 0, 45.f, 0, 3}, true, true, "Mode2_txt", "Mode2_chk"},
    TallyCase{"Mode2TimeNotTheLevelTime", {13, 0, 50.f, 0, 3}, true, false, "Mode2_txt", nullptr},
    TallyCase{"Time16_25_26_29UsesEntry3", {14, 0, 50.f, 0, 3}, true, true, "lvl16_25_26_29txt", "lvl16_25_26_29chk"},
    TallyCase{"BackflipOneFlipIsNotEnough", {21, 0, 10.f, 1, 3}, true, false, "backfliptext", nullptr},
    TallyCase{"BackflipTwoFlips", {21, 0, 10.f, 2, 3}, true, true, "backfliptext", "lvltime5chk"},
    TallyCase{"BackflipLevel24", {24, 0, 10.f, 5, 0}, false, true, "backfliptext", "lvltime5chk"},
    TallyCase{"BackflipLevel27OwnTick", {27, 0, 10.f, 2, 3}, true, true, "backfliptext", "backflipchk"},
    TallyCase{"CoinCountAbsent", {0, 0, 10.f, 0, -1}, false, true, "noCrashtxt", "noCrashchk"},
    TallyCase{"CoinCountFourIsNotThree", {0, 0, 10.f, 0, 4}, false, true, "noCrashtxt", "noCrashchk"}),
    [](const ::testing::TestParamInfo<TallyCase>& i) { return std::string(i.param.name); });

// The valid levels are 0 to 29. The ride has no fails, 1 s, five flips and three coins, enough for
// any task, so the missing kind alone keeps the stars dark, the coin star included. The panel also
// stays unjudged.
TEST(TallyOutsideTheTable, ALevelWithoutKindShowsAndLightsNothing) {
  for (int level : {-1, 30, 31}) {
    restest::ResultsRig rig;
    finishRide(rig, {level, 0, 1.f, 5, 3});
    EXPECT_FALSE(rig.shown(P + "Stars/Star1")) << level;
    EXPECT_FALSE(rig.shown(P + "Stars/Star2")) << level;
    for (const char* line : kLines) EXPECT_FALSE(rig.shown(P + line)) << level << " " << line;
    EXPECT_FALSE(rig.obj("Results/CompletePanel").get<completePanel>()->judged()) << level;
  }
}

// Five frames without the finish flag must neither judge nor show a line, though three coins are
// already saved; one frame after the flag is set does both.
TEST(TallyBeforeTheFinish, ChangesNothingOnAShownPanel) {
  restest::ResultsRig rig;
  rig.store().setInt(keys::coincount, 3);
  rig.show("Results/CompletePanel");
  rig.frames(5);
  for (const char* line : kLines) EXPECT_FALSE(rig.shown(P + line)) << line;
  EXPECT_FALSE(rig.shown(P + "Stars/Star1"));
  EXPECT_FALSE(rig.obj("Results/CompletePanel").get<completePanel>()->judged());
  BodyTrigger::finish = true;
  rig.frame();
  EXPECT_TRUE(rig.shown(P + "Stars/Star1")) << "judged on the first frame after the finish";
  EXPECT_TRUE(rig.shown(P + "noCrashtxt"));
}

TEST(TallyOnce, AFlipOrAFailAfterTheJudgingFrameChangesNoStar) {
  restest::ResultsRig rig;
  // One flip is short of the two needed and two coins are short of three, so neither star is lit.
  // Both figures are then raised to earning values to show that they are not read again.
  finishRide(rig, {21, 0, 10.f, 1, 2});
  ASSERT_FALSE(rig.shown(P + "Stars/Star2"));
  BikeController::flipcount = 2;  // a flip landed after the judging frame
  rig.store().setInt(keys::coincount, 3);
  rig.frames(3);
  EXPECT_FALSE(rig.shown(P + "Stars/Star2"));
  EXPECT_FALSE(rig.shown(P + "Stars/Star1"));
  EXPECT_FALSE(rig.shown(P + "lvltime5chk"));
  // The task line is kept shown every frame.
  rig.show(P + "backfliptext", false);
  // Unlike the stars, the line comes back within one frame of being hidden by hand.
  rig.frame();
  EXPECT_TRUE(rig.shown(P + "backfliptext"));
}

// The level list shows each level's best: a worse ride later never lowers it.
TEST(TallyBest, KeepsTheLevelsBestStarCount) {
  {
    // The coins earn one star and the crash loses the other, so the best for level 3 is stored as
    // 1 under a key that ends in the level number.
    restest::ResultsRig rig;
    finishRide(rig, {3, 1, 30.f, 0, 3});  // all coins, but a crash on a no-crash level
    EXPECT_EQ(rig.store().getInt("Stars3", -1), 1);
  }
  restest::ResultsRig rig;
  // An earlier best of 1 is put in by hand; the two stars of this ride raise it to 2.
  rig.store().setInt("Stars3", 1);
  finishRide(rig, {3, 0, 30.f, 0, 3});
  EXPECT_EQ(rig.store().getInt("Stars3", -1), 2);
  restest::ResultsRig again;
  // With 2 already stored, a ride that earns nothing must leave the value as it is.
  again.store().setInt("Stars3", 2);
  finishRide(again, {3, 2, 30.f, 0, 0});  // no coins, two crashes: nothing earned
  EXPECT_EQ(again.store().getInt("Stars3", -1), 2);
}

// The finish flag is not set, so all of this belongs to the panel's first frame and not to the
// judging. The seconds in the wording come from the rig's TargetTime list, 60, 75, 45 and 50 in
// that order.
TEST(TallySetUp, HidesTheTaskLinesWritesTheirWordingAndSetsTheTimeScale) {
  restest::ResultsRig rig;
  rig.engine.time().setTimeScale(0.3f);
  rig.show("Results/CompletePanel");
  rig.frame();
  EXPECT_FLOAT_EQ(rig.engine.time().timeScale(), 1.f);
  for (const char* line : kLines) EXPECT_FALSE(rig.shown(P + line)) << line;
  EXPECT_EQ(rig.text(P + "timetxt"), "Finish in 60 s or less");
  EXPECT_EQ(rig.text(P + "levl5text"), "Finish in 75 s or less");
  EXPECT_EQ(rig.text(P + "Mode2_txt"), "Finish in 45 s or less");
  EXPECT_EQ(rig.text(P + "lvl16_25_26_29txt"), "Finish in 50 s or less");
  EXPECT_EQ(rig.text(P + "noCrashtxt"), "Finish without a single crash");
}

TEST(TallyScene, AShortTargetListIsLoggedAndEarnsNoStarInsteadOfCrashing) {
  std::string scene = restest::kRigScene;
  // 16 is the length of the replaced text. If the list in the rig's scene were written
  // differently, find would return npos and replace would throw.
  scene.replace(scene.find("[60, 75, 45, 50]"), 16, "[60]");
  restest::ResultsRig rig(scene);
  // Level 14 uses entry 3, which the shortened list lacks. A time of 1 s would beat the usual
  // target of 50, so the dark second star comes from the missing entry, while the coin star is
  // judged as before.
  finishRide(rig, {14, 0, 1.f, 0, 3});
  EXPECT_TRUE(rig.shown(P + "Stars/Star1"));
  EXPECT_FALSE(rig.shown(P + "Stars/Star2"));
}

}  // namespace
