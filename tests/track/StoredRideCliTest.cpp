// The game binary plays each stored ride headless, as the README's command does, and its
// state dump shows the finish, 150 coins, no fail, both stars and the next level's unlock key.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#ifndef SL_SOURCE_ASSETS
#define SL_SOURCE_ASSETS "assets"
#endif

#ifdef SL_GAME_BINARY
namespace {

std::filesystem::path assetsDir() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

/// Seconds of the last event in a ride file.
double lastEventTime(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::string line;
  double last = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double t;
    if (line.empty() || line[0] == '#' || !(s >> t)) continue;
    last = std::max(last, t);
  }
  return last;
}

/// The key a finish of `level` writes: the next level of the same mode opens ("l1".."l14" for
/// levels 0..13; mode 2 numbers its keys from its first level, "l15".."l28" for 15..28); the
/// last level of a mode (14, 29) opens nothing.
std::string unlockKeyOf(int level) {
  if (level == 14 || level == 29) return "";
  return "l" + std::to_string(level < 14 ? level + 1 : level);
}

class StoredRideCli : public ::testing::TestWithParam<int> {};

TEST_P(StoredRideCli, FinishesWith150CoinsTwoStarsAndUnlocksTheNextLevel) {
  const int level = GetParam();
  char name[32];
  std::snprintf(name, sizeof name, "rides/level%02d.txt", level);
  const std::filesystem::path ride = assetsDir() / name;
  ASSERT_TRUE(std::filesystem::exists(ride)) << ride;
  std::string tmpl = (std::filesystem::temp_directory_path() / "sl-trackride-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  const int frames = int((lastEventTime(ride) + 6.0) * 60);  // the ride, then the complete panel's 4 s
  std::string cmd = std::string(SL_GAME_BINARY) + " --headless --level " + std::to_string(level) +
                    " --frames " + std::to_string(frames) + " --input " + ride.string() + " --data-dir " +
                    (dir / "data").string() + " --dump-state " + (dir / "state.json").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "state.json");
  auto state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"], "GamePlay");
  EXPECT_EQ(state["runState"]["BodyTrigger.finish"], true);
  EXPECT_EQ(state["runState"]["BodyTrigger.Coinss"], 150);
  EXPECT_EQ(state["runState"]["BodyTrigger.mainfail"], 0);
  EXPECT_EQ(state["runState"]["BikeController.isControllable"], false);
  const auto& saved = state["saved"];
  // The complete panel's own verdict: both stars, the level's task met.
  EXPECT_EQ(saved.value("Stars" + std::to_string(level), 0), 2);
  const std::string unlock = unlockKeyOf(level);
  if (!unlock.empty()) {
    EXPECT_EQ(saved.value(unlock, 0), 1) << unlock;
  }
  for (int other = 1; other <= 29; ++other) {
    std::string key = "l" + std::to_string(other);
    if (key != unlock) {
      EXPECT_FALSE(saved.contains(key)) << key;  // a finish opens one level, no other
    }
  }
  EXPECT_EQ(saved.value("coincount", 0), 3);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredRideCli, ::testing::Range(0, 30), [](const auto& i) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", i.param);
  return std::string(name);
});

/// Plays `prefix` and then level 0's stored ride in the game binary; the state dump at the end.
nlohmann::json playBeforeTheStoredRide(const std::string& prefix, double prefixSeconds) {
  const std::filesystem::path ride = assetsDir() / "rides/level00.txt";
  EXPECT_TRUE(std::filesystem::exists(ride)) << ride;
  std::string tmpl = (std::filesystem::temp_directory_path() / "sl-trackprefix-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  {
    std::ofstream script(dir / "script.txt");
    script << prefix << std::ifstream(ride).rdbuf();
  }
  const int frames = int((prefixSeconds + lastEventTime(ride) + 6.0) * 60);
  std::string cmd = std::string(SL_GAME_BINARY) + " --headless --no-ads --level 0 --frames " +
                    std::to_string(frames) + " --input " + (dir / "script.txt").string() + " --data-dir " +
                    (dir / "data").string() + " --dump-state " + (dir / "state.json").string() + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "state.json");
  auto state = nlohmann::json::parse(in, nullptr, false);
  std::filesystem::remove_all(dir);
  return state;
}

// A ride after a restart in the same run (the bike of the first load set its layer rules, a
// crash may have lifted one) must go exactly as in a fresh program, or stored rides, retries
// and the next level would ride a different physics than the one they were made in.
TEST(StoredRideCli, ARestartInTheSameRunRidesTheSameAsAFreshProgram) {
  auto state = playBeforeTheStoredRide("1.5 key-down r\n1.5 next-scene\n0.0 key-up r\n", 1.5);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["runState"]["BodyTrigger.finish"], true);
  EXPECT_EQ(state["runState"]["BodyTrigger.Coinss"], 150);
  EXPECT_EQ(state["runState"]["BodyTrigger.mainfail"], 0);
  EXPECT_EQ(state["saved"].value("Stars0", 0), 2);
}

// A wheelie flipped over at the start is the attempt's one fail: the reload starts level 0
// again, the stored ride finishes it with all three coins, and the no-crash task's star is lost.
TEST(StoredRideCli, OneFailBeforeTheRideCostsTheNoCrashStar) {
  auto state = playBeforeTheStoredRide(
      "0.0 key-down up\n0.0 key-down left\n0.1 next-scene\n"
      "0.0 key-up up\n0.0 key-up left\n",
      8.0);  // the flip takes a few seconds to end in the fail
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["runState"]["BodyTrigger.finish"], true);
  EXPECT_EQ(state["runState"]["BodyTrigger.mainfail"], 1);
  EXPECT_EQ(state["runState"]["BodyTrigger.Coinss"], 150);
  EXPECT_EQ(state["saved"].value("coincount", 0), 3) << "the coins of this attempt";
  EXPECT_EQ(state["saved"].value("Stars0", 0), 1) << "the coin star only";
}

}  // namespace
#endif
