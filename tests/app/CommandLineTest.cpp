// The game binary's command line: exit codes, refusals, the state dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunGame.hpp"
#include "platform/app/CommandLine.hpp"
#include "core/TempAssets.hpp"

using sltest::Outcome;

// Checks the command line from two sides. Two tests start the real binary through runGame and
// judge it by exit code, stderr and the files it leaves; the other two call sl::parseCommandLine
// and sl::usage in this process. Each test that starts the binary makes its own TempAssets folder,
// which takes the captured stderr and the --data-dir output, so runs share no files.
TEST(CommandLine, BadFlagsAndRefusedScenesExitNonZeroWithOneReason) {
  sltest::TempAssets assets;
  assets.write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  std::string data = "--data-dir " + (assets.root() / "data").string();
  struct Case { const char* name; std::string args; int code; const char* says; };
  // Code 2 marks a command line that cannot be read, 3 a scene that cannot be loaded. The refused
  // scene is looked up under --assets in the temporary folder, while the missing one uses the
  // binary's default assets. --frames 1 keeps a run short should a scene load after all.
  const Case cases[] = {
      {"unknown flag", "--bogus", 2, "unknown option \"--bogus\""},
      {"flag without value", "--frames", 2, "--frames needs a value"},
      {"not a number", "--frames ten", 2, "--frames needs a number"},
      {"refused scene", "--headless --assets " + assets.root().string() + " --scene Bad --frames 1 " + data, 3,
       "scenes/Bad.json: A: unknown component \"Nope\""},
      {"missing scene", "--headless --scene NoSuchScene --frames 1 " + data, 3, "NoSuchScene.json"},
      {"help", "--help", 0, ""},
  };
  for (const auto& c : cases) {
    Outcome r = sltest::runGame(c.args, assets.root());
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
}

TEST(CommandLine, HeadlessRunDumpsRunStateAndSavedKeys) {
  sltest::TempAssets assets;
  auto dump = assets.root() / "state.json";
  Outcome r = sltest::runGame("--headless --scene RideTest --frames 30 --data-dir " + (assets.root() / "data").string() +
                                  " --dump-state " + dump.string(),
                              assets.root());
  // Stops here on a failed run, with stderr as the message; going on would make the JSON parser
  // throw on a missing dump.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(assets.root() / "data" / "progress.db"));
  EXPECT_TRUE(std::filesystem::exists(assets.root() / "data" / "stuntline.log"));
  std::ifstream in(dump);
  auto j = nlohmann::json::parse(in);
  // On a non-const json, operator[] adds a null for a missing key, so an absent entry fails the
  // comparison instead of throwing.
  EXPECT_EQ(j["scene"], "RideTest");
  EXPECT_EQ(j["frames"], 30);
  EXPECT_EQ(j["runState"]["BikeController.isControllable"], true);
  EXPECT_TRUE(j["saved"].is_object());
}

TEST(CommandLine, GoodValuesKeepTheirMeaning) {
  std::string err;
  // Values picked to expose lossy parsing: the seed is 2^64 - 1, which overflows a signed 64-bit
  // integer and is rounded by a double, and 0.0166667 differs from the 1/60 default, so a dropped
  // --frame-time would show.
  auto o = sl::parseCommandLine({"stuntline", "--level", "29", "--no-ads", "--frames", "900", "--frame-time",
                                 "0.0166667", "--size", "2400x1080", "--seed", "18446744073709551615", "--scene",
                                 "Ride_Test-2"},
                                err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->level, 29);
  EXPECT_TRUE(o->noAds);
  EXPECT_EQ(o->frames, 900);
  EXPECT_DOUBLE_EQ(o->frameTime, 0.0166667);
  EXPECT_TRUE(o->fixedFrameTime);
  EXPECT_EQ(o->width, 2400);
  EXPECT_EQ(o->height, 1080);
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->scene, "Ride_Test-2");
  auto plain = sl::parseCommandLine({"stuntline", "--level", "0"}, err);
  ASSERT_TRUE(plain) << err;
  EXPECT_EQ(plain->level, 0);
  EXPECT_FALSE(plain->noAds);
  EXPECT_EQ(plain->frames, -1) << "no --frames: run until quit";
  EXPECT_FALSE(plain->fixedFrameTime) << "a window steps by real time";
  auto replay = sl::parseCommandLine({"stuntline", "--input", "ride.txt"}, err);
  ASSERT_TRUE(replay) << err;
  EXPECT_TRUE(replay->fixedFrameTime) << "a stored ride replays at the fixed 1/60 s it was made in";
  EXPECT_DOUBLE_EQ(replay->frameTime, 1.0 / 60.0);
}

TEST(CommandLine, HelpListsEveryExitCode) {
  const std::string help = sl::usage();
  // The leading newline ties each code to the start of a line, so the same digits inside a
  // description do not count.
  for (const char* code : {"  0 ", "  2 ", "  3 ", "  4 ", "  5 ", "  134 "})
    EXPECT_NE(help.find(std::string("\n") + code), std::string::npos) << "exit code" << code;
}
