// The coin star counts the coins of one attempt at a level: kept across the fail reloads
// and the paid continue of that attempt, started again with a new attempt.
#include <gtest/gtest.h>

#include "ResultsRig.hpp"
#include "results/CoinTask.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace {

const std::string P = "Results/CompletePanel/";

// What the rider's body trigger does with a coin, and at the finish.
void pickUp(const char* coin) {
  BodyTrigger::Coinss += 50;
  results::coinTaken(std::string("Levels/Level00/coins/") + coin);
}
void reload(restest::ResultsRig& rig) {
  BodyTrigger::Coinss = 0;  // a new scene: the ride's coins start again
  ASSERT_TRUE(rig.engine.loadSceneNow("Results"));
  rig.frame();
}
bool finishShowsCoinStar(restest::ResultsRig& rig) {
  results::saveCoinTask(rig.store());
  BodyTrigger::finish = true;
  rig.show("Results/CompletePanel");
  rig.frame();
  return rig.shown(P + "Stars/Star1");
}

TEST(CoinTask, CoinsOfOneAttemptAddUpAcrossAFailReload) {
  restest::ResultsRig rig;
  results::startAttempt();
  pickUp("CoinA");
  pickUp("CoinB");
  reload(rig);  // first fail, no checkpoint: the level again from its start
  pickUp("CoinA");  // the same coin again counts once
  EXPECT_EQ(results::attemptCoins(), 2);
  pickUp("CoinC");
  EXPECT_EQ(results::attemptCoins(), 3);
  EXPECT_TRUE(finishShowsCoinStar(rig));
  EXPECT_EQ(rig.store().getInt(keys::coincount), 3);
}

TEST(CoinTask, APaidContinueKeepsTheCoinsTaken) {
  restest::ResultsRig rig;
  results::startAttempt();
  pickUp("CoinA");
  reload(rig);
  reload(rig);
  BodyTrigger::mainfail = 3;
  rig.show("Results/FailPanel");
  rig.frame();
  reload(rig);  // "Checkpoint": paid continue, the scene loads at the checkpoint
  pickUp("CoinB");
  pickUp("CoinC");
  EXPECT_TRUE(finishShowsCoinStar(rig));
}

TEST(CoinTask, ANewAttemptNeedsAllThreeCoinsAgain) {
  restest::ResultsRig rig;
  results::startAttempt();
  pickUp("CoinA");
  pickUp("CoinB");
  pickUp("CoinC");
  EXPECT_TRUE(finishShowsCoinStar(rig));

  rig.press("Next");
  rig.press("Restart");  // a new attempt at the same level
  rig.seconds(3.7);
  ASSERT_EQ(rig.sceneName(), "GamePlay");
  EXPECT_EQ(results::attemptCoins(), 0);
  ASSERT_TRUE(rig.engine.loadSceneNow("Results"));
  rig.frame();
  pickUp("CoinB");
  BodyTrigger::finish = false;
  EXPECT_FALSE(finishShowsCoinStar(rig)) << "one coin this attempt, three in the last";
  EXPECT_EQ(rig.store().getInt(keys::coincount), 1);
}

TEST(CoinTask, TheNextLevelStartsAFreshAttempt) {
  restest::ResultsRig rig;
  results::startAttempt();
  pickUp("CoinA");
  pickUp("CoinB");
  pickUp("CoinC");
  rig.press("NextLvl");
  rig.frames(8);
  ASSERT_EQ(rig.sceneName(), "GamePlay");
  EXPECT_EQ(results::attemptCoins(), 0);
  EXPECT_EQ(results::coinTaken("Levels/Level01/coins/CoinA"), 1);
}

TEST(CoinTask, AFreshRunStateForgetsTheCoinsTaken) {
  restest::ResultsRig rig;
  pickUp("CoinA");
  pickUp("CoinB");
  runstate::reset();  // a new program run
  EXPECT_EQ(results::coinTaken("Levels/Level00/coins/CoinC"), 1);
}

}  // namespace
