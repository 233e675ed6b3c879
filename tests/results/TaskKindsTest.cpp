// The task-kind table over every level number, the wording of the task lines, and where
// the targets come from.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/TempAssets.hpp"
#include "results/TaskKinds.hpp"

namespace {

using results::TaskKind;

// Checks the task shown for a level: its kind, its wording and its target seconds. The kind table
// is built once as a list of cases, and each case becomes a test of its own, with levels -1 and 30
// standing just outside the valid range. The wording tests pass their target lists in directly, so
// they need no assets. The target tests write a small results prefab into a temporary asset folder
// and read it back, and a last test reads the source assets.
struct KindCase {
  int level;
  std::optional<TaskKind> kind;
};

// Evaluated while gtest registers the parameterized tests, not inside a test body.
std::vector<KindCase> allLevels() {
  // The table as the game's design lists it, written out by kind.
  const std::map<TaskKind, std::vector<int>> byKind = {
      {TaskKind::NoCrash, {0, 3, 5, 8, 12}},
      {TaskKind::Time16_25_26_29, {1, 10, 11, 14}},
      {TaskKind::Mode2Time, {2, 4, 6, 7, 9, 13}},
      {TaskKind::LevelTime, {15, 16, 17, 18}},
      {TaskKind::Level5Time, {19, 20, 22, 23, 25, 26, 28, 29}},
      {TaskKind::Backflip, {21, 24, 27}},
  };
  std::vector<KindCase> cases;
  for (int level = -1; level <= 30; ++level) {
    // Stays empty when no list names the level, which is the expected answer for -1 and 30.
    KindCase c{level, std::nullopt};
    for (auto& [kind, levels] : byKind)
      for (int l : levels)
        if (l == level) {
          // Without this check a level in two lists would silently take the kind that comes later
          // in the map's key order.
          EXPECT_FALSE(c.kind) << "level " << level << " listed twice";
          c.kind = kind;
        }
    cases.push_back(c);
  }
  return cases;
}

// gtest finds this by argument type and uses it to print the parameter in failure messages.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "level " << c.level; }

class TaskKindTable : public ::testing::TestWithParam<KindCase> {};

TEST_P(TaskKindTable, GivesTheLevelItsOneKind) {
  const KindCase& c = GetParam();
  EXPECT_EQ(results::taskKind(c.level), c.kind);
  // The comparison above also passes when both sides are empty, so a level left out of the table
  // and of taskKind alike would slip through without this.
  if (c.level >= 0 && c.level < 30) {
    EXPECT_TRUE(c.kind) << "every level 0..29 has a kind";
  }
}

INSTANTIATE_TEST_SUITE_P(LevelsMinus1To30, TaskKindTable, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<KindCase>& i) {
                           // gtest allows only letters, digits and underscores in a test name, so
                           // the minus sign has to be spelled out. Level 3 becomes "Level3_" plus
                           // its kind's name, so the kind names must keep to those characters too.
                           std::string n = i.param.level < 0 ? "LevelMinus1" : "Level" + std::to_string(i.param.level);
                           return n + "_" + (i.param.kind ? results::taskKindName(*i.param.kind) : "None");
                         });

TEST(TaskLines, TimedKindsNameTheirOwnTarget) {
  // Four different values, so a line that picks the wrong entry shows the wrong number.
  const std::vector<int> targets{61, 72, 43, 54};
  EXPECT_EQ(results::taskLine(15, targets), "Finish in 61 s or less");  // level time: entry 0
  EXPECT_EQ(results::taskLine(19, targets), "Finish in 72 s or less");  // level-5 time: entry 1
  EXPECT_EQ(results::taskLine(2, targets), "Finish in 43 s or less");   // Mode 2 time: entry 2
  EXPECT_EQ(results::taskLine(1, targets), "Finish in 54 s or less");   // 16/25/26/29 time: entry 3
  EXPECT_EQ(results::taskLine(0, targets), "Finish without a single crash");
  EXPECT_EQ(results::taskLine(21, targets), "Land 2 back flips");
  EXPECT_EQ(results::taskLine(30, targets), "");
  EXPECT_EQ(results::taskLine(-1, targets), "");
}

TEST(TaskLines, AShortTargetListStillReadsAsATask) {
  // Level 1 takes entry 3, which a list of two does not have; the line then drops the number
  // instead of reading past the end.
  EXPECT_EQ(results::taskLine(1, {60, 75}), "Finish as fast as you can");
}

class TargetFile : public ::testing::Test {
 protected:
  sltest::TempAssets assets;
  // Takes the list as raw JSON text so that a test can also write a malformed one. The file opens
  // with a comment line, so reading the targets back also depends on the parser accepting
  // comments.
  void prefab(const std::string& targetTime) {
    assets.write("prefabs/ResultPanels.json",
                 "// the results prefab\n{\"name\": \"Results\", \"children\": [{\"name\": \"CompletePanel\", "
                 "\"components\": [{\"type\": \"completePanel\", \"TargetTime\": " + targetTime + "}]}]}");
  }
};

TEST_F(TargetFile, ReadsTheCompletePanelsTargets) {
  prefab("[11, 22, 33, 44]");
  EXPECT_EQ(results::targetTimes(assets.root()), (std::vector<int>{11, 22, 33, 44}));
}

TEST_F(TargetFile, FallsBackToTheBuiltInTargetsOnABrokenOrMissingFile) {
  // Has to come first: every later step writes the prefab into the same temporary folder.
  EXPECT_EQ(results::targetTimes(assets.root()), results::kDefaultTargetTime) << "no file";
  prefab("[11, 22]");
  EXPECT_EQ(results::targetTimes(assets.root()), results::kDefaultTargetTime) << "too few targets";
  // One bad entry rejects the whole list; the three good numbers are not mixed with built-in ones.
  prefab("[11, 22, \"fast\", 44]");
  EXPECT_EQ(results::targetTimes(assets.root()), results::kDefaultTargetTime) << "not a number";
  assets.write("prefabs/ResultPanels.json", "{\"name\": ");
  EXPECT_EQ(results::targetTimes(assets.root()), results::kDefaultTargetTime) << "broken JSON";
}

TEST(ShippedPrefab, AgreesWithTheBuiltInTargets) {
  // The menu falls back to the built-in targets only when the prefab cannot be read; both
  // must name the same seconds.
  EXPECT_EQ(results::targetTimes(SL_SOURCE_ASSETS), results::kDefaultTargetTime);
}

}  // namespace
