// Scripted press, release and click by object name through the engine's PointerTarget.
#include "UiFixture.hpp"

#include "platform/input/InputScript.hpp"

using namespace uitest;
using Calls = std::vector<std::string>;

TEST_F(UiTest, UiSystemIsTheEnginesPointerTargetWhileItsSceneLives) {
  loadHud();
  // Compares the registered service with the PointerTarget part of this scene's UiSystem, so the
  // test also fails if some other target is registered.
  EXPECT_EQ(engine().service<sl::PointerTarget>(), static_cast<sl::PointerTarget*>(&ui()));
  engine().newScene("Empty");
  EXPECT_EQ(engine().service<sl::PointerTarget>(), nullptr) << "a dead scene's UI must not take presses";
}

TEST_F(UiTest, ScriptedPressHoldsUntilReleaseAndClickClicks) {
  loadHud();
  sl::PointerTarget& target = *engine().service<sl::PointerTarget>();
  target.pressObject("Accel");
  frame();
  EXPECT_EQ(calls(), Calls{"AccelerateStart"});
  // Frames pass with no further input, to show that the press lasts until it is released by name.
  frame();
  frame();
  EXPECT_TRUE(button("Accel").held()) << "held until released, frames later";
  target.releaseObject("Accel");
  frame();
  EXPECT_EQ(calls(), (Calls{"AccelerateStart", "AccelerateStop"}));
  EXPECT_FALSE(button("Accel").held());

  // Drops the Accel entries so that the click can be compared on its own. It goes through probe()
  // because calls() gives read-only access.
  probe().calls.clear();
  target.clickObject("Level3");
  frame();
  EXPECT_EQ(calls(), Calls{"Level(3)"});
}

TEST_F(UiTest, ScriptedPressesSkipHiddenButtonsAndUnknownNames) {
  loadHud();
  object("Hud/Play").setActive(false);
  auto& target = ui();
  target.clickObject("Play");
  target.clickObject("NoSuchButton");
  target.releaseObject("Garage");  // never pressed
  frame();
  EXPECT_TRUE(calls().empty());
  // A press on a missing target or a stray release must not leave a finger behind.
  EXPECT_EQ(ui().fingersDown(), 0);
}

TEST_F(UiTest, InputScriptDrivesButtonsThroughTheService) {
  loadHud();
  sl::InputScript script;
  std::string error;
  ASSERT_TRUE(script.parse("0.0 press Brake\n0.1 click Garage\n0.2 release Brake\n", "ride.txt", error)) << error;
  // Twenty frames of 1/60 s cover about 0.33 s, enough to pass the script's last line at 0.2. The
  // script is applied before each frame, so that frame already handles its presses.
  for (int i = 0; i < 20; ++i) {
    script.apply(engine().time().sceneTime(), input(), engine().service<sl::PointerTarget>());
    frame();
  }
  EXPECT_EQ(calls(), (Calls{"BrakeStart", "Say(Garage)", "BrakeStop"}));
}
