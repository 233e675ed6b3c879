// The plain rules of level play: end-point groups, unlock keys, paint numbers, HUD figures.
#include <gtest/gtest.h>

#include "track/TrackRules.hpp"

using track::EndGroup;

namespace {

// The end-point rule written out as its table of level ranges, independently of the code.
EndGroup expectedGroup(int L, bool m1, bool m2) {
  auto in = [L](std::initializer_list<int> s) { return std::find(s.begin(), s.end(), L) != s.end(); };
  // Mode_1 matters just for levels 0 to 14; Mode_2 matters just for 15 and 19. The remaining
  // levels up to 29 have a fixed group whatever the flags say.
  if (L >= 0 && L <= 14) return m1 ? EndGroup::C : EndGroup::None;
  if (L == 15) return m2 ? EndGroup::B : EndGroup::None;
  if (in({16, 17, 18, 20, 22, 24, 27, 29})) return EndGroup::B;
  if (L == 19) return m2 ? EndGroup::A : EndGroup::None;
  if (in({21, 23, 25, 26, 28})) return EndGroup::A;
  // Reached by numbers outside 0 to 29, such as the 30 to 34 that the test below also tries.
  return EndGroup::None;
}

}  // namespace

TEST(EndPointRule, EveryLevelNumberAndFlagPair) {
  for (int L = 0; L <= 34; ++L)
    for (int flags = 0; flags < 4; ++flags) {
      // Bit 0 is Mode_1 and bit 1 is Mode_2, so the four values cover every pair; 2 means Mode_2
      // alone.
      bool m1 = flags & 1, m2 = flags & 2;
      EXPECT_EQ(track::endPointGroup(L, m1, m2), expectedGroup(L, m1, m2))
          << "level " << L << " Mode_1 " << m1 << " Mode_2 " << m2;
    }
}

TEST(EndPointRule, MarkerNamesDifferOnlyInCaseBetweenBAndC) {
  EXPECT_STREQ(track::endPointMarker(EndGroup::A), "Endpoint1");
  EXPECT_STREQ(track::endPointMarker(EndGroup::B), "Endpoint");
  EXPECT_STREQ(track::endPointMarker(EndGroup::C), "EndPoint");
  // No group gives an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(track::endPointMarker(EndGroup::None), "");
}

TEST(UnlockKeys, EachModeOpensItsNextLevelAndItsLastOpensNothing) {
  struct Case { int level; const char* key; };
  // Up to level 13 the key is the level plus one (13 gives "l14"); from 15 to 28 it is the level's
  // own number. The cases include both sides of the gap at 14, and numbers outside the range.
  const Case cases[] = {{0, "l1"}, {7, "l8"}, {13, "l14"}, {14, ""}, {15, "l15"}, {16, "l16"},
                        {28, "l28"}, {29, ""}, {30, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(track::unlockKeyAfterFinish(c.level), c.key) << "level " << c.level;
}

TEST(PaintTable, NumbersPickTheModelsMaterialAndTexture) {
  struct Case { int v, model, texture; };
  // For 1 to 16 the model is (v - 1) / 4 and the texture the remainder: 7 gives 6 / 4 = 1 and
  // remainder 2. Anything outside gives -1 for both.
  const Case cases[] = {{0, -1, -1}, {1, 0, 0}, {4, 0, 3}, {5, 1, 0}, {7, 1, 2}, {8, 1, 3},
                        {9, 2, 0}, {12, 2, 3}, {13, 3, 0}, {16, 3, 3}, {17, -1, -1}, {-3, -1, -1}};
  for (const Case& c : cases) {
    auto s = track::paintSlot(c.v);
    EXPECT_EQ(s.model, c.model) << "paint " << c.v;
    EXPECT_EQ(s.texture, c.texture) << "paint " << c.v;
  }
}

TEST(HudText, FailCounterAndTimerWithOneDecimal) {
  EXPECT_EQ(track::failText(1), "1/3");
  // The count is not capped at the three it is shown against.
  EXPECT_EQ(track::failText(4), "4/3");
  EXPECT_EQ(track::timerText(1.0f), "1.0");
  EXPECT_EQ(track::timerText(12.34f), "12.3");
  EXPECT_EQ(track::timerText(3.5f), "3.5");
  // 0.25 is exact in binary, so this is a true tie and must round up; printf's usual
  // round-half-to-even would print 0.2.
  EXPECT_EQ(track::timerText(0.25f), "0.3");
  EXPECT_EQ(track::timerText(59.96f), "60.0");
}
