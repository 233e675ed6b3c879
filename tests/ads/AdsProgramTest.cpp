// The game program with its own ad set-up, headless: a rewarded video from the ads demo's
// button, watched to the end or skipped by a scripted press on the ad's button.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/TempAssets.hpp"

namespace adstest {
namespace {

struct ProgramCase {
  const char* name;
  const char* script;
  const char* flags;
  bool rewarded;
  friend void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }
};

class AdsProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(AdsProgramTest, ARewardedVideoRaisesTheRewardFlagOnlyWhenWatchedToTheEnd) {
  sltest::TempAssets scratch;
  const auto script = scratch.root() / "input.txt";
  std::ofstream(script) << GetParam().script;
  const auto dump = scratch.root() / "state.json";
  // 20 s of game: the video loads in 1.5 s and lasts 15 s.
  const std::string cmd = std::string(SL_GAME_BINARY) + " --headless --scene AdsDemo --frames 1200 " +
                          GetParam().flags + " --input " + script.string() + " --data-dir " +
                          (scratch.root() / "data").string() + " --dump-state " + dump.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  const auto doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc.at("runState").at("MenuManager2.rewardedvideo").get<bool>(), GetParam().rewarded);
  EXPECT_TRUE(doc.at("runState").at("ADManager.Instance").get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    Program, AdsProgramTest,
    ::testing::Values(ProgramCase{"WatchedToTheEnd", "2.0 click Rewarded\n", "", true},
                      ProgramCase{"Skipped", "2.0 click Rewarded\n6.0 click AdSkip\n", "", false},
                      ProgramCase{"SkipTooEarlyThenWatched", "2.0 click Rewarded\n3.0 click AdSkip\n", "", true},
                      ProgramCase{"NoAds", "2.0 click Rewarded\n", "--no-ads", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
