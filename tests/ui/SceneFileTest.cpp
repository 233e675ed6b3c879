// UI fields in scene files: what reads, and what a file is refused for.
#include "UiFixture.hpp"

#include "platform/render/Palette.hpp"
#include "platform/ui/UiIcon.hpp"
#include "platform/ui/UiPanel.hpp"
#include "platform/ui/UiText.hpp"

using namespace uitest;

namespace {

/// A scene with one object "Menu/Button" carrying `components`, and the probe.
std::string sceneWith(const std::string& components) {
  // The text is pasted between the brackets of the "components" array, so callers pass one or more
  // JSON objects separated by commas, without brackets of their own. GameManager stands at the top
  // level, where the target "/GameManager" finds it.
  return R"({"objects": [{"name": "GameManager", "components": [{"type": "UiProbe"}]},
    {"name": "Menu", "children": [{"name": "Button", "components": [)" + components + "]}]}]}";
}

// One broken component and the pieces of text its error must contain, so the wording around them
// is free to change.
struct Refusal {
  const char* name;
  std::string components;
  std::vector<std::string> mentions;  // every one must appear in the message
};

}  // namespace

TEST_F(UiTest, FileIsRefusedForBrokenUiFields) {
  // The first case checks the whole trail an author needs: file, object, component, field, the
  // misspelt method and the type searched for it. The others change one thing each: Ping takes no
  // argument but is given a text, Level gets both an int and a text, and "#12345" has five digits.
  const Refusal cases[] = {
      {"missing method",
       R"({"type": "UiButton", "onClick": {"target": "/GameManager", "method": "LevelFuncton", "int": 3}})",
       {"scenes/Hud.json", "Menu/Button", "UiButton", "onClick", "LevelFuncton", "UiProbe"}},
      {"method of another kind",
       R"({"type": "UiButton", "onPress": {"target": "/GameManager", "method": "Ping", "text": "x"}})",
       {"Menu/Button", "onPress", "\"Ping\"", "taking a text"}},
      {"target names nothing",
       R"({"type": "UiButton", "onRelease": {"target": "/Nobody", "method": "Ping"}})",
       {"Menu/Button", "onRelease", "/Nobody"}},
      {"both arguments",
       R"({"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Level", "int": 3, "text": "3"}})",
       {"onClick", "not both"}},
      {"slider field missing",
       R"({"type": "UiSlider", "onChanged": {"target": "/GameManager", "field": "volumee"}})",
       {"UiSlider", "onChanged", "volumee"}},
      {"unknown anchor", R"({"type": "UiElement", "anchor": "middle-left"})", {"UiElement", "anchor", "middle-left"}},
      {"unknown style", R"({"type": "UiPanel", "style": "button-green"})", {"UiPanel", "style", "button-green"}},
      {"unknown icon", R"({"type": "UiIcon", "icon": "heart"})", {"UiIcon", "icon", "heart"}},
      {"bad colour", R"({"type": "UiText", "color": "#12345"})", {"UiText", "color", "#12345"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same scene file and loads it with the same engine, so a refusal
    // must also leave the engine able to try the next file.
    EXPECT_FALSE(load(sceneWith(c.components)));
    // Prints the full message for every piece that is missing, and goes on to the remaining ones.
    for (const auto& m : c.mentions) EXPECT_NE(engine().lastError().find(m), std::string::npos) << engine().lastError();
  }
}

TEST_F(UiTest, FileSetsUiFieldsByName) {
  ASSERT_TRUE(load(sceneWith(R"(
    {"type": "UiElement", "anchor": "bottom-left", "position": [10, -20], "size": [30, 40], "pivot": [0, 1]},
    {"type": "UiPanel", "style": "button-danger", "color": "#FF000080", "radius": 4},
    {"type": "UiIcon", "icon": "arrow-left", "color": "Accent"},
    {"type": "UiText", "text": "Go", "font": "regular", "align": "right", "valign": "bottom", "color": [0, 0, 1]})")))
      << engine().lastError();
  sl::Object& o = object("Menu/Button");
  auto& e = *o.get<sl::UiElement>();
  EXPECT_EQ(e.anchor, sl::gfx::Anchor::BottomLeft);
  EXPECT_EQ(e.pivot, glm::vec2(0, 1));
  auto& p = *o.get<sl::UiPanel>();
  EXPECT_EQ(p.style, sl::PanelStyle::ButtonDanger);
  EXPECT_TRUE(p.color.set);
  // The last pair of an eight digit colour is alpha: hex 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p.color.value.a, 128.0f / 255.0f, 1e-6);
  EXPECT_FALSE(p.borderColor.set) << "unset colours come from the style";
  EXPECT_EQ(o.get<sl::UiIcon>()->icon, sl::gfx::Icon::ArrowLeft);
  EXPECT_EQ(o.get<sl::UiIcon>()->color.value, sl::gfx::palette::Accent);
  auto& t = *o.get<sl::UiText>();
  EXPECT_EQ(t.font, sl::gfx::FontStyle::Regular);
  EXPECT_EQ(t.align, sl::gfx::TextAlign::Right);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(t.color.value, glm::vec4(0, 0, 1, 1));

  frame();
  // The text hangs on the box's bottom-right corner; the panel takes its colour but keeps the style's shape.
  const sl::UiBox b = e.canvasBox();
  // The anchor is the canvas's bottom-left corner (0, 720). The position moves it to (10, 700),
  // and a pivot of (0, 1) puts the box's bottom edge there, so the top is 700 - 40 = 660.
  EXPECT_EQ(b.min, glm::vec2(10, 720 - 20 - 40));
  // The checks inside the loop run only for entries that exist. These flags make the test fail if
  // the text or the rectangle was never drawn.
  bool sawText = false, sawRect = false;
  for (auto& el : ui().drawList().elements) {
    if (auto* tx = std::get_if<sl::gfx::UiText>(&el)) {
      sawText = true;
      EXPECT_EQ(tx->pos, b.max());
    }
    if (auto* r = std::get_if<sl::gfx::UiRect>(&el)) {
      sawRect = true;
      EXPECT_FLOAT_EQ(r->radius, 4.0f);
      EXPECT_FALSE(r->gradient) << "a custom colour replaces the style's gradient";
      // The file sets no shadow, so a visible one must have come from the button-danger style.
      EXPECT_GT(r->shadow.color.a, 0.0f);
    }
  }
  EXPECT_TRUE(sawText && sawRect);
}
