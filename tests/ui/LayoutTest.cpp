// Anchored boxes on canvases of any shape, nesting, scale, alpha, clipping and draw order.
#include "UiFixture.hpp"

#include "AllocationCounter.hpp"
#include "platform/ui/UiText.hpp"

using namespace uitest;

namespace {

// The window is in pixels, while min, the expected top-left corner, is in canvas units. The canvas
// is at least 1280 by 720 and grows along one axis to match the window's shape: 2400x1080 divides
// by 1.5 into 1600x720, and 1024x768 divides by 0.8 into 1280x960.
struct AnchorCase {
  const char* name;
  glm::vec2 window;
  const char* path;
  glm::vec2 min;
};

// Each branch under Root tries one rule. A and A1 multiply alpha through Group, which has no
// UiElement; B clips the wider B1; Pop halves the size of Ok. Root's panel fills the canvas but
// has blocksInput off, otherwise it would take input at every point the tests probe.
const char* kLayers = R"({"objects": [
  {"name": "Root", "components": [{"type": "UiElement", "stretch": true},
                                  {"type": "UiPanel", "style": "plain", "color": [1, 0, 0, 1], "blocksInput": false}],
   "children": [
     {"name": "A", "components": [{"type": "UiElement", "anchor": "top-left", "position": [100, 100],
                                   "size": [400, 200], "pivot": [0, 0], "alpha": 0.5},
                                  {"type": "UiPanel", "style": "plain", "color": [0, 1, 0, 1]}],
      "children": [{"name": "Group", "children": [
        {"name": "A1", "components": [{"type": "UiElement", "anchor": "bottom-right", "position": [-10, -10],
                                       "size": [50, 50], "pivot": [1, 1], "alpha": 0.5},
                                      {"type": "UiPanel", "style": "plain", "color": [0, 0, 1, 1]}]}]}]},
     {"name": "B", "components": [{"type": "UiElement", "anchor": "center", "size": [300, 100], "clip": true},
                                  {"type": "UiPanel", "style": "plain", "color": [1, 1, 0, 1]}],
      "children": [{"name": "B1", "components": [{"type": "UiElement", "size": [600, 50]},
                                                 {"type": "UiPanel", "style": "plain", "color": [0, 1, 1, 1]}]}]},
     {"name": "Pop", "components": [{"type": "UiElement", "anchor": "top-left", "position": [1000, 400],
                                     "size": [200, 200], "pivot": [0, 0], "scale": 0.5}],
      "children": [{"name": "Ok", "components": [
        {"type": "UiElement", "anchor": "top-left", "size": [100, 100], "pivot": [0, 0]},
        {"type": "UiButton", "onClick": {"target": "/Root/Probe", "method": "Ping"}}]}]},
     {"name": "Probe", "components": [{"type": "UiProbe"}]}
   ]}
]})";

}  // namespace

TEST_F(UiTest, AnchorsKeepCornersOnEveryCanvas) {
  // A corner is the anchor point plus the position, less the pivot's share of the size. On the
  // 1600 wide canvas Accel starts at 1600 - 40 - 160 = 1400, and Play at 800 - 100 = 700. On the
  // 960 high canvas Accel starts at y 960 - 40 - 160 = 760.
  const AnchorCase cases[] = {
      {"16:9 bottom-right", {1280, 720}, "Hud/Accel", {1080, 520}},
      {"wide bottom-right", {2400, 1080}, "Hud/Accel", {1400, 520}},
      {"wide bottom-left", {2400, 1080}, "Hud/Brake", {40, 520}},
      {"wide top-right", {2400, 1080}, "Hud/Level3", {1360, 40}},
      {"wide centre", {2400, 1080}, "Hud/Play", {700, 310}},
      {"wide bottom middle", {2400, 1080}, "Hud/Volume", {600, 600}},
      {"nested in top-right", {2400, 1080}, "Hud/Level3/Badge", {1430, 60}},
      {"4:3 bottom-right", {1024, 768}, "Hud/Accel", {1080, 760}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the scene anew for each window, so no layout carries over from the case before.
    loadHud(c.window);
    EXPECT_NEAR(box(c.path).min.x, c.min.x, 1e-3);
    EXPECT_NEAR(box(c.path).min.y, c.min.y, 1e-3);
  }
}

TEST_F(UiTest, InputPositionsStretchOntoTheCanvas) {
  struct Case {
    const char* name;
    glm::vec2 window;
    glm::vec2 input;  // where the feed puts a finger on the bottom-right button's centre
  };
  // Input arrives in a 1280x720 space whatever the window's shape, and each axis is stretched onto
  // the canvas separately. The wide case puts the button's centre, canvas x 1480 of 1600, at input
  // x 1184. The 4:3 case puts y 840 of 960 at 630.
  const Case cases[] = {
      {"16:9", {1280, 720}, {1160, 600}},
      {"wide: canvas x 1480 of 1600", {2400, 1080}, {1480.0f * 1280 / 1600, 600}},
      {"4:3: canvas y 840 of 960", {1024, 768}, {1160, 840.0f * 720 / 960}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadHud(c.window);
    input().touchDown(0, c.input);
    frame();
    // An exact match works in every round because each load brings a new probe. The AccelerateStop
    // that the lift below causes stays behind with the old one.
    EXPECT_EQ(calls(), std::vector<std::string>{"AccelerateStart"});
    input().touchUp(0);
    frame();
  }
}

TEST_F(UiTest, DrawListRunsParentsFirstAndMultipliesAlpha) {
  ASSERT_TRUE(load(kLayers)) << engine().lastError();
  frame();
  // A draw list entry cut down to what is compared: 'r' for a rectangle, '(' and ')' for the start
  // and end of a clip. Colour and alpha matter only for 'r'.
  struct Seen {
    char kind;
    glm::vec4 color;
    float alpha;
  };
  std::vector<Seen> seen;
  for (auto& e : ui().drawList().elements) {
    if (auto* r = std::get_if<sl::gfx::UiRect>(&e)) seen.push_back({'r', r->color, r->alpha});
    else if (std::holds_alternative<sl::gfx::UiClipBegin>(e)) seen.push_back({'(', {}, 0});
    else if (std::holds_alternative<sl::gfx::UiClipEnd>(e)) seen.push_back({')', {}, 0});
  }
  // Depth first, the order is Root, A, A1, B, the clip's start, B1 and the clip's end. B's own
  // rectangle comes before its clip, so only its children are cut. Pop and Ok have no panel and
  // add no rectangle.
  const std::vector<std::pair<char, glm::vec4>> order = {
      {'r', {1, 0, 0, 1}}, {'r', {0, 1, 0, 1}}, {'r', {0, 0, 1, 1}},
      {'r', {1, 1, 0, 1}}, {'(', {}}, {'r', {0, 1, 1, 1}}, {')', {}}};
  // Must stop the test on a mismatch, since the loop and the alpha checks below index seen by the
  // expected positions.
  ASSERT_EQ(seen.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, order[i].first);
    if (order[i].first == 'r') {
      EXPECT_EQ(seen[i].color, order[i].second);
    }
  }
  // Index 1 is A with 0.5, index 2 is A1 with 0.5 * 0.5 = 0.25, and index 3 is B, which sets no
  // alpha.
  EXPECT_FLOAT_EQ(seen[1].alpha, 0.5f);
  EXPECT_FLOAT_EQ(seen[2].alpha, 0.25f) << "alpha multiplies through a plain container";
  EXPECT_FLOAT_EQ(seen[3].alpha, 1.0f) << "a sibling does not inherit it";
  // A1 hangs in A's bottom-right corner through the container between them.
  EXPECT_EQ(box("Root/A/Group/A1").min, glm::vec2(100 + 400 - 10 - 50, 100 + 200 - 10 - 50));
}

TEST_F(UiTest, ScaledElementScalesItsSubtreeForDrawingAndInput) {
  ASSERT_TRUE(load(kLayers)) << engine().lastError();
  frame();
  // Pop scales by 0.5 about its top-left pivot (1000, 400).
  const sl::UiBox ok = box("Root/Pop/Ok");
  // The pivot is the fixed point of the scaling, so Ok's corner stays put while its 100 units
  // shrink to 50. It now ends at (1050, 450), where it would have ended at (1100, 500) unscaled.
  EXPECT_EQ(ok.min, glm::vec2(1000, 400));
  EXPECT_EQ(ok.size, glm::vec2(50, 50));
  // The probe sits under Root in this scene, so the fixture's calls(), which looks for
  // GameManager, cannot be used. The reference keeps showing calls that arrive after it was taken.
  auto& calls = engine().scene().findPath("Root/Probe")->get<UiProbe>()->calls;
  tap({1060, 460});  // inside Ok's unscaled box, outside the scaled one
  EXPECT_TRUE(calls.empty());
  tap({1040, 440});
  EXPECT_EQ(calls, std::vector<std::string>{"Ping"});
}

TEST_F(UiTest, ClippedChildTakesInputOnlyInsideTheClip) {
  ASSERT_TRUE(load(kLayers)) << engine().lastError();
  // B1 is centred on B and would span x 340..940 by itself. Both points below lie within that
  // span, and only x 500 is also within B.
  frame();
  // B1 (600 wide) overflows B (300 wide, x 490..790); outside B it is cut away.
  EXPECT_TRUE(ui().blocksAt({500, 360}));
  EXPECT_FALSE(ui().blocksAt({400, 360}));
}

TEST_F(UiTest, StableScreenBuildsItsFrameWithoutAllocating) {
  loadHud();
  auto& label = *object("Hud/Play/Label").get<sl::UiText>();
  // Text this long lives on the heap, so a copy into a new string on each frame would show up in
  // the count.
  label.setText("a label far longer than any small-string buffer");
  input().mouseMove(centre("Garage"));  // hovered, so the hover path runs too
  // Two frames before counting give reused buffers time to grow to the size this screen needs.
  frame();
  frame();
  // A negative count means that this build has no counter, so there is nothing to compare.
  if (uitest::allocations() < 0) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
  const long before = uitest::allocations();
  // Calls the UI's own end-of-frame step directly, which keeps allocations elsewhere in the
  // engine's frame out of the count.
  for (int i = 0; i < 5; ++i) ui().endOfUpdates();
  EXPECT_EQ(uitest::allocations() - before, 0);
  // Checks that the long label really is in the draw list, because an empty list would also build
  // without allocating.
  bool shown = false;
  for (auto& e : ui().drawList().elements)
    if (auto* t = std::get_if<sl::gfx::UiText>(&e)) shown = shown || t->text == label.text;
  EXPECT_TRUE(shown);
}
