// Bad flags, bad input scripts and bad scene files fed to the game binary: each one is
// refused with its exit code and one message naming the place, never a crash or a hang.
#include <gtest/gtest.h>

#include <string>

#include "app/RunGame.hpp"
#include "core/TempAssets.hpp"

namespace {

// One run of the binary and how it must fail. The name becomes part of the test's name, so it has
// to be unique and made of letters and digits.
struct Case {
  const char* name;
  std::string args;     // after the common flags; $A is the temporary assets folder
  std::string file;     // written as scenes/Bad.json when not empty
  int code;
  std::string says;     // a part of stderr
};

// Each level opens an object and an array, so it costs two JSON levels on top of the root's two.
// 70 levels make 142, under the limit of 256 for JSON nesting but over the 64 for nested objects;
// 20000 make 40002 and meet the 256 limit. The two cases therefore reach different checks.
std::string deepChildren(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) s += R"({"name": "A", "children": [)";
  for (int i = 0; i < n; ++i) s += "]}";
  return s + "]}";
}

std::string fingers(int n) {
  std::string s = "# too many fingers\n";
  for (int i = 0; i < n; ++i) s += "0.5 touch-down " + std::to_string(i) + " 10 10\n";
  return s;
}

// Puts the component on a child object, so that a message has to give the path Bike/Body and not
// just a name.
std::string body(const std::string& component) {
  return R"({"objects": [{"name": "Bike", "children": [{"name": "Body", "components": [)" + component + "]}]}]}";
}

// Some rows sit just past a limit: level 30 where 29 is the last, or a seed of 2 to the power 64,
// one more than 64 bits can hold. The text to find is only a part of the message, so it can be cut
// short; where several rows share a message, one may check the full wording and the others just
// the flag or the field.
const Case kCases[] = {
    // Numeric flags: parsed whole, finite and in range (exit 2, the flag named).
    {"FramesNan", "--frames nan", "", 2, "--frames needs a number (whole, 0 to 1000000000), got \"nan\""},
    {"FramesHuge", "--frames 1e30", "", 2, "--frames needs a number"},
    {"FramesNegative", "--frames -1", "", 2, "--frames needs a number"},
    {"FramesTrailingJunk", "--frames 10x", "", 2, "--frames needs a number"},
    {"FrameTimeNan", "--frame-time nan", "", 2, "--frame-time needs a number (seconds, 0.0001 to 1), got \"nan\""},
    {"FrameTimeTiny", "--frame-time 1e-300", "", 2, "--frame-time needs a number"},
    {"FrameTimeInfinite", "--frame-time inf", "", 2, "--frame-time needs a number"},
    {"FrameTimeWithUnit", "--frame-time 0.02s", "", 2, "--frame-time needs a number"},
    {"SizeTrailingJunk", "--size 100x100junk", "", 2, "--size needs WIDTHxHEIGHT"},
    {"SizeTooSmall", "--size 10x10", "", 2, "--size needs WIDTHxHEIGHT"},
    {"SizeHalf", "--size 640x", "", 2, "--size needs WIDTHxHEIGHT"},
    {"SeedNegative", "--seed -1", "", 2, "--seed needs a number"},
    {"SeedPastSixtyFourBits", "--seed 18446744073709551616", "", 2, "--seed needs a number"},
    {"SeedExponent", "--seed 1e30", "", 2, "--seed needs a number"},
    {"LevelPastTheLast", "--level 30", "", 2, "--level needs a number (whole, 0 to 29), got \"30\""},
    {"LevelFraction", "--level 2.5", "", 2, "--level needs a number"},
    {"ScenePath", "--scene ../prefabs/Bike1", "", 2, "--scene needs a scene name"},
    {"InputFolder", "--input $A", "", 2, "cannot be read (not a file)"},
    {"InputMissing", "--input $A/none.txt", "", 2, "none.txt: cannot be read (missing)"},
    {"InputTooManyFingers", "--input $A/fingers.txt", "", 2, "fingers.txt:34: more than 32 fingers down at once"},
    // Scene and prefab files (exit 3, the file, the object and the field named).
    {"NumberTooLargeForADouble", "", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", 3,
     "scenes/Bad.json: not valid JSON: number overflow parsing '1e999' (at line 1, column"},
    {"OverrideNameNotAString", "", R"({"objects": [{"name": "Bike", "prefab": "Bike", "overrides": {"body": {"name": 5}}}]})",
     3, "scenes/Bad.json: Bike/body: name: expected a string, got 5"},
    {"ChildrenNested20000Deep", "", deepChildren(20000), 3,
     "scenes/Bad.json: arrays and objects nest deeper than 256 levels (at line 1, column"},
    {"ChildrenNested70Deep", "", deepChildren(70), 3, "/A: children: objects nest deeper than 64 levels"},
    {"MassZero", "", body(R"({"type": "Rigidbody", "mass": 0})"), 3,
     "scenes/Bad.json: Bike/Body: Rigidbody: mass: must be above 0 and at most 1e6 kg, got 0"},
    {"MassNegative", "", body(R"({"type": "Rigidbody", "mass": -5})"), 3, "Bike/Body: Rigidbody: mass: must be above 0"},
    {"MassAboveAThousandTonnes", "", body(R"({"type": "Rigidbody", "mass": 2e6})"), 3, "Bike/Body: Rigidbody: mass:"},
    {"PositionAbsurd", "", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})", 3,
     "scenes/Bad.json: A: position: expected a number from -100000 to 100000, got 1e+300"},
    {"ScaleZero", "", R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})", 3, "scenes/Bad.json: A: scale: a scale must not be zero"},
    {"ScaleAbsurd", "", R"({"objects": [{"name": "A", "scale": 1e20}]})", 3, "scenes/Bad.json: A: scale: expected a number"},
    {"FieldAbsurd", "", body(R"({"type": "Rigidbody", "drag": 1e30})"), 3, "Bike/Body: Rigidbody: drag: expected a number from"},
    {"IntegerOutOfRange", "", body(R"({"type": "MeshRenderer", "mesh": "box", "segments": 10000000000})"), 3,
     "Bike/Body: MeshRenderer: segments: expected a whole number from -2147483648 to 2147483647, got 10000000000"},
    {"LayerOutOfRange", "", R"({"objects": [{"name": "A", "layer": 99999999999999999999999}]})", 3, "A: layer: unknown layer"},
    {"PrefabPath", "", R"({"objects": [{"name": "A", "prefab": "../scenes/Bad"}]})", 3,
     "scenes/Bad.json: A: prefab: \"../scenes/Bad\" is not a prefab name"},
    {"PrefabIncludesItself", "", R"({"objects": [{"name": "A", "prefab": "Loop"}]})", 3, "prefabs nest too deeply"},
    // The exit codes of the run's outputs.
    {"ScreenshotHeadless", "--scene Good --screenshot $A/shot.png", "", 4, "no picture for --screenshot"},
    {"DumpIntoMissingFolder", "--scene Good --dump-state $A/no/such/dir/state.json", "", 5, "cannot write"},
};

// Failure messages name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<Case> {
 protected:
  sltest::TempAssets assets;  // one folder per case: the cases run side by side
};

// Each replacement starts the search again from the beginning, so root must not contain $A itself
// or the loop would not end.
std::string expand(std::string s, const std::string& root) {
  for (size_t at; (at = s.find("$A")) != std::string::npos;) s.replace(at, 2, root);
  return s;
}

TEST_P(BadInput, IsRefusedWithItsExitCodeAndPlace) {
  const Case& c = GetParam();
  const std::string root = assets.root().string();
  // Bike has the child named body that the override row changes, and Loop contains itself, so its
  // row runs into the limit on prefab nesting. These files are written for every row, whether it
  // uses them or not.
  assets.write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
  assets.write("prefabs/Bike.json", R"({"name": "Bike", "children": [{"name": "body"}]})");
  assets.write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"name": "again", "prefab": "Loop"}]})");
  assets.write("fingers.txt", fingers(40));
  // The row's own flags are appended after these, so a row that gives --frames puts it later on
  // the line. Three frames keep the other runs short if a bad value is accepted after all.
  std::string args = "--headless --frames 3 --assets " + root + " --data-dir " + root + "/data ";
  // A row with a file runs that file. A row with flags alone gets the Good scene unless it names
  // one itself, so that the flag is the one thing to refuse.
  if (!c.file.empty()) {
    assets.write("scenes/Bad.json", c.file);
    args += "--scene Bad ";
  } else if (c.args.find("--scene") == std::string::npos) {
    args += "--scene Good ";
  }
  sltest::Outcome r = sltest::runGame(args + expand(c.args, root), assets.root());
  EXPECT_EQ(r.code, c.code) << r.err;
  // The expected text is expanded too, so a row may name a path inside the temporary folder.
  EXPECT_NE(r.err.find(expand(c.says, root)), std::string::npos) << "stderr was: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(Game, BadInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refusals: 100000 and -100000 are the ends of the position range, 1000000
// is the largest mass, 0.0001 the shortest frame time and 18446744073709551615 the largest 64-bit
// number. The scale of -0.0001 shows that a negative one is taken as long as it is not zero.
TEST(BadInputSurvivors, GoodValuesAtTheEdgesAreTaken) {
  sltest::TempAssets assets;
  const std::string root = assets.root().string();
  assets.write("scenes/Edge.json", R"({"objects": [{"name": "A", "position": [100000, -100000, 0], "scale": [-0.0001, 10000, 1],
      "layer": 0, "components": [{"type": "Rigidbody", "mass": 1000000}]}]})");
  sltest::Outcome r = sltest::runGame("--headless --assets " + root + " --data-dir " + root +
                                          "/data --scene Edge --frames 2 --frame-time 0.0001 --seed 18446744073709551615"
                                          " --size 8192x64 --dump-state " + root + "/state.json",
                                      assets.root());
  EXPECT_EQ(r.code, 0) << r.err;
  // The dump shows that the run got as far as writing its output, which the exit code alone would
  // not prove.
  EXPECT_TRUE(std::filesystem::exists(assets.root() / "state.json"));
}

}  // namespace
