// The game binary from a fresh data folder, clicking objects by name and pressing keys as a
// player would: the menu into the garage and level 0, its stored ride to the finish, the
// result's level list back to the menu with level 1 open; the garage's coins, a bike bought
// and taken to the ride; a rewarded video watched to its end and one skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/store/KeyValueStore.hpp"

#ifdef SL_GAME_BINARY
namespace {

std::filesystem::path assetsDir() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

class MenuRideCli : public ::testing::Test {
 protected:
  MenuRideCli() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl-menuride-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  ~MenuRideCli() override { std::filesystem::remove_all(dir_); }

  /// Runs the game headless for `seconds` of frames on the script; the state dump at exit.
  nlohmann::json run(const std::string& script, double seconds) {
    const auto file = dir_ / ("script" + std::to_string(++runs_) + ".txt");
    std::ofstream(file) << script;
    const auto dump = dir_ / ("state" + std::to_string(runs_) + ".json");
    const std::string cmd = std::string(SL_GAME_BINARY) + " --headless --frames " + std::to_string(int(seconds * 60)) +
                            " --input " + file.string() + " --data-dir " + (dir_ / "data").string() +
                            " --dump-state " + dump.string() + " > " + (dir_ / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    return nlohmann::json::parse(in);
  }
  void save(const char* key, int value) {
    auto store = sl::KeyValueStore::open(dir_ / "data" / "progress.db");
    store->setInt(key, value);
  }

 private:
  std::filesystem::path dir_;
  int runs_ = 0;
};

std::string storedRide(int level, double& last) {
  char name[32];
  std::snprintf(name, sizeof name, "rides/level%02d.txt", level);
  std::ifstream in(assetsDir() / name);
  std::ostringstream out;
  std::string line;
  last = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double t;
    if (line.empty() || line[0] == '#' || !(s >> t)) continue;
    last = std::max(last, t);
    out << line << "\n";
  }
  return out.str();
}

TEST_F(MenuRideCli, FromLaunchThroughTheGarageAndLevelZeroBackToAnOpenLevelOne) {
  double last = 0;
  const std::string ride = storedRide(0, last);
  ASSERT_FALSE(ride.empty());
  std::ostringstream s;
  s << "0.2 click Play\n0.4 click Mode_1\n0.6 click LevelButton0\n0.8 click TaskNext\n0.8 next-scene\n"
    << "0.5 click select\n0.5 next-scene\n"  // the first visit's garage starts the ride
    << ride
    << last + 6 << " click Next\n" << last + 7 << " click Levels\n" << last + 7 << " next-scene\n"
    // Back on the forest list: the keyboard reaches level 1 only if its lock is gone.
    << "0.5 key-down right\n0.55 key-up right\n0.7 key-down return\n0.75 key-up return\n"
    << "0.9 key-down return\n0.95 key-up return\n0.95 next-scene\n";
  // Frames to spare: the finish sequence slows game time, which the script counts in.
  const auto state = run(s.str(), 0.8 + 0.5 + last + 7 + 0.95 + 3.7 + 12.0);
  EXPECT_EQ(state["scene"], "GamePlay");
  EXPECT_EQ(state["runState"]["MenuManager2.LevelNo"], 1);
  EXPECT_EQ(state["saved"].value("l1", 0), 1);
  EXPECT_EQ(state["saved"].value("TotalScore", 0), 150);
  EXPECT_EQ(state["saved"].value("GarageScene", 0), 1);
  EXPECT_EQ(state["saved"].value("CheckPoint", -1.0), 0.0);

  // The garage shows the banked coins.
  const auto garage = run("0.3 click garage\n0.3 next-scene\n", 1.5);
  EXPECT_EQ(garage["scene"], "Garage");
  EXPECT_EQ(garage["runState"]["BodyTrigger.prefabScorer"], 150);
}

TEST_F(MenuRideCli, ABikeBoughtAndLeftOnShowIsTheRidesBike) {
  save("TotalScore", 2000);
  save("GarageScene", 1);
  const auto state = run("0.3 click garage\n0.3 next-scene\n"
                         "0.3 click Right\n0.5 click Lock1\n0.7 click purchaseOK\n0.9 click BackToMainMenu\n0.9 next-scene\n"
                         "0.2 click Play\n0.4 click Mode_1\n0.6 click LevelButton0\n0.8 click TaskNext\n0.8 next-scene\n",
                         0.3 + 0.9 + 0.8 + 3.7 + 1.0);
  EXPECT_EQ(state["scene"], "GamePlay");
  EXPECT_EQ(state["runState"]["bikestore.bikeIndex"], 1);
  EXPECT_EQ(state["saved"].value("u1", 0), 1);
  EXPECT_EQ(state["saved"].value("TotalScore", -1), 0);
}

TEST_F(MenuRideCli, ARewardedVideoWatchedToItsEndCredits250AndASkipNothing) {
  save("TotalScore", 40);
  save("GarageScene", 1);
  // The offline network's video is ready 1.5 s after launch and lasts 15 s.
  const auto watched = run("0.3 click garage\n0.3 next-scene\n2.5 click ADBtn1\n", 0.3 + 2.5 + 16.5);
  EXPECT_EQ(watched["scene"], "Garage");
  EXPECT_EQ(watched["saved"].value("TotalScore", -1), 290);
  EXPECT_EQ(watched["runState"]["MenuManager2.rewardedvideo"], false);

  const auto skipped = run("0.3 click garage\n0.3 next-scene\n2.5 click ADBtn1\n7.0 click AdSkip\n", 0.3 + 9.0);
  EXPECT_EQ(skipped["saved"].value("TotalScore", -1), 290);
}

}  // namespace
#endif
