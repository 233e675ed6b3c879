// The run state's start values and the saved-key families.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menus/MenuManager2.hpp"
#include "platform/core/Engine.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

TEST(RunState, FreshRunIsControllableAndEverythingElseZero) {
  BikeController::crash = true;
  MenuManager2::LevelNo = 12;
  BodyTrigger::prefabScorer = -40;
  runstate::reset();
  nlohmann::json j = runstate::toJson();
  ASSERT_EQ(j.size(), 29u);
  for (auto& [name, v] : j.items()) {
    if (name == "BikeController.isControllable") EXPECT_EQ(v, true) << name;
    else if (v.is_boolean()) EXPECT_EQ(v, false) << name;
    else EXPECT_EQ(v.get<double>(), 0.0) << name;
  }
}

TEST(RunState, SceneLoadsLeaveItAlone) {
  runstate::reset();
  MenuManager2::Mode_1 = true;
  MenuManager2::Mode_2 = true;
  MenuManager2::LevelNo = 30;
  sl::Engine engine;
  engine.newScene("a");
  engine.frame(0.02);
  engine.newScene("b");
  EXPECT_TRUE(MenuManager2::Mode_1);
  EXPECT_TRUE(MenuManager2::Mode_2);
  EXPECT_EQ(MenuManager2::LevelNo, 30);
  runstate::reset();
}

TEST(SavedKeys, NumberedFamiliesAreDecimalWithoutLeadingZerosAndBounded) {
  struct Case { std::string got, expected; };
  const Case cases[] = {
      {keys::levelUnlock(1), "l1"},   {keys::levelUnlock(28), "l28"}, {keys::levelUnlock(0), ""},
      {keys::levelUnlock(29), ""},    {keys::bikeBought(1), "u1"},    {keys::bikeBought(3), "u3"},
      {keys::bikeBought(4), ""},      {keys::colourBought(12), "c12"}, {keys::colourBought(13), ""},
      {keys::colourBought(-1), ""},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
}
