// Reading level files: every refusal names the file, the JSON path and the reason; the data
// checks catch what a level must not ship with; every shipped level passes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels/RideBot.hpp"
#include "track/LevelCheck.hpp"
#include "track/LevelFile.hpp"

namespace {

// A small sound level; cases change one thing in it.
const char* kGood = R"({
  "level": 7, "name": "Test",
  "ground": [{"points": [[-40, 0], [100, 0], [120, 2]]}, {"points": [[130, 2], [300, 0]], "surface": "grass"}],
  "pieces": [{"type": "ramp", "x": 40}, {"type": "hurdle", "x": 60}, {"type": "barrel", "x": 70, "n": 2},
             {"type": "bridge", "x": 120, "y": 2, "length": 10, "falls": true}],
  "coins": [{"x": 50}, {"x": 150, "h": 2}, {"x": 200, "y": 4}],
  "checkpoints": [{"x": 90}, {"x": 160}],
  "finish": {"x": 250}
})";

// Returns a copy of kGood with the first match of `from` replaced. A text that is not found
// records a failure, since the case would otherwise test the unchanged, sound level. EXPECT is
// used because gtest's ASSERT macros cannot return from a function that has a result.
std::string with(const std::string& from, const std::string& to) {
  std::string s = kGood;
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(LevelFile, ReadsASoundLevel) {
  level::LevelData d = level::parseLevel(kGood, "levels/level07.json");
  EXPECT_EQ(d.level, 7);
  // kGood gives neither mode nor theme, so these two values are the ones the parser fills in for
  // level 7.
  EXPECT_EQ(d.mode, 1);
  EXPECT_EQ(d.theme, "forest");
  ASSERT_EQ(d.ground.size(), 2u);
  EXPECT_EQ(d.ground[1].surface, "grass");
  ASSERT_EQ(d.pieces.size(), 4u);
  EXPECT_FLOAT_EQ(d.pieces[0].height, 2.f);  // a ramp's default
  EXPECT_EQ(d.pieces[2].n, 2);
  EXPECT_TRUE(d.pieces[3].falls);
  // Halfway between the points (100, 0) and (120, 2), so linear interpolation gives 1.
  EXPECT_FLOAT_EQ(d.groundAt(110), 1.f);
  // The first segment ends at 120 and the next starts at 130. The bridge laid over that stretch
  // does not count as ground, so the height is NaN, which has to be tested with isnan because it
  // equals nothing, itself included.
  EXPECT_TRUE(std::isnan(d.groundAt(125)));  // the gap
  // gtest evaluates the streamed text only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(level::checkData(d).empty()) << level::checkData(d).front();
}

struct Refusal {
  const char* name;
  std::string text;
  std::string message;  // the whole message, or its start
};

class LevelRefusal : public ::testing::TestWithParam<Refusal> {};

// The expected text is compared with the same number of leading characters, so a case can leave
// out a tail that depends on the JSON library's wording.
TEST_P(LevelRefusal, NamesFilePathAndReason) {
  const Refusal& c = GetParam();
  try {
    level::parseLevel(c.text, "levels/level07.json");
    // Reached only if parseLevel returns normally. An exception of another type is not caught here
    // and fails the test as well.
    FAIL() << "accepted";
  } catch (const level::LevelError& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
  }
}

// Most cases make one edit to kGood, and the indexes in the paths count from zero: three pieces
// inserted after the ramp put the bad kicker at pieces[3]. The two huge numbers fail at different
// stages. 1e999 does not fit a double and is refused as broken JSON, while 1e300 parses and is
// then refused by the range check on its field.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefusal,
    ::testing::Values(
        Refusal{"PieceHeightNotANumber", with(R"({"type": "ramp", "x": 40})", R"({"type": "ramp", "x": 40}, {"type": "hurdle", "x": 1}, {"type": "step", "x": 2}, {"type": "kicker", "x": 3, "height": "tall"})"),
                "levels/level07.json: pieces[3].height: expected a number, got a text"},
        Refusal{"BrokenJson", "{\"level\": 7,", "levels/level07.json: broken JSON"},
        Refusal{"NumberTooLargeForADouble", with(R"("x": 60})", R"("x": 1e999})"), "levels/level07.json: broken JSON"},
        Refusal{"NestedTooDeep", std::string(20000, '[') + std::string(20000, ']'), "levels/level07.json: broken JSON"},
        Refusal{"NotAnObject", "[1, 2]", "levels/level07.json: expected an object, got a list"},
        Refusal{"NoFinish", with(R"("finish": {"x": 250})", R"("comment": "")"), "levels/level07.json: finish: missing"},
        Refusal{"UnknownPiece", with(R"("type": "hurdle")", R"("type": "loop")"),
                "levels/level07.json: pieces[1].type: \"loop\" is not a piece"},
        Refusal{"UnknownField", with(R"("x": 60})", R"("x": 60, "heigth": 2})"),
                "levels/level07.json: pieces[1].heigth: unknown field"},
        Refusal{"GroundGoesBack", with("[100, 0], [120, 2]", "[100, 0], [90, 2]"),
                "levels/level07.json: ground[0].points[2]: x goes backwards"},
        Refusal{"SegmentsOverlap", with("[[130, 2], [300, 0]]", "[[110, 2], [300, 0]]"),
                "levels/level07.json: ground[1]: starts before the segment before it ends"},
        Refusal{"HugeNumber", with(R"({"x": 50})", R"({"x": 1e300})"), "levels/level07.json: coins[0].x: 1e+300 is outside"},
        Refusal{"LevelOutOfRange", with(R"("level": 7)", R"("level": 30)"), "levels/level07.json: level: must lie in 0..29"},
        Refusal{"BarrelNumber", with(R"("n": 2)", R"("n": 5)"), "levels/level07.json: pieces[2].n: must lie in 1..4"},
        Refusal{"BadTheme", with(R"("name": "Test")", R"("name": "Test", "theme": "moon")"),
                "levels/level07.json: theme: \"moon\" is not one of forest, sky"},
        Refusal{"PointNotAPair", with("[300, 0]]", "[300]]"), "levels/level07.json: ground[1].points[1]: expected a point"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

struct Problem {
  const char* name;
  std::string text;
  std::string found;  // part of one of the problems
};

class LevelProblem : public ::testing::TestWithParam<Problem> {};

// These levels parse without error but break a content rule. parseLevel throws on the first kind
// of fault, whereas checkData returns a list, so a level can be readable and still unfit to ship.
TEST_P(LevelProblem, IsReported) {
  const Problem& c = GetParam();
  level::LevelData d = level::parseLevel(c.text, "levels/level07.json");
  auto problems = level::checkData(d);
  bool seen = false;
  // One edit can cause several problems, so the wanted one may stand anywhere in the list.
  for (auto& p : problems) seen = seen || p.find(c.found) != std::string::npos;
  // The count and the first problem are printed to show what was reported instead. The empty test
  // is needed here because this text is built just when nothing may have been found.
  EXPECT_TRUE(seen) << "wanted \"" << c.found << "\" among " << problems.size() << " problems"
                    << (problems.empty() ? "" : ": " + problems.front());
}

// The gap from x = 120 to 130 serves several cases: a checkpoint, a coin or the finish moved to
// 125 has no ground below it. The coin case also drops its "h", leaving no height to hang it by.
// Checkpoints at 90 and 90.5 stand too close for their volumes, and a second barrel with n = 2
// claims a prop that exists once.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelProblem,
    ::testing::Values(
        Problem{"TwoCoins", with(R"(, {"x": 200, "y": 4})", ""), "coins: needs exactly three coins"},
        Problem{"OverlappingCheckpoints", with(R"({"x": 160})", R"({"x": 90.5})"), "checkpoints[1]: its volume overlaps"},
        Problem{"NoCheckpoint", with(R"([{"x": 90}, {"x": 160}])", "[]"), "checkpoints: needs at least one"},
        Problem{"CheckpointOverGap", with(R"({"x": 160})", R"({"x": 125})"), "checkpoints[1]: has no ground under it"},
        Problem{"CoinOverGapWithoutHeight", with(R"({"x": 150, "h": 2})", R"({"x": 125})"), "coins[1]: hangs over a gap"},
        Problem{"PropPlacedTwice", with(R"("n": 2})", R"("n": 2}, {"type": "barrel", "x": 80, "n": 2})"),
                "places the shared prop barrel2 again"},
        Problem{"NumberAndNameDisagree", with(R"("level": 7)", R"("level": 8)"), "the file is named for level 7"},
        Problem{"ModeOfTheNumber", with(R"("name": "Test")", R"("name": "Test", "mode": 2)"), "belongs to mode 1"},
        Problem{"StartNotFlat", with("[-40, 0], [100, 0]", "[-40, 0], [2, 0], [6, 1], [100, 1]"), "start: the first 4 m"},
        Problem{"FinishOverGap", with(R"("finish": {"x": 250})", R"("finish": {"x": 125})"), "finish.x: has no ground"}),
    [](const ::testing::TestParamInfo<Problem>& i) { return std::string(i.param.name); });

TEST(LevelFile, EndGroupsByNumber) {
  for (int n = 0; n <= 14; ++n) EXPECT_EQ(level::endGroupOf(n), level::EndGroup::C) << n;
  // From 15 to 29 the groups B and A interleave, so no simple range or odd-even rule gives them.
  // The two lists together cover each of those levels once.
  for (int n : {15, 16, 17, 18, 20, 22, 24, 27, 29}) EXPECT_EQ(level::endGroupOf(n), level::EndGroup::B) << n;
  for (int n : {19, 21, 23, 25, 26, 28}) EXPECT_EQ(level::endGroupOf(n), level::EndGroup::A) << n;
  // One step outside 0..29 on either side belongs to no group.
  EXPECT_EQ(level::endGroupOf(30), level::EndGroup::None);
  EXPECT_EQ(level::endGroupOf(-1), level::EndGroup::None);
  // The markers of B and C differ only in the case of one letter, so any lookup of them must
  // respect case.
  EXPECT_STREQ(level::markerName(level::EndGroup::A), "Endpoint1");
  EXPECT_STREQ(level::markerName(level::EndGroup::B), "Endpoint");
  EXPECT_STREQ(level::markerName(level::EndGroup::C), "EndPoint");
}

TEST(LevelFile, EveryShippedLevelPassesTheChecks) {
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(ridebot::sourceAssets() / "levels")) {
    if (e.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    // The label takes the same "levels/levelNN.json" form as elsewhere, because the checks compare
    // the number in the file's name with the one inside it.
    std::string label = "levels/" + e.path().filename().string();
    level::LevelData d;
    ASSERT_NO_THROW(d = level::parseLevel(text.str(), label)) << label;
    auto problems = level::checkData(d);
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  // Without a minimum count, an empty folder would let the loop pass with nothing checked.
  EXPECT_GE(files, 3);
}

}  // namespace
