// Reference-canvas mapping: the rule every UI element and every touch goes through.
#include <gtest/gtest.h>

#include "platform/render/Ui.hpp"

namespace {

using namespace sl::gfx;

// Checks how window pixels map to a canvas based on 1280 by 720, and how anchored elements and
// text are placed on it. forWindow derives one scale and a canvas size from the window; toWindow
// multiplies by that scale and toCanvas undoes it. Each case pairs a window with the scale and
// canvas worked out by hand. Canvas positions start at the top left, with y growing downward.
struct Case {
  const char* name;
  glm::vec2 window;
  float scale;
  glm::vec2 canvas;
};

class CanvasCase : public ::testing::TestWithParam<Case> {};

TEST_P(CanvasCase, ScalesUniformlyAndCoversTheWindow) {
  const Case& c = GetParam();
  const UiCanvas canvas = UiCanvas::forWindow(c.window);
  // The scale is the smaller of width / 1280 and height / 720, and the other axis gets the spare
  // room. The phone gives min(1.875, 1.5) = 1.5 and a canvas 2400 / 1.5 = 1600 wide; the tablet
  // gives min(1.6, 2.13) = 1.6 and a canvas 1536 / 1.6 = 960 high.
  EXPECT_FLOAT_EQ(canvas.scale, c.scale);
  EXPECT_NEAR(canvas.size.x, c.canvas.x, 1e-3f);
  EXPECT_NEAR(canvas.size.y, c.canvas.y, 1e-3f);
  // Corners land on the window's corners: nothing is letterboxed.
  const glm::vec2 br = canvas.toWindow(canvas.anchorPoint(Anchor::BottomRight));
  EXPECT_NEAR(br.x, c.window.x, 1e-2f);
  EXPECT_NEAR(br.y, c.window.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasCase,
                         ::testing::Values(Case{"reference", {1280, 720}, 1.0f, {1280, 720}},
                                           Case{"full_hd", {1920, 1080}, 1.5f, {1280, 720}},
                                           Case{"phone", {2400, 1080}, 1.5f, {1600, 720}},
                                           Case{"tablet", {2048, 1536}, 1.6f, {1280, 960}},
                                           Case{"small", {640, 360}, 0.5f, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, AnchorsFollowTheirEdges) {
  const UiCanvas c = UiCanvas::forWindow({2400, 1080});
  EXPECT_EQ(c.anchorPoint(Anchor::TopLeft), glm::vec2(0, 0));
  EXPECT_EQ(c.anchorPoint(Anchor::TopRight), glm::vec2(1600, 0));
  EXPECT_EQ(c.anchorPoint(Anchor::Center), glm::vec2(800, 360));
  EXPECT_EQ(c.anchorPoint(Anchor::Bottom), glm::vec2(800, 720));
  // A 96 px button 24 px in from the top-right corner keeps to that corner.
  const glm::vec2 tl = c.place(Anchor::TopRight, {-24, 24}, {96, 96}, {1, 0});
  // The last argument picks the point of the button that is pinned, here its top right corner, so
  // the full width is subtracted: x is 1480.
  EXPECT_EQ(tl, glm::vec2(1600 - 24 - 96, 24));
  // Margins scale with the canvas: 24 units at scale 1.5 are 36 window pixels.
  EXPECT_EQ(c.toWindow(tl + glm::vec2(96, 0)), glm::vec2(2400 - 36, 36));
}

TEST(Canvas, TouchesMapBackToTheCanvas) {
  const UiCanvas c = UiCanvas::forWindow({2400, 1080});
  EXPECT_EQ(c.toCanvas({2400, 1080}), glm::vec2(1600, 720));
  // Exact equality works because 123 * 1.5 and 456 * 1.5 have exact float values.
  EXPECT_EQ(c.toCanvas(c.toWindow({123, 456})), glm::vec2(123, 456));
}

TEST(Canvas, DegenerateWindowGivesTheReference) {
  // A window without area would give scale 0, and mapping touches back would divide by it.
  const UiCanvas c = UiCanvas::forWindow({0, 0});
  EXPECT_EQ(c.scale, 1.0f);
  EXPECT_EQ(c.size, glm::vec2(1280, 720));
}

TEST(TextPlacement, AlignmentPicksThePointOfTheBox) {
  // At the reference size the scale is 1 and the centre is (640, 360), so the offsets below come
  // from the alignment alone.
  const UiCanvas c = UiCanvas::forWindow({1280, 720});
  UiText t;
  t.anchor = Anchor::Center;
  t.pos = {0, 0};
  t.size = 32;
  const glm::vec2 box{200, 32};
  t.align = TextAlign::Right;
  t.valign = VAlign::Bottom;
  // The box's bottom right corner sits on the point, so the whole box is subtracted: (440, 328).
  EXPECT_EQ(textTopLeft(c, t, box), glm::vec2(640 - 200, 360 - 32));
  t.align = TextAlign::Center;
  t.valign = VAlign::Top;
  EXPECT_EQ(textTopLeft(c, t, box), glm::vec2(540, 360));
  // Middle centres the capitals on the point: the top sits above it by less than half the size.
  t.valign = VAlign::Middle;
  const float top = textTopLeft(c, t, box).y;
  EXPECT_LT(top, 360.0f);
  EXPECT_GT(top, 360.0f - 32.0f);
}

}  // namespace
