// Every shipped level, as the riding scene builds it for `--level N`: its file reads and
// passes the data checks, and the built track carries what play needs: the marker of its
// end-point group and no other, one coin in each coin group, checkpoints where the file puts
// them, each with its two flags and a volume that overlaps no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "levels/RideBot.hpp"
#include "platform/physics/Colliders.hpp"
#include "track/LevelCheck.hpp"
#include "track/LevelFile.hpp"
#include "track/LevelTrack.hpp"

namespace {

void collect(const sl::Object& o, const std::string& name, const std::string& tag, std::vector<const sl::Object*>& out) {
  if ((name.empty() || o.name() == name) && (tag.empty() || o.tag() == tag)) out.push_back(&o);
  for (auto* c : o.children()) collect(*c, name, tag, out);
}

std::vector<const sl::Object*> named(const sl::Object& root, const std::string& name) {
  std::vector<const sl::Object*> out;
  collect(root, name, "", out);
  return out;
}

std::vector<const sl::Object*> tagged(const sl::Object& root, const std::string& tag) {
  std::vector<const sl::Object*> out;
  collect(root, "", tag, out);
  return out;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, ItsFileAndItsBuiltTrackPassTheLoadersChecks) {
  const int n = GetParam();
  char file[32];
  std::snprintf(file, sizeof file, "levels/level%02d.json", n);
  std::ifstream in(ridebot::sourceAssets() / file);
  ASSERT_TRUE(in) << file;
  std::stringstream text;
  text << in.rdbuf();
  level::LevelData d;
  ASSERT_NO_THROW(d = level::parseLevel(text.str(), file)) << file;
  EXPECT_EQ(d.level, n);
  EXPECT_EQ(d.theme, n <= 14 ? "forest" : "sky");
  EXPECT_FALSE(d.name.empty());
  for (auto& p : level::checkData(d)) ADD_FAILURE() << p;

  ridebot::Session s("GamePlay", n);
  ASSERT_TRUE(s.ok()) << s.error();
  sl::InputScript none;
  s.frame(none);  // the level set-up shows the chosen level on the first frame
  LevelTrack* track = s.engine().scene().findFirst<LevelTrack>();  // the one level shown
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->outcome, LevelTrack::Outcome::Built) << track->message;
  EXPECT_EQ(track->level, n);
  EXPECT_EQ(track->file, file);
  for (auto& p : track->problems) ADD_FAILURE() << p;
  const sl::Object& root = track->object();

  // The end point of its group: "Endpoint1" (A), "Endpoint" (B) or "EndPoint" (C), exact case.
  const char* marker = level::markerName(level::endGroupOf(n));
  ASSERT_STRNE(marker, "");
  EXPECT_EQ(named(root, marker).size(), 1u) << marker;
  for (const char* other : {"Endpoint1", "Endpoint", "EndPoint"}) {
    if (std::string(other) != marker) {
      EXPECT_TRUE(named(root, other).empty()) << other;
    }
  }
  auto finish = named(root, "finishpoint");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0]->tag(), "Finish");
  EXPECT_NEAR(finish[0]->position().x, d.finishX, 0.01f);

  // Three coins, one in each group, each a trigger the rider can reach between start and finish.
  for (const char* g : {"CheckcoinsA", "CheckcoinsB", "CheckcoinsC"}) {
    auto grp = named(root, g);
    ASSERT_EQ(grp.size(), 1u) << g;
    auto coins = tagged(*grp[0], "Coin");
    ASSERT_EQ(coins.size(), 1u) << g;
    ASSERT_NE(coins[0]->get<sl::Collider>(), nullptr) << g;
    EXPECT_TRUE(coins[0]->get<sl::Collider>()->isTrigger) << g;
    EXPECT_GT(coins[0]->position().x, d.startX) << g;
    EXPECT_LT(coins[0]->position().x, d.finishX) << g;
  }
  EXPECT_EQ(tagged(root, "Coin").size(), 3u);

  // Checkpoints: as many as the file gives, two flags each (before shown, after hidden), and
  // trigger volumes that never overlap, so passing one never also passes its neighbour.
  auto cps = tagged(root, "checkpoint");
  ASSERT_EQ(cps.size(), d.checkpoints.size());
  ASSERT_FALSE(cps.empty());
  std::vector<std::pair<float, float>> spans;
  for (auto* cp : cps) {
    ASSERT_EQ(cp->children().size(), 2u) << cp->path();
    EXPECT_TRUE(cp->children()[0]->activeSelf()) << cp->path();
    EXPECT_FALSE(cp->children()[1]->activeSelf()) << cp->path();
    auto* box = cp->get<sl::BoxCollider>();
    ASSERT_NE(box, nullptr) << cp->path();
    EXPECT_TRUE(box->isTrigger) << cp->path();
    float mid = cp->position().x + box->center.x * cp->localScale().x;
    float half = box->size.x * std::abs(cp->localScale().x) / 2;
    spans.push_back({mid - half, mid + half});
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    EXPECT_LT(spans[i - 1].second, spans[i].first) << "checkpoint volumes overlap near x = " << spans[i].first;
  EXPECT_FALSE(tagged(root, "trans").empty());  // hurdles
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 30), [](const ::testing::TestParamInfo<int>& i) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", i.param);
  return std::string(name);
});

}  // namespace
