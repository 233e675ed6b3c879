// The result panels' figures: coin banking, the ride's coins, time and fails, the star
// count; and the pause panel's task line.
#include <gtest/gtest.h>

#include "ResultsRig.hpp"
#include "results/ResultUi.hpp"
#include "results/failcompletepanel.hpp"
#include "results/stars.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace {

const std::string Page2 = "Results/CompletePanel2";

// Banking happens while the panel is being activated: no frame runs between showing it and the
// checks. An absent total counts as 0, so 0 + 150 is stored.
TEST(CoinBanking, AddsTheRidesCoinsToAnAbsentTotal) {
  restest::ResultsRig rig;
  BodyTrigger::Coinss = 150;
  rig.show(Page2);
  EXPECT_EQ(rig.store().getInt(keys::TotalScore, -1), 150);
  EXPECT_EQ(BodyTrigger::prefabScorer, 150);
  EXPECT_EQ(rig.text("Results/CoinBar/Count"), "150");
}

// Banking does not use up the ride's coins, so hiding the panel and showing it again adds them
// once more: 40 + 100 + 100 = 240.
TEST(CoinBanking, BanksAgainEachTimeThePanelIsShown) {
  restest::ResultsRig rig;
  rig.store().setInt(keys::TotalScore, 40);
  BodyTrigger::Coinss = 100;
  rig.show(Page2);
  rig.frame();
  rig.show(Page2, false);
  rig.frame();
  rig.show(Page2);
  EXPECT_EQ(rig.store().getInt(keys::TotalScore), 240);
  EXPECT_EQ(rig.text("Results/CoinBar/Count"), "240");
}

TEST(CoinBanking, ARideWithoutCoinsStillWritesTheTotal) {
  restest::ResultsRig rig;
  ASSERT_FALSE(rig.store().hasKey(keys::TotalScore));
  rig.show(Page2);
  EXPECT_TRUE(rig.store().hasKey(keys::TotalScore));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(rig.store().getInt(keys::TotalScore, -1), 0);
}

// The total is not clamped at zero: -100 + 50 is stored and shown as -50.
TEST(CoinBanking, ANegativeTotalAfterAPaidContinueShowsItsSign) {
  restest::ResultsRig rig;
  rig.store().setInt(keys::TotalScore, -100);
  BodyTrigger::Coinss = 50;
  rig.show(Page2);
  EXPECT_EQ(rig.text("Results/CoinBar/Count"), "-50");
}

TEST(TaskLineSelection, ShowsTheLevelsLineAndKeepsTheRestHidden) {
  restest::ResultsRig rig;
  MenuManager2::LevelNo = 7;  // Mode 2 time
  rig.show(Page2);
  rig.frame();
  EXPECT_TRUE(rig.shown(Page2 + "/Mode2_txt"));
  for (const char* l : {"backfliptext", "timelevl5txt", "lvltimetxt", "noCrashTxt", "lvl16_25_26_29"})
    EXPECT_FALSE(rig.shown(Page2 + "/" + l)) << l;
  EXPECT_EQ(rig.text(Page2 + "/Mode2_txt"), "Finish in 45 s or less");
  MenuManager2::LevelNo = 30;  // no kind: the lines keep their state
  rig.frame();
  EXPECT_TRUE(rig.shown(Page2 + "/Mode2_txt"));
}

// The coin bar is shown first so that its hiding can be seen; the star bar is already active in
// the rig's scene. Figures and hiding are both checked without a frame, so they come from the
// activation of the panel.
TEST(RideFigures, ShowCoinsTimeAndFailsAndHideTheBars) {
  restest::ResultsRig rig;
  BodyTrigger::Coinss = 100;
  BodyTrigger::mainfail = 3;
  rig.store().setFloat(keys::TotalTime, 42.5f);
  rig.show("Results/CoinBar");
  rig.show("Results/FailPanel");
  EXPECT_EQ(rig.text("Results/FailPanel/Coins"), "100");
  EXPECT_EQ(rig.text("Results/FailPanel/Time"), "42.5");
  EXPECT_EQ(rig.text("Results/FailPanel/Fails"), "3");
  EXPECT_FALSE(rig.shown("Results/CoinBar"));
  EXPECT_FALSE(rig.shown("Results/StarBar"));
}

// With no saved time the figure is the fallback tmer plus the time of one frame. Before start has
// run that is 1/60 alone; start then sets tmer to 1, so the next showing gives 1 + 1/60.
TEST(RideFigures, WithoutASavedTimeTheFirstShowingShowsOneFramesTime) {
  restest::ResultsRig rig;
  rig.frame();  // a frame of 1/60 s behind us
  rig.show("Results/FailPanel");
  EXPECT_EQ(rig.text("Results/FailPanel/Time"), results::generalNumber(float(restest::ResultsRig::kDt)));
  EXPECT_EQ(rig.text("Results/FailPanel/Time"), "0.01666667");
  rig.frame();  // start: the fallback becomes 1
  EXPECT_FLOAT_EQ(failcompletepanel::tmer, 1.f);
  // The figure is written on activation, so the panel has to be hidden and shown again to pick up
  // the new fallback.
  rig.show("Results/FailPanel", false);
  rig.frame();
  rig.show("Results/FailPanel");
  EXPECT_EQ(rig.text("Results/FailPanel/Time"), results::generalNumber(1.f + float(restest::ResultsRig::kDt)));
}

// 123.456789 is rounded to 123.4568, seven digits counted across the point, and 1234567 still fits
// without an exponent.
TEST(GeneralNumber, SevenSignificantDigitsNoTrailingZeros) {
  struct Case { float v; const char* s; };
  for (Case c : {Case{42.5f, "42.5"}, Case{1.f, "1"}, Case{37.25f, "37.25"}, Case{123.456789f, "123.4568"},
                 Case{0.f, "0"}, Case{-2.5f, "-2.5"}, Case{1234567.f, "1234567"}})
    EXPECT_EQ(results::generalNumber(c.v), c.s) << c.v;
}

// Page one itself stays hidden here, so its stars are active by their own flag but not in the
// hierarchy. The mirror must go by the own flag, or page two would show no star and the count
// would be 0.
TEST(StarCount, CountsTheShownStarsBelowItsHolder) {
  restest::ResultsRig rig;
  rig.show("Results/CompletePanel/Stars/Star1");
  rig.show("Results/CompletePanel/Stars/Star2");
  rig.show(Page2);  // the mirror shows both stars of page two, then the holder counts them
  rig.frame();
  EXPECT_TRUE(rig.shown(Page2 + "/StarBar/Star1"));
  EXPECT_EQ(stars::updatedstars, 2);
  EXPECT_EQ(rig.store().getInt(keys::TotalS, -1), 2);
  EXPECT_EQ(rig.text(Page2 + "/StarCount"), "2");
}

TEST(StarCount, LeavesOutHiddenStarsAndCountsOnlyOnce) {
  restest::ResultsRig rig;
  rig.show("Results/CompletePanel/Stars/Star2");
  rig.show(Page2);
  rig.frame();
  EXPECT_FALSE(rig.shown(Page2 + "/StarBar/Star1"));
  EXPECT_EQ(rig.store().getInt(keys::TotalS, -1), 1);
  // A star shown by hand after the count must not raise it, even though two would now be visible.
  rig.show(Page2 + "/StarBar/Star1");
  rig.frames(2);
  EXPECT_EQ(rig.text(Page2 + "/StarCount"), "1") << "counted when first shown, not again";
}

const std::string PauseP = "Results/PausePanel/";
// Each task line of the pause panel has to be in this list; a line left out would go unchecked in
// expectOnlyLine.
const char* kPauseLines[] = {"lvltimetxt", "timelevl5txt", "backfliptext", "Mode2_txt", "noCrashTxt", "lvl16_25_26_29"};

// A null line means that none may be shown. The null test comes first because comparing a
// std::string with a null pointer is undefined.
void expectOnlyLine(restest::ResultsRig& rig, const char* line) {
  for (const char* l : kPauseLines)
    EXPECT_EQ(rig.shown(PauseP + l), line && std::string(l) == line) << l;
}

// At a scale of 0.01 a frame brings under 0.0002 s of game time, yet one frame must be enough to
// pick the line. Level 30 has no kind, so nothing is shown for it.
TEST(PausePanel, ShowsTheLevelsTaskLineEvenAtThePausedTimeScale) {
  struct Case { int level; const char* line; };
  for (Case c : {Case{5, "noCrashTxt"}, Case{21, "backfliptext"}, Case{16, "lvltimetxt"}, Case{30, nullptr}}) {
    restest::ResultsRig rig;
    MenuManager2::LevelNo = c.level;
    rig.engine.time().setTimeScale(0.01f);
    rig.show("Results/PausePanel");
    rig.frame();
    expectOnlyLine(rig, c.line);
  }
}

// The second showing uses level 30, which lights no line. If the lines were hidden again on that
// showing, timelevl5txt would be gone, so finding it still there proves that the hiding ran once.
// The time bar is shown again in between, so its second hiding can be seen as well.
TEST(PausePanel, HidesTheTimeOnEveryShowingButHidesTheLinesOnlyOnce) {
  restest::ResultsRig rig;
  MenuManager2::LevelNo = 22;
  rig.show("Results/PausePanel");
  EXPECT_FALSE(rig.shownSelf("Results/TimeBar"));
  rig.frame();
  expectOnlyLine(rig, "timelevl5txt");
  rig.show("Results/PausePanel", false);
  rig.show("Results/TimeBar");  // resumed: the time is back
  rig.frame();
  MenuManager2::LevelNo = 30;  // a number without a kind changes no line
  rig.show("Results/PausePanel");
  EXPECT_FALSE(rig.shownSelf("Results/TimeBar"));
  rig.frame();
  expectOnlyLine(rig, "timelevl5txt");
}

}  // namespace
