// Sliders follow a dragging finger, clamp to their range and tell their target.
#include "UiFixture.hpp"

using namespace uitest;

namespace {
struct DragStep {
  glm::vec2 to;
  float expected;
};
}  // namespace

TEST_F(UiTest, SliderFollowsADragAndClamps) {
  loadHud();
  auto& slider = *object("Hud/Volume").get<sl::UiSlider>();
  // The box spans x 440..840; the 60 px knob's centre travels 470..810.
  ASSERT_EQ(box("Hud/Volume").min, glm::vec2(440, 600));
  const DragStep steps[] = {
      {{470, 630}, 0.0f},     // down on the left end: jumps there
      {{640, 630}, 0.5f},     // the middle
      {{725, 630}, 0.75f},
      {{1200, 400}, 1.0f},    // far off the slider: still dragging, clamped
      {{100, 700}, 0.0f},
      {{555, 640}, 0.25f},
  };
  input().touchDown(3, steps[0].to);
  frame();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.to.x);
    input().touchMove(3, s.to);
    frame();
    EXPECT_NEAR(slider.value(), s.expected, 1e-4);
    EXPECT_NEAR(probe().volume, s.expected, 1e-4) << "onChanged writes the field";
    EXPECT_TRUE(slider.dragging());
  }
  const size_t changes = calls().size();
  EXPECT_EQ(changes, std::size(steps)) << "one VolumeChanged per change";
  input().touchUp(3);
  frame();
  EXPECT_FALSE(slider.dragging());
  EXPECT_NEAR(slider.value(), 0.25f, 1e-4);
  EXPECT_EQ(calls().size(), changes) << "lifting where it already is changes nothing";
}

TEST_F(UiTest, WholeNumberSliderRoundsIntoAnIntField) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "UiProbe"}]},
    {"name": "Notches", "components": [
      {"type": "UiElement", "anchor": "top-left", "position": [100, 100], "size": [520, 20], "pivot": [0, 0]},
      {"type": "UiSlider", "min": 0, "max": 10, "value": 42, "wholeNumbers": true,
       "onChanged": {"target": "/GameManager", "field": "notches"}}]}]})"))
      << engine().lastError();
  auto& slider = *object("Notches").get<sl::UiSlider>();
  EXPECT_EQ(slider.value(), 10.0f) << "a file value beyond max is brought within range";
  frame();
  // Knob centre travels 110..610: 50 px per notch.
  input().mouseMove({110 + 50 * 3.4f, 110});
  input().mouseButton(0, true);
  frame();
  EXPECT_EQ(slider.value(), 3.0f);
  EXPECT_EQ(probe().notches, 3);
  input().mouseMove({110 + 50 * 7.6f, 300});
  frame();
  EXPECT_EQ(slider.value(), 8.0f);
  EXPECT_EQ(probe().notches, 8);
  input().mouseButton(0, false);
  frame();
  input().mouseMove({110, 110});
  frame();
  EXPECT_EQ(slider.value(), 8.0f) << "an unheld mouse does not drag";
}
