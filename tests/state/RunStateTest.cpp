// The run state's start values and the saved-key families.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/TempAssets.hpp"
#include "menus/bikestore.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/core/Engine.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace {
/// Runs the game itself headless and returns its state dump.
nlohmann::json programDump(const std::string& args) {
  sltest::TempAssets scratch;  // a private folder for the data and the dump
  auto dump = scratch.root() / "state.json";
  // The program's own output is thrown away. The dump file is the only result, and the command
  // line is printed if the exit code is not 0.
  std::string cmd = std::string(SL_GAME_BINARY) + " --headless " + args + " --data-dir " +
                    (scratch.root() / "data").string() + " --dump-state " + dump.string() + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  // EXPECT rather than ASSERT, because fatal gtest assertions only compile in functions that
  // return void.
  EXPECT_EQ(rc, 0) << cmd;
  std::ifstream in(dump);
  // Without a dump the caller gets an empty object, so it fails on its own checks instead of on a
  // parse exception.
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in);
}
}  // namespace

TEST(RunState, AFreshProgramIsControllableAndEverythingElseZero) {
  nlohmann::json j = programDump("--scene RideTest --frames 0").value("runState", nlohmann::json::object());
  // The exact count keeps the loop below from passing on an empty or shortened dump. A field added
  // to the dump has to be counted here too.
  ASSERT_EQ(j.size(), 29u) << j.dump();
  for (auto& [name, v] : j.items()) {
    if (name == "BikeController.isControllable") EXPECT_EQ(v, true) << name;
    else if (v.is_boolean()) EXPECT_EQ(v, false) << name;
    else EXPECT_EQ(v.get<double>(), 0.0) << name;
  }
}

TEST(RunState, ResetGivesTheProgramsStartValues) {
  // The reference comes from a separate process, because the statics in this one may already have
  // been changed by other tests.
  nlohmann::json fresh = programDump("--scene RideTest --frames 0").value("runState", nlohmann::json::object());
  BikeController::crash = true;
  BikeController::isControllable = false;
  MenuManager2::LevelNo = 12;
  BodyTrigger::prefabScorer = -40;
  runstate::reset();
  EXPECT_EQ(runstate::toJson(), fresh);
}

TEST(RunState, SceneLoadsLeaveItAlone) {
  // The test track with its behaviours, loaded twice: what its starts set afresh changes, the
  // run-wide choices do not.
  runstate::reset();
  // Each of these differs from its start value, so a scene load that reset any of them would show.
  MenuManager2::Mode_1 = true;
  MenuManager2::Mode_2 = true;
  MenuManager2::LevelNo = 30;
  BodyTrigger::coincount = 3;
  bikestore::Bikeclr = 7;
  sl::Engine engine(sl::EngineConfig{SL_SOURCE_ASSETS});
  // The second pass loads the scene over one that is already running. The flags and time scale are
  // spoiled again each time, so both loads have to repair them.
  for (int load = 0; load < 2; ++load) {
    BikeController::crash = true;
    BikeController::accelerate = true;
    engine.time().setTimeScale(0.3f);
    ASSERT_TRUE(engine.loadSceneNow("RideTest")) << engine.lastError();
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(BikeController::crash) << "the bike's start ran";
    EXPECT_FALSE(BikeController::accelerate) << "the bridge's start ran";
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_TRUE(MenuManager2::Mode_1);
    EXPECT_TRUE(MenuManager2::Mode_2);
    EXPECT_EQ(MenuManager2::LevelNo, 30);
    EXPECT_EQ(BodyTrigger::coincount, 3);
    EXPECT_EQ(bikestore::Bikeclr, 7);
  }
  // The statics outlive this test, so they are put back for whichever test runs next in the
  // process.
  runstate::reset();
}

TEST(SavedKeys, NumberedFamiliesAreDecimalWithoutLeadingZerosAndBounded) {
  struct Case { std::string got, expected; };
  // Covers both sides of the limits: levels run from 1 to 28, bikes stop at 3 and colours at 12. A
  // number outside its range gives an empty key, so levelUnlock(29) is "" and not "l29".
  const Case cases[] = {
      {keys::levelUnlock(1), "l1"},   {keys::levelUnlock(28), "l28"}, {keys::levelUnlock(0), ""},
      {keys::levelUnlock(29), ""},    {keys::bikeBought(1), "u1"},    {keys::bikeBought(3), "u3"},
      {keys::bikeBought(4), ""},      {keys::colourBought(12), "c12"}, {keys::colourBought(13), ""},
      {keys::colourBought(-1), ""},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
}
