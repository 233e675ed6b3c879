// The shipped results prefab in a riding-scene stand-in: the objects other behaviours
// reach by path, every button named after what it passes, and a ride's end clicked
// through by button name as a player (or an input script) would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ResultsRig.hpp"
#include "platform/core/Fields.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiSystem.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"
#include "track/timer.hpp"

namespace restest {

/// Stands in for the riding scene's gameplay: records what the panels' buttons call on it.
class GameplayProbe : public sl::Behaviour {
 public:
  // Calls are kept in order of arrival, so a test can compare the whole list and catch extra or
  // swapped calls too.
  std::vector<std::string> calls;
  void ButtonFunction(const std::string& n) { calls.push_back(n); }
  void OnRestart() { calls.push_back("OnRestart"); }
  // Buttons name their target method as text, so a method has to be listed here under that name to
  // be reachable from a click.
  static void describe(sl::TypeBuilder<GameplayProbe>& t) {
    t.method("ButtonFunction", &GameplayProbe::ButtonFunction).method("OnRestart", &GameplayProbe::OnRestart);
  }
};
// The riding scene below asks for this component by its type name in JSON, which needs the type to
// be registered.
SL_REGISTER(GameplayProbe);

}  // namespace restest

namespace {

// Reads the prefab from the source assets, so the tests run against the shipped data and not a
// copy kept here. A file that can't be opened gives an empty string at this point rather than an
// error.
std::string shippedPrefab() {
  std::ifstream in(std::filesystem::path(SL_SOURCE_ASSETS) / "prefabs" / "ResultPanels.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The prefab is placed under the name Results because the paths in these tests start with it. The
// HUD holds the clock that the pause panel hides, and GameManager carries the probe that receives
// the calls.
const char* kRiding = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameplayProbe"}]},
  {"name": "HUD", "children": [{"name": "Clock"}, {"name": "StarBar"}]},
  {"name": "Results", "prefab": "ResultPanels"}
]})";

// The rig loads a scene in its own constructor, before the prefab file is written. It therefore
// starts on an empty scene; the fixture then writes the prefab and the riding scene and loads the
// latter.
class ShippedPanels : public ::testing::Test {
 protected:
  ShippedPanels() : rig(R"({"objects": []})") {
    rig.assets.write("prefabs/ResultPanels.json", shippedPrefab());
    rig.assets.write("scenes/Riding.json", kRiding);
    // GoogleTest's ASSERT macros can't be used in a constructor, so a failed load is reported by
    // throwing.
    if (!rig.engine.loadSceneNow("Riding")) throw std::runtime_error(rig.engine.lastError());
    rig.frame();
  }
  // Goes through the UI system by object name, so the button's own wiring is tested too, unlike
  // the rig's press, which calls the handler directly.
  void click(const std::string& name) {
    rig.engine.scene().system<sl::UiSystem>().clickObject(name);
    rig.frame();
  }
  // Works while the riding scene is loaded; after a change to GamePlay there is no GameManager and
  // the lookup throws.
  std::vector<std::string>& calls() { return rig.obj("GameManager").get<restest::GameplayProbe>()->calls; }
  restest::ResultsRig rig;
};

TEST_F(ShippedPanels, HoldTheObjectsTheRidingSceneReaches) {
  for (const char* path : {"Results/CompletePanel", "Results/CompletePanel2", "Results/FailPanel", "Results/PausePanel",
                           "Results/LoadingPanel", "Results/CoinBar", "Results/FailPanel/Card/Checkpoint"}) {
    EXPECT_NE(rig.engine.scene().findPath(path), nullptr) << path;
  }
  EXPECT_TRUE(rig.shown("Results"));
  EXPECT_NE(rig.obj("Results").get<failcomplete>(), nullptr);
  for (const char* panel : {"CompletePanel", "CompletePanel2", "FailPanel", "PausePanel", "LoadingPanel", "CoinBar"})
    EXPECT_FALSE(rig.shownSelf(std::string("Results/") + panel)) << panel << " starts hidden";
}

TEST_F(ShippedPanels, EveryButtonPassesItsOwnName) {
  std::vector<sl::UiButton*> buttons;
  // A std::function is used because the lambda calls itself for the children.
  std::function<void(sl::Object&)> walk = [&](sl::Object& o) {
    if (auto* b = o.get<sl::UiButton>()) buttons.push_back(b);
    for (auto* c : o.children()) walk(*c);
  };
  walk(rig.obj("Results"));
  // Without a lower bound, a walk that found no buttons would pass the loop below unnoticed.
  ASSERT_GE(buttons.size(), 12u);
  for (auto* b : buttons) {
    const std::string& name = b->object().name();
    SCOPED_TRACE(b->object().path());
    // Name and method are joined into one string so that a single comparison accepts exactly one
    // exception and a failure prints both halves.
    if (b->onClick.method == "ButtonFunction") EXPECT_EQ(b->onClick.text, name);
    else EXPECT_EQ(name + ":" + b->onClick.method, "Restart:OnRestart") << "only the pause panel's restart differs";
  }
}

TEST_F(ShippedPanels, AFinishedRideClicksThroughToTheNextLevel) {
  MenuManager2::LevelNo = 0;
  BodyTrigger::finish = true;
  BodyTrigger::Coinss = 150;
  BodyTrigger::mainfail = 0;
  timer::tmer = 30.f;
  // Three saved coins earn the first star, and no fails on level 0, a no-crash level, earn the
  // second.
  rig.store().setInt(keys::coincount, 3);
  rig.store().setFloat(keys::TotalTime, 30.f);
  rig.show("Results/CompletePanel");
  rig.frames(40);
  EXPECT_TRUE(rig.shown("Results/CompletePanel/Card/Stars/Star1"));
  EXPECT_TRUE(rig.shown("Results/CompletePanel/Card/Stars/Star2"));
  EXPECT_TRUE(rig.shown("Results/CompletePanel/Card/Task/noCrashchk"));
  EXPECT_TRUE(rig.shown("Results/CompletePanel/Card/Task/Lines/NoCrash"));
  EXPECT_EQ(rig.text("Results/CompletePanel/Card/Task/Lines/NoCrash"), "Finish without a single crash");
  EXPECT_EQ(rig.text("Results/CompletePanel/Card/Figures/Coins/Value"), "150");
  EXPECT_EQ(rig.text("Results/CompletePanel/Card/Figures/Time/Value"), "30");

  click("Next");
  EXPECT_TRUE(rig.shown("Results/CompletePanel2"));
  EXPECT_TRUE(rig.shown("Results/CoinBar"));
  EXPECT_EQ(rig.store().getInt(keys::TotalScore), 150);
  EXPECT_EQ(rig.text("Results/CoinBar/Count"), "150");
  // The click has already run one frame; this one gives the star count of page two time to settle
  // before it is read.
  rig.frame();
  EXPECT_EQ(rig.store().getInt(keys::TotalS), 2);
  EXPECT_EQ(rig.text("Results/CompletePanel2/Card/StarCount/Value"), "2");

  // With the frame inside click this makes nine frames, 0.15 s, enough for the short wait of
  // NextLvl.
  click("NextLvl");
  rig.frames(8);
  EXPECT_EQ(rig.sceneName(), "GamePlay");
  EXPECT_EQ(MenuManager2::LevelNo, 1);
}

TEST_F(ShippedPanels, TheFailAndPauseButtonsReachTheRidingScene) {
  MenuManager2::LevelNo = 4;
  rig.show("Results/FailPanel");
  rig.frame();
  EXPECT_EQ(rig.text("Results/FailPanel/Card/Task/Lines/Mode2Time"), "Finish in 45 s or less");
  EXPECT_TRUE(rig.shown("Results/FailPanel/Card/Task/Lines/Mode2Time"));
  click("Checkpoint");
  // More than one panel has a button called Restart, and clicks go by name, so the fail panel is
  // hidden before the pause panel's buttons are clicked.
  rig.show("Results/FailPanel", false);
  rig.show("Results/PausePanel");
  rig.frame();
  click("Resume");
  click("Restart");
  click("Home");
  EXPECT_FALSE(rig.shownSelf("HUD/Clock")) << "the pause panel hides the ride's time";
  // Restart arrives as OnRestart, without a name, while the other three pass their own names
  // through ButtonFunction.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Checkpoint", "Resume", "OnRestart", "Home"}));
  EXPECT_EQ(rig.sceneName(), "Riding") << "the pause panel's buttons are the riding scene's to act on";
}

}  // namespace
