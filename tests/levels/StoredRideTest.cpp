// The stored rides finish their levels in the game binary with three coins, no fail and the
// level's task met; the ride bot's rides replay to the same finish; checkpoints restart well.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "levels/GameRun.hpp"
#include "levels/RideBot.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "results/TaskKinds.hpp"
#include "track/LevelFile.hpp"

namespace {

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string rideFile(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.txt", n);
  return (ridebot::sourceAssets() / "rides" / name).string();
}

/// "Level07": the case names sort as the level files do.
std::string levelCaseName(const ::testing::TestParamInfo<int>& i) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", i.param);
  return name;
}

#ifdef SL_GAME_BINARY
// Played by the game binary itself, headless, as `stuntline --headless --level N --input
// assets/rides/levelNN.txt --dump-state FILE`: the finish, 150 coins, no fail, the task met.
class StoredRide : public ::testing::TestWithParam<int> {};

TEST_P(StoredRide, FinishesWithThreeCoinsNoFailAndTheTask) {
  int n = GetParam();
  std::string ride = readText(rideFile(n));
  ASSERT_FALSE(ride.empty()) << rideFile(n);
  gamerun::Outcome r = gamerun::play(SL_GAME_BINARY, n, rideFile(n), gamerun::framesFor(ride));
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.coins, 3);
  EXPECT_EQ(r.fails, 0);
  EXPECT_GE(r.tmer, 30.0f);  // a real level: 30 to 90 s for a good rider
  EXPECT_LE(r.tmer, 90.0f);
  auto kind = results::taskKind(n);
  ASSERT_TRUE(kind);
  // The targets the riding scene judges by: the results prefab's TargetTime, one per timed kind.
  std::vector<int> targets = results::targetTimes(ridebot::sourceAssets());
  ASSERT_EQ(targets.size(), results::kDefaultTargetTime.size());
  if (*kind == results::TaskKind::Backflip) {
    EXPECT_GE(r.flips, 2);
  }
  int entry = results::targetEntry(*kind);
  if (entry >= 0) {
    float target = float(targets[size_t(entry)]);
    EXPECT_LE(r.tmer, target) << results::taskKindName(*kind);
    // A timed level so short that a slow ride meets the target anyway would set no task.
    EXPECT_GE(r.tmer, 0.75f * target) << results::taskKindName(*kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredRide, ::testing::Range(0, 30), levelCaseName);
#endif


// The bike's probe meets the "Ground" skin of earth (dirt sprays), while the solid under it
// stays untagged for the body trigger.
TEST(LevelGround, TheBikeProbeReadsGroundOnEarth) {
  ridebot::Session s("GamePlay", 0);
  ASSERT_TRUE(s.ok()) << s.error();
  sl::InputScript script;
  std::string err;
  ASSERT_TRUE(script.parse("0 key-down up\n", "t", err)) << err;
  int grounded = 0, frames = 0;
  while (s.time() < 3) {
    s.frame(script);
    ++frames;
    grounded += s.bike()->onGround;
  }
  EXPECT_GT(grounded, frames / 2);
  ASSERT_NE(s.bike()->hit, std::nullopt);
  EXPECT_EQ(s.bike()->hit->object->tag(), "Ground");
  EXPECT_EQ(s.bike()->hit->object->parent()->tag(), "Untagged");
  EXPECT_EQ(s.result().fails, 0);
}

// Continuing from a checkpoint is never harder than riding through it: a bike put back at
// any checkpoint of a level and given throttle for 3 s moves on 10 m or more without a fail.
class CheckpointRestart : public ::testing::TestWithParam<int> {};

TEST_P(CheckpointRestart, MovesOnFromEveryCheckpoint) {
  int n = GetParam();
  char file[32];
  std::snprintf(file, sizeof file, "levels/level%02d.json", n);
  std::string text = readText(ridebot::sourceAssets() / file);
  level::LevelData d = level::parseLevel(text, file);
  ASSERT_FALSE(d.checkpoints.empty());
  for (auto& cp : d.checkpoints) {
    float y = d.groundAt(cp.x);
    ridebot::Session s("GamePlay", n, ridebot::sourceAssets(), [&](sl::Engine& e) {
      e.store().setFloat("CheckPoint", 1.0f);
      e.store().setFloat("CheckPointX", cp.x);
      e.store().setFloat("CheckPointY", y);
      e.store().setFloat("CheckPointZ", 0.0f);
    });
    ASSERT_TRUE(s.ok()) << s.error();
    sl::InputScript script;
    std::string err;
    ASSERT_TRUE(script.parse("0 key-down up\n", "t", err)) << err;
    s.frame(script);
    float x0 = s.body()->object().position().x;
    EXPECT_NEAR(x0, cp.x, 1.5f) << cp.path;  // the set-up put the bike at the checkpoint
    while (s.time() < 3.05) s.frame(script);
    EXPECT_EQ(s.result().fails, 0) << cp.path;
    EXPECT_GE(s.body()->object().position().x - x0, 10.f) << cp.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CheckpointRestart, ::testing::Range(0, 30), levelCaseName);

TEST(RideBot, ItsRideReplaysToTheSameFinish) {
  ridebot::Bot bot({ridebot::Zone{-100, 15, 0}});
  ridebot::Result ride = bot.ride("GamePlay", 0, 90);
  ASSERT_TRUE(ride.finished) << ride.why;
  ridebot::Result again = ridebot::replay("GamePlay", 0, bot.script(), 90);
  EXPECT_TRUE(again.finished);
  EXPECT_EQ(again.coins, ride.coins);
  EXPECT_DOUBLE_EQ(again.time, ride.time);
  EXPECT_FLOAT_EQ(again.x, ride.x);
}

}  // namespace
