// Keyboard and controller focus: moving between a marked panel's buttons, pressing, backing
// out, popups taking the focus, and screens without a marked panel left alone.
#include "UiFixture.hpp"

#include "platform/ui/UiFocus.hpp"

using namespace uitest;
using Calls = std::vector<std::string>;

namespace {

// A menu of three rows (Play; Garage and Shop side by side; Back) and a popup that starts hidden.
const char* kMenu = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "UiProbe"}]},
  {"name": "Menu", "components": [{"type": "UiElement", "stretch": true},
      {"type": "UiFocusGroup", "back": "Menu/Back", "first": "Menu/Play"}], "children": [
    {"name": "Play", "components": [{"type": "UiElement", "position": [0, -150], "size": [300, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Play"}}]},
    {"name": "Garage", "components": [{"type": "UiElement", "position": [-160, 0], "size": [200, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Garage"}}]},
    {"name": "Shop", "components": [{"type": "UiElement", "position": [160, 0], "size": [200, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Shop"}}]},
    {"name": "Volume", "components": [{"type": "UiElement", "position": [0, 100], "size": [300, 40]},
      {"type": "UiSlider", "value": 0.5}]},
    {"name": "Back", "components": [{"type": "UiElement", "position": [0, 220], "size": [200, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Back"}}]},
    {"name": "Covered", "components": [{"type": "UiElement", "position": [420, 0], "size": [100, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Covered"}}]},
    {"name": "Cover", "components": [{"type": "UiElement", "position": [420, 0], "size": [120, 100]},
      {"type": "UiPanel", "style": "scrim"}]},
    {"name": "Hold", "components": [{"type": "UiElement", "anchor": "bottom-right", "size": [100, 100]},
      {"type": "UiButton", "onPress": {"target": "/GameManager", "method": "AccelerateStart"}}]}
  ]},
  {"name": "Popup", "active": false, "components": [{"type": "UiElement", "size": [500, 300]},
      {"type": "UiFocusGroup", "back": "Popup/No"}], "children": [
    {"name": "Yes", "components": [{"type": "UiElement", "position": [-120, 0], "size": [200, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Yes"}}]},
    {"name": "No", "components": [{"type": "UiElement", "position": [120, 0], "size": [200, 80]},
      {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "No"}}]}
  ]}
]})";

// Loads kMenu and runs one frame before each test, so the tests begin with the layout done and the
// focus already placed. The popup is inactive then, which leaves the menu as the one live panel.
class Focus : public UiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load(kMenu)) << engine().lastError();
    frame();
  }
  // Spends one frame with the key down and one with it up, so the next call for the same key
  // counts as a new press. One frame down is 1/60 s, far short of the 0.4 s after which a held
  // arrow repeats, so a call moves the focus by one step at most.
  void key(sl::Key k) {
    input().keyDown(k);
    frame();
    input().keyUp(k);
    frame();
  }
  // Returns "(none)" when nothing is focused, so a failed comparison prints a readable name and no
  // null pointer is followed.
  std::string focused() {
    sl::UiControl* c = ui().focus().focused();
    return c ? c->object().name() : "(none)";
  }
};

// One walk through the menu: the keys are pressed in order, starting from Play, and the control
// named in expected must end up focused.
struct MoveCase {
  const char* name;
  std::vector<sl::Key> keys;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }


// Inherits the SetUp of Focus, so each parameter gets a freshly loaded menu and a walk never
// starts where the last one ended.
class FocusMoves : public Focus, public ::testing::WithParamInterface<MoveCase> {};

}  // namespace

TEST_F(Focus, StartsOnThePanelsFirstButtonWithTheRingShown) {
  EXPECT_EQ(focused(), "Play");
  EXPECT_TRUE(ui().focus().ringShown());
}

TEST_P(FocusMoves, ArrowsGoToTheNearestControlThatWay) {
  // Each key gets its own two frames, so a move is finished before the next one starts from the
  // new control.
  for (sl::Key k : GetParam().keys) key(k);
  EXPECT_EQ(focused(), GetParam().expected);
}

// Positions are offsets from the menu's centre. Down from Play finds Garage and Shop equally far
// to the sides (-160 and 160), and Garage, listed first, is expected. Right of Shop lies Covered
// at x 420, but the larger Cover panel comes later at the same place, so the focus stays on Shop.
// Hold has an onPress and no onClick, so Right from Back goes nowhere. The lambda turns each
// case's name into the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, FocusMoves, ::testing::Values(
    MoveCase{"DownFromTheTopRow", {sl::Key::Down}, "Garage"},
    MoveCase{"RightAlongARow", {sl::Key::Down, sl::Key::Right}, "Shop"},
    MoveCase{"AButtonUnderAnotherPartIsSkipped", {sl::Key::Down, sl::Key::Right, sl::Key::Right}, "Shop"},
    MoveCase{"UpAtTheTopStays", {sl::Key::Up}, "Play"},
    MoveCase{"DownPastTheSliderToBack", {sl::Key::Down, sl::Key::Down, sl::Key::Down}, "Back"},
    MoveCase{"HoldOnlyButtonsAreSkipped", {sl::Key::Down, sl::Key::Down, sl::Key::Down, sl::Key::Right}, "Back"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Focus, ReturnAndSpacePressTheFocusedButton) {
  // Play answers Return first, then Down moves to Garage, which answers Space. The order of the
  // recorded calls shows that each key reached the control focused at that moment.
  key(sl::Key::Return);
  key(sl::Key::Down);
  key(sl::Key::Space);
  EXPECT_EQ(calls(), (Calls{"Say(Play)", "Say(Garage)"}));
}

TEST_F(Focus, EscapeAndBackspacePressTheBackButtonWhereverTheFocusIs) {
  // The group's "back" entry names Menu/Back, which answers both keys while the focus stays on
  // Play.
  key(sl::Key::Escape);
  key(sl::Key::Backspace);
  EXPECT_EQ(calls(), (Calls{"Say(Back)", "Say(Back)"}));
  EXPECT_EQ(focused(), "Play");
}

TEST_F(Focus, LeftAndRightStepAFocusedSlider) {
  // Play to Garage to Volume takes two steps down. The assert stops the test here if the walk ends
  // elsewhere, since the arrows below would then move the focus and leave the slider alone.
  key(sl::Key::Down);
  key(sl::Key::Down);
  ASSERT_EQ(focused(), "Volume");
  key(sl::Key::Right);
  auto& slider = *object("Menu/Volume").get<sl::UiSlider>();
  // One press is a step of 0.1 from the file's 0.5. The two Lefts that follow go from 0.6 through
  // 0.5 to 0.4.
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
  key(sl::Key::Left);
  key(sl::Key::Left);
  EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
}

TEST_F(Focus, AHeldArrowRepeatsAfterADelay) {
  input().keyDown(sl::Key::Down);  // Garage at once
  // This frame and the 20 after it make 21 frames of 1/60 s, which is 0.35 s. Six more bring it to
  // 27 frames, or 0.45 s, just past the delay and early enough that only one repeat has come.
  frame();
  for (int i = 0; i < 20; ++i) frame();  // 0.35 s: no repeat yet
  EXPECT_EQ(focused(), "Garage");
  for (int i = 0; i < 6; ++i) frame();  // past 0.4 s: the slider
  EXPECT_EQ(focused(), "Volume");
  input().keyUp(sl::Key::Down);
  // Half a second with the key up. If the release were missed, further repeats would carry the
  // focus on from Volume to Back.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(focused(), "Volume");
}

TEST_F(Focus, APopupOnTopTakesTheFocusAndGivesItBack) {
  object("Popup").setActive(true);
  frame();
  // The popup's group has no "first" entry, and the focus lands on Yes, the first button listed.
  EXPECT_EQ(focused(), "Yes");
  // Right moves to No and Return presses it. Escape then presses No again, because it is also the
  // popup's "back", so both calls read the same.
  key(sl::Key::Right);
  key(sl::Key::Return);
  key(sl::Key::Escape);
  EXPECT_EQ(calls(), (Calls{"Say(No)", "Say(No)"}));
  object("Popup").setActive(false);
  frame();
  // Hiding the popup returns the focus to the button the menu had focused before.
  EXPECT_EQ(focused(), "Play");
}

TEST_F(Focus, APanelThatComesUpTakesNoKeyOfThatFrame) {
  // Escape opened the popup this frame (as a pause key would): the popup's back stays unpressed.
  input().keyDown(sl::Key::Escape);
  // The key goes down and the popup comes up before the same frame runs, so the popup's first
  // frame also sees Escape. No recorded call means that neither Popup/No nor Menu/Back was
  // pressed.
  object("Popup").setActive(true);
  frame();
  input().keyUp(sl::Key::Escape);
  frame();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(focused(), "Yes");
}

TEST_F(Focus, ATouchHidesTheRingAndTheNextKeyOnlyShowsIt) {
  input().touchDown(0, {40, 40});
  frame();
  input().touchUp(0);
  frame();
  EXPECT_FALSE(ui().focus().ringShown());
  // With the ring hidden, the first Return only brings it back, so a player sees what is focused
  // before a key can press it. The second Return presses Play, which kept the focus throughout.
  key(sl::Key::Return);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(ui().focus().ringShown());
  key(sl::Key::Return);
  EXPECT_EQ(calls(), Calls{"Say(Play)"});
}

TEST_F(Focus, TheRingIsDrawnAroundTheFocusedButtonOnly) {
  // The ring is recognised by its shape: a rectangle with a border that starts left of and above
  // Play's hit box and is wider than it. Play has no UiPanel, so it draws no rectangle of its own
  // that could be mistaken for the ring.
  const sl::UiBox play = object("Menu/Play").get<sl::UiButton>()->hitBox();
  bool ring = false;
  for (const auto& e : ui().drawList().elements)
    if (auto* r = std::get_if<sl::gfx::UiRect>(&e); r && r->borderWidth > 0 && r->pos.x < play.min.x &&
                                                     r->pos.y < play.min.y && r->size.x > play.size.x)
      ring = true;
  EXPECT_TRUE(ring);
}

// A fixture of its own, because the SetUp of Focus would load kMenu with its focus groups. The
// test below loads kHud, which has none.
class FocusWithoutGroups : public UiTest {};

TEST_F(FocusWithoutGroups, ArrowsAndReturnLeaveAPlainHudAlone) {
  ASSERT_TRUE(load(kHud)) << engine().lastError();
  frame();
  for (sl::Key k : {sl::Key::Down, sl::Key::Return, sl::Key::Space, sl::Key::Escape}) {
    input().keyDown(k);
    frame();
    input().keyUp(k);
    frame();
  }
  // Play in the HUD would have recorded a Ping if Return or Space had reached it through the
  // focus.
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(ui().focus().focused(), nullptr);
}
