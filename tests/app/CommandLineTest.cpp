// The game binary's command line: exit codes, refusals, the state dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "core/TempAssets.hpp"

namespace {
struct Outcome {
  int code;
  std::string err;
};

Outcome run(const std::string& args) {
  auto errFile = std::filesystem::temp_directory_path() / "sl-cli-err.txt";
  std::string cmd = std::string(SL_GAME_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
  int rc = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}
}  // namespace

TEST(CommandLine, BadFlagsAndRefusedScenesExitNonZeroWithOneReason) {
  sltest::TempAssets assets;
  assets.write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  std::string data = "--data-dir " + (assets.root() / "data").string();
  struct Case { const char* name; std::string args; int code; const char* says; };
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
    Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
}

TEST(CommandLine, HeadlessRunDumpsRunStateAndSavedKeys) {
  sltest::TempAssets assets;
  auto dump = assets.root() / "state.json";
  Outcome r = run("--headless --scene RideTest --frames 30 --data-dir " + (assets.root() / "data").string() +
              " --dump-state " + dump.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(assets.root() / "data" / "progress.db"));
  EXPECT_TRUE(std::filesystem::exists(assets.root() / "data" / "stuntline.log"));
  std::ifstream in(dump);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["scene"], "RideTest");
  EXPECT_EQ(j["frames"], 30);
  EXPECT_EQ(j["runState"]["BikeController.isControllable"], true);
  EXPECT_TRUE(j["saved"].is_object());
}
