// The game binary plays each stored ride headless, as the README's command does, and its
// state dump shows the finish, 150 coins, no fail and the next level's unlock key.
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

struct RideCase {
  int level;
  const char* unlock;  // the key the finish writes
};

class StoredRideCli : public ::testing::TestWithParam<RideCase> {};

TEST_P(StoredRideCli, FinishesWith150CoinsAndUnlocksTheNextLevel) {
  const RideCase& c = GetParam();
  char name[32];
  std::snprintf(name, sizeof name, "rides/level%02d.txt", c.level);
  const std::filesystem::path ride = assetsDir() / name;
  ASSERT_TRUE(std::filesystem::exists(ride)) << ride;
  std::string tmpl = (std::filesystem::temp_directory_path() / "sl-trackride-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  const int frames = int((lastEventTime(ride) + 6.0) * 60);  // the ride, then the complete panel's 4 s
  std::string cmd = std::string(SL_GAME_BINARY) + " --headless --level " + std::to_string(c.level) +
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
  EXPECT_EQ(state["saved"].value(c.unlock, 0), 1) << c.unlock;
  EXPECT_EQ(state["saved"].value("coincount", 0), 3);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredRideCli,
                         ::testing::Values(RideCase{0, "l1"}, RideCase{15, "l15"}, RideCase{21, "l21"}),
                         [](const auto& i) { return "Level" + std::to_string(i.param.level); });

// A ride after a restart in the same run (the bike of the first load set its layer rules, a
// crash may have lifted one) must go exactly as in a fresh program, or stored rides, retries
// and the next level would ride a different physics than the one they were made in.
TEST(StoredRideCli, ARestartInTheSameRunRidesTheSameAsAFreshProgram) {
  const std::filesystem::path ride = assetsDir() / "rides/level00.txt";
  ASSERT_TRUE(std::filesystem::exists(ride)) << ride;
  std::string tmpl = (std::filesystem::temp_directory_path() / "sl-trackrestart-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(tmpl.data());
  {
    std::ofstream script(dir / "restart.txt");
    script << "1.5 key-down r\n1.5 next-scene\n0.0 key-up r\n" << std::ifstream(ride).rdbuf();
  }
  const int frames = int((1.5 + lastEventTime(ride) + 6.0) * 60);
  std::string cmd = std::string(SL_GAME_BINARY) + " --headless --level 0 --frames " + std::to_string(frames) +
                    " --input " + (dir / "restart.txt").string() + " --data-dir " + (dir / "data").string() +
                    " --dump-state " + (dir / "state.json").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "state.json");
  auto state = nlohmann::json::parse(in);
  EXPECT_EQ(state["runState"]["BodyTrigger.finish"], true);
  EXPECT_EQ(state["runState"]["BodyTrigger.Coinss"], 150);
  EXPECT_EQ(state["runState"]["BodyTrigger.mainfail"], 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
