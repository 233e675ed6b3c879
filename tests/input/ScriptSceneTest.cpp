// Scripts that cross scene loads: next-scene barriers and their stretches' own clocks.
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"

namespace {

struct Clicks : sl::PointerTarget {
  std::vector<std::string> seen;
  void pressObject(const std::string&) override {}
  void releaseObject(const std::string&) override {}
  void clickObject(const std::string& n) override { seen.push_back(n); }
};

TEST(ScriptScenes, EachStretchWaitsForItsSceneAndCountsFromItsStart) {
  sl::InputScript s;
  std::string err;
  ASSERT_TRUE(s.parse("0.5 click A\n0.5 next-scene\n0.3 click B\n0.1 click C\n0.4 next-scene\n0.0 click D\n", "t", err)) << err;
  sl::Input in;
  Clicks ui;
  s.apply(0.0, in, &ui);
  s.apply(0.6, in, &ui);
  EXPECT_EQ(ui.seen, std::vector<std::string>{"A"});
  s.apply(5.0, in, &ui);  // still the first scene: B waits for the load
  EXPECT_EQ(ui.seen.size(), 1u);
  s.apply(0.0, in, &ui);  // the next scene starts
  s.apply(0.2, in, &ui);
  EXPECT_EQ(ui.seen, (std::vector<std::string>{"A", "C"}));
  s.apply(0.45, in, &ui);  // B, then the barrier
  s.apply(0.0, in, &ui);
  EXPECT_EQ(ui.seen, (std::vector<std::string>{"A", "C", "B", "D"}));
  EXPECT_TRUE(s.finished());
}

TEST(ScriptScenes, ALoadBeforeTheBarriersTimeIsTheOneItWaitsFor) {
  sl::InputScript s;
  std::string err;
  ASSERT_TRUE(s.parse("0.1 click A\n9.0 next-scene\n0.2 click B\n", "t", err)) << err;
  sl::Input in;
  Clicks ui;
  s.apply(0.0, in, &ui);
  s.apply(3.7, in, &ui);  // A; the scene then loads long before 9 s
  s.apply(0.0, in, &ui);
  s.apply(0.25, in, &ui);
  EXPECT_EQ(ui.seen, (std::vector<std::string>{"A", "B"}));
}

TEST(ScriptScenes, ABarrierTakesNoArguments) {
  sl::InputScript s;
  std::string err;
  EXPECT_FALSE(s.parse("1 next-scene Garage\n", "t", err));
  EXPECT_NE(err.find("t:1"), std::string::npos) << err;
}

}  // namespace
