// Text measuring and layout work without GL: the UI lays out headless with them.
#include <gtest/gtest.h>

#include "platform/render/Font.hpp"
#include "platform/render/Ui.hpp"

namespace {

using namespace sl::gfx;

// Checks how text is measured, wrapped and placed, using font data alone and no GL context. The
// fixture shares the regular and bold faces and skips its tests when the regular one cannot be
// loaded. The UTF-8 decoder and the fallback for a missing font need no installed font, so they
// stand outside the fixture and run regardless.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::get(FontStyle::Regular).ok()) GTEST_SKIP() << "DejaVu fonts not installed";
  }
  const Font& regular = Font::get(FontStyle::Regular);
  const Font& bold = Font::get(FontStyle::Bold);
};

TEST_F(FontTest, WiderTextMeasuresWider) {
  EXPECT_LT(regular.measure("iii", 24).x, regular.measure("WWW", 24).x);
  EXPECT_LT(regular.measure("Level", 24).x, regular.measure("Level 12", 24).x);
  EXPECT_LT(regular.measure("NEXT", 32).x, bold.measure("NEXT", 32).x);
  EXPECT_EQ(regular.measure("", 24).x, 0.0f);
}

TEST_F(FontTest, SizeScalesLinearly) {
  const glm::vec2 small = bold.measure("00:42.18", 20);
  const glm::vec2 big = bold.measure("00:42.18", 60);
  EXPECT_NEAR(big.x, small.x * 3.0f, small.x * 0.01f);
  EXPECT_FLOAT_EQ(small.y, 20.0f);  // one line is exactly the size tall
  EXPECT_FLOAT_EQ(big.y, 60.0f);
}

TEST_F(FontTest, LinesStackByLineHeight) {
  const glm::vec2 two = regular.measure("first\nsecond line", 24);
  // Height is (lines - 1) · lineHeight + size: the last line adds only its own size.
  EXPECT_FLOAT_EQ(two.y, regular.lineHeight(24) + 24.0f);
  EXPECT_FLOAT_EQ(two.x, regular.measure("second line", 24).x);
}

TEST_F(FontTest, WrappingStaysInsideTheWidth) {
  const std::string text = "Land the backflip on both wheels to earn the third star";
  const glm::vec2 wrapped = regular.measure(text, 24, 260);
  EXPECT_LE(wrapped.x, 260.0f);
  EXPECT_GT(wrapped.y, 24.0f * 2.0f);
  // Inverts that height formula. The extra 1.5 is one for the last line plus a half so that the
  // cast rounds: three lines give 2 + 1.5 = 3.5, cut to 3.
  EXPECT_EQ(regular.layout(text, 24, 260).lines, int((wrapped.y - 24.0f) / regular.lineHeight(24) + 1.5f));
}

TEST_F(FontTest, UnknownCharactersMeasureAsAQuestionMark) {
  // Three bytes but one character, so it must measure as one question mark, not three.
  EXPECT_FLOAT_EQ(regular.measure("\xE4\xB8\xAD", 24).x, regular.measure("?", 24).x);  // a CJK ideograph
  EXPECT_GT(regular.measure("caf\xC3\xA9", 24).x, regular.measure("caf", 24).x);       // é is in the set
}

TEST_F(FontTest, LayoutPlacesOneQuadPerVisibleGlyphAndAligns) {
  const TextLayout left = bold.layout("A B", 40, 0, TextAlign::Left);
  EXPECT_EQ(left.quads.size(), 2u);  // the space has no quad
  const TextLayout centred = bold.layout("WIDE\nI", 40, 0, TextAlign::Center);
  ASSERT_EQ(centred.quads.size(), 5u);
  const GlyphQuad& i = centred.quads.back();
  // The last quad is the lone I, whose middle must match the middle of the wider first line. The 4
  // px slack allows for uneven space around the glyph.
  EXPECT_NEAR((i.p0.x + i.p1.x) * 0.5f, centred.size.x * 0.5f, 4.0f);
  EXPECT_GT(i.p0.y, centred.quads.front().p1.y - 10.0f);  // second line below the first
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x98\x85"), (std::vector<std::uint32_t>{'A', 0xE9, 0x2605}));
  // The literal is split because \xFFa would be read as a single hex escape.
  EXPECT_EQ(decodeUtf8("\xFF"
                       "a"),
            (std::vector<std::uint32_t>{0xFFFD, 'a'}));
  // A sequence cut short yields one replacement per byte.
  EXPECT_EQ(decodeUtf8("\xE2\x98"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
}

TEST(MissingFont, FallsBackToEstimates) {
  const Font f("/nonexistent/font.ttf");
  EXPECT_FALSE(f.ok());
  EXPECT_GT(f.measure("abc", 20).x, 0.0f);
  EXPECT_TRUE(f.atlas().glyphs.empty());
}

}  // namespace
