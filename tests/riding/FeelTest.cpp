// How the bike feels, measured headless with scripted input and held to honest tolerances.
#include <gtest/gtest.h>

#include "riding/RideFeel.hpp"

class Feel : public ::testing::Test {
 protected:
  feel::ScratchAssets assets;
};

TEST_F(Feel, ReachesTenMetresPerSecondWithinTwoSecondsAndTopsOutNearTheWheelLimit) {
  auto a = feel::acceleration(assets);
  ASSERT_GT(a.timeTo10, 0) << "never reached 10 m/s";
  EXPECT_LT(a.timeTo10, 2.0);
  EXPECT_GT(a.topSpeed, 0.8 * a.wheelLimitSpeed);
  EXPECT_LT(a.topSpeed, 1.1 * a.wheelLimitSpeed);
}

TEST_F(Feel, LeaningBackOffTheBigRampGivesAWholeBackFlip) {
  // A player who leans back over the gap and checks the spin near the end: letting go a
  // little earlier or later must still make a whole flip and a landing on the wheels.
  for (double letGo : {140.0, 150.0, 160.0}) {
    auto f = feel::backFlip(assets, letGo);
    EXPECT_GT(f.takeoffSpeed, 14) << letGo;
    EXPECT_EQ(f.flips, 1) << "let go at " << letGo << ": turned " << f.rotation;
    EXPECT_GT(f.rotation, 300) << letGo;
    EXPECT_TRUE(f.landedOnWheels) << "let go at " << letGo << ": turned " << f.rotation;
  }
}

TEST_F(Feel, TableTopLandsUprightWithoutInput) {
  auto t = feel::tableTop(assets);
  EXPECT_TRUE(t.upright) << "final pitch " << t.finalPitch;
  EXPECT_LT(t.maxTilt, 45);
}

TEST_F(Feel, NoseFirstLandingAtSpeedThrowsTheBikeOver) {
  auto n = feel::noseLanding(assets);
  EXPECT_TRUE(n.wentOver) << "lowest pitch " << n.lowestPitch;
}
