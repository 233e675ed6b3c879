// Buttons under fingers and the mouse: clicks, holds, sliding off, hidden and disabled buttons.
#include "UiFixture.hpp"

#include "platform/ui/UiPanel.hpp"

using namespace uitest;
using Calls = std::vector<std::string>;

namespace {

// expected is the text that the probe records for the call, with the argument in brackets when the
// method takes one.
struct ClickCase {
  const char* button;
  const char* expected;
};

// The HUD is loaded anew before each test, so held fingers and hidden objects do not carry over.
class Buttons : public UiTest {
 protected:
  void SetUp() override { loadHud(); }
};

}  // namespace

TEST_F(Buttons, ClickCallsTheMethodWithItsArgument) {
  const ClickCase cases[] = {{"Play", "Ping"}, {"Garage", "Say(Garage)"}, {"Level3", "Level(3)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Cleared for each case, so the comparison below sees the calls of this one tap.
    probe().calls.clear();
    tap(centre(c.button));
    EXPECT_EQ(calls(), Calls{c.expected});
  }
}

TEST_F(Buttons, TapWithinOneFrameAndMouseClickBothClick) {
  // A finger down and up between two frames never shows as Began.
  input().touchDown(4, centre("Play"));
  // Both events arrive before the frame runs, so the UI must still make a click out of them.
  input().touchUp(4);
  frame();
  EXPECT_EQ(calls(), Calls{"Ping"});

  input().mouseMove(centre("Garage"));
  input().mouseButton(0, true);
  frame();
  EXPECT_EQ(calls(), Calls{"Ping"}) << "the click waits for the button to come up";
  input().mouseButton(0, false);
  frame();
  EXPECT_EQ(calls(), (Calls{"Ping", "Say(Garage)"}));
}

TEST_F(Buttons, TwoFingersHoldTwoButtonsAtOnce) {
  input().touchDown(0, centre("Accel"));
  input().touchDown(1, centre("Brake"));
  frame();
  frame();
  // Two frames passed, yet each start was called once: holding a button does not repeat the call.
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "BrakeStart"}));
  EXPECT_TRUE(button("Accel").held());
  EXPECT_TRUE(button("Brake").held());

  input().touchUp(1);
  frame();
  // Lifting finger 1 ends just the button it was holding; finger 0 keeps Accel.
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "BrakeStart", "BrakeStop"}));
  EXPECT_TRUE(button("Accel").held());
  EXPECT_FALSE(button("Brake").held());
}

TEST_F(Buttons, SlidingOffReleasesWithoutAClick) {
  input().touchDown(0, centre("Play"));
  frame();
  EXPECT_TRUE(button("Play").held());
  // Play is 100 high and centred at y 360, so its edge is at 410 and this finger, at 560, is well
  // off it.
  input().touchMove(0, centre("Play") + glm::vec2(0, 200));
  frame();
  EXPECT_FALSE(button("Play").held());
  input().touchMove(0, centre("Play"));  // back on it: a press needs a new finger
  frame();
  input().touchUp(0);
  frame();
  EXPECT_TRUE(calls().empty());

  input().touchDown(0, centre("Accel"));
  frame();
  // Unlike Play, Accel acts on press, so sliding off must call its stop method even though the
  // finger is still down.
  input().touchMove(0, {640, 100});
  frame();
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "AccelerateStop"}));

  // Moving off and lifting within one frame: the lift happens off the button.
  probe().calls.clear();
  input().touchDown(1, centre("Play"));
  frame();
  input().touchMove(1, {640, 200});
  input().touchUp(1);
  frame();
  EXPECT_EQ(calls(), Calls{});
  EXPECT_FALSE(button("Play").held());
}

TEST_F(Buttons, ASecondFingerOnAHeldButtonKeepsItHeld) {
  input().touchDown(0, centre("Accel"));
  frame();
  input().touchDown(1, centre("Accel") + glm::vec2(20, 20));
  frame();
  // The first finger lifts while the second still rests on the button. The stop must wait for the
  // last finger, or the throttle would cut out under a thumb.
  input().touchUp(0);
  frame();
  EXPECT_EQ(calls(), Calls{"AccelerateStart"});
  input().touchUp(1);
  frame();
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "AccelerateStop"}));
}

TEST_F(Buttons, HiddenButtonIsNeitherHitNorDrawn) {
  std::vector<glm::vec2> worldPresses;
  ui().onWorldPress = [&](glm::vec2 p) { worldPresses.push_back(p); };
  // The position and element count are taken while the button is still shown, as the reference for
  // the checks after hiding it.
  const glm::vec2 at = centre("Play");
  const size_t shown = ui().drawList().elements.size();
  object("Hud/Play").setActive(false);
  frame();
  tap(at);
  EXPECT_TRUE(calls().empty());
  ASSERT_EQ(worldPresses.size(), 1u) << "the press falls through to the world";
  EXPECT_EQ(worldPresses[0], at);
  // The button's panel and its label are gone from the list.
  EXPECT_EQ(ui().drawList().elements.size(), shown - 2);
  for (auto& e : ui().drawList().elements)
    if (auto* t = std::get_if<sl::gfx::UiText>(&e)) {
      EXPECT_NE(t->text, "Play");
    }
}

TEST_F(Buttons, DisabledButtonIsGreyedAndSwallowsPresses) {
  std::vector<glm::vec2> worldPresses;
  ui().onWorldPress = [&](glm::vec2 p) { worldPresses.push_back(p); };
  // Finds Play's panel by its exact box, 200 by 100 with its corner at (540, 310), and returns -1
  // in every channel when it is not in the draw list.
  auto panelColour = [&] {
    for (auto& e : ui().drawList().elements)
      if (auto* r = std::get_if<sl::gfx::UiRect>(&e); r && r->size == glm::vec2(200, 100) && r->pos == glm::vec2(540, 310))
        return r->color;
    return glm::vec4(-1);
  };
  const glm::vec4 live = panelColour();
  button("Play").setEnabled(false);
  frame();
  tap(centre("Play"));
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(worldPresses.empty()) << "a disabled button is still UI";
  EXPECT_FALSE(button("Play").held());
  const glm::vec4 grey = panelColour();
  // An assertion, because comparing colours means nothing if the panel was not found.
  ASSERT_NE(grey, glm::vec4(-1)) << "still drawn";
  EXPECT_NE(grey, live);
  // The gap between red and green stands for saturation: in a pure grey it is zero.
  EXPECT_LT(std::abs(grey.r - grey.g), std::abs(live.r - live.g)) << "greyed is less saturated";
}

TEST_F(Buttons, HidingOrDisablingAHeldButtonReleasesIt) {
  // The accelerate button must not stick on when the HUD goes away under the finger.
  input().touchDown(0, centre("Accel"));
  frame();
  // Hides the parent, not the button itself, so the release must also follow from an inactive
  // ancestor.
  object("Hud").setActive(false);
  frame();
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "AccelerateStop"}));
  object("Hud").setActive(true);
  // The finger lifts over the button once it is visible again. That press has already ended, so
  // the call count must stay at two.
  input().touchUp(0);
  frame();
  EXPECT_EQ(calls().size(), 2u) << "no click after the release";

  probe().calls.clear();
  input().touchDown(1, centre("Brake"));
  frame();
  // Disabling must release as hiding does: the stop call arrives although finger 1 never lifts.
  button("Brake").setEnabled(false);
  frame();
  EXPECT_EQ(calls(), (Calls{"BrakeStart", "BrakeStop"}));
}

TEST_F(Buttons, PressesGoToWorldOnlyWhereNoUiIs) {
  std::vector<glm::vec2> worldPresses;
  ui().onWorldPress = [&](glm::vec2 p) { worldPresses.push_back(p); };
  tap({640, 120});
  tap(centre("Card"));  // a plain panel: UI, but nothing to call
  tap(box("Hud/Level3/Badge").center());  // a panel on the button: the press goes up to the button
  ASSERT_EQ(worldPresses.size(), 1u);
  EXPECT_EQ(worldPresses[0], glm::vec2(640, 120));
  EXPECT_EQ(calls(), Calls{"Level(3)"});
  // The two queries differ on purpose: the card blocks the press from reaching the world, but
  // there is no control on it to receive the press.
  EXPECT_TRUE(ui().blocksAt(centre("Card")));
  EXPECT_EQ(ui().controlAt(centre("Card")), nullptr);
}

TEST_F(Buttons, HeldButtonIsDrawnSmallerAndDarker) {
  // Matches by centre and not by size, because the held button shrinks around its centre at (640,
  // 360); an exact box would miss it.
  auto playRect = [&]() -> sl::gfx::UiRect {
    for (auto& e : ui().drawList().elements)
      if (auto* r = std::get_if<sl::gfx::UiRect>(&e); r && std::abs(r->pos.x + r->size.x * 0.5f - 640) < 0.01f &&
                                                        std::abs(r->pos.y + r->size.y * 0.5f - 360) < 0.01f)
        return *r;
    return {};
  };
  const sl::gfx::UiRect up = playRect();
  input().touchDown(0, centre("Play"));
  frame();
  const sl::gfx::UiRect down = playRect();
  EXPECT_LT(down.size.x, up.size.x);
  EXPECT_LT(down.color.g, up.color.g);
  // The layout box must not follow the drawn size, or a finger near the edge could fall off the
  // button just by pressing it.
  EXPECT_EQ(box("Hud/Play").size, glm::vec2(200, 100)) << "the hit box keeps its size";
}
