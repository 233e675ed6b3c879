/*
 * Runs the result behaviours in a real engine on scenes written as JSON text to a temporary asset
 * folder, and lets a test act on them by object path. The constructor resets the run state, writes
 * the scenes, loads Results and runs one frame; a test then sets ride figures and saved keys,
 * shows a panel or presses a button, runs frames and reads the outcome back. The ride figures are
 * static and shared by the whole test program, which is why a rig resets them at both ends of its
 * life. Objects are looked up in the current scene on each call, so the helpers follow a scene
 * change.
 */
#pragma once
// A small riding-scene stand-in for the result behaviours: a results root with both pages
// of the complete panel, the fail panel, the pause panel, a coin bar, a loading panel and a
// time bar; stub "GamePlay" and "Main" scenes for the result buttons to load. Time is
// driven by hand at 1/60 s a frame.
#include <string>

#include "core/TempAssets.hpp"
#include "platform/core/Engine.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "menus/MenuManager2.hpp"
#include "results/completePanel.hpp"
#include "results/failcomplete.hpp"
#include "state/RunState.hpp"

namespace restest {

// Component fields point at other objects by full path from the root, so renaming an object means
// changing those paths as well. The panels start inactive because much of the tested work is set
// off by showing them. StarMirror stands before stars on the same object, so page two's stars are
// set before they are counted. The TargetTime list is searched for and replaced by its exact text
// in the tally tests, so its spacing matters too. Being inline, the pointer is one object across
// the test programs' source files.
inline const char* kRigScene = R"({"objects": [
  {"name": "Results", "components": [{"type": "failcomplete", "Loadingpanel": "Results/LoadingPanel",
     "completepanel": "Results/CompletePanel", "completepanel1": "Results/CompletePanel2",
     "failpanel": "Results/FailPanel", "coinbar1": "Results/CoinBar", "TimeBar": "Results/TimeBar"}],
   "children": [
    {"name": "CompletePanel", "active": false, "components": [{"type": "completePanel",
       "allcoinschk": "Results/CompletePanel/allcoinschk", "lvltimechk": "Results/CompletePanel/lvltimechk",
       "backflipchk": "Results/CompletePanel/backflipchk", "noCrashchk": "Results/CompletePanel/noCrashchk",
       "Mode2_chk": "Results/CompletePanel/Mode2_chk", "lvl16_25_26_29chk": "Results/CompletePanel/lvl16_25_26_29chk",
       "lvltime5chk": "Results/CompletePanel/lvltime5chk",
       "strimage1": "Results/CompletePanel/Stars/Star1", "strimage2": "Results/CompletePanel/Stars/Star2",
       "timetxt": "Results/CompletePanel/timetxt", "backfliptext": "Results/CompletePanel/backfliptext",
       "levl5text": "Results/CompletePanel/levl5text", "noCrashtxt": "Results/CompletePanel/noCrashtxt",
       "Mode2_txt": "Results/CompletePanel/Mode2_txt", "lvl16_25_26_29txt": "Results/CompletePanel/lvl16_25_26_29txt",
       "TargetTime": [60, 75, 45, 50]}],
     "children": [
      {"name": "allcoinschk", "active": false}, {"name": "lvltimechk", "active": false},
      {"name": "backflipchk", "active": false}, {"name": "noCrashchk", "active": false},
      {"name": "Mode2_chk", "active": false}, {"name": "lvl16_25_26_29chk", "active": false},
      {"name": "lvltime5chk", "active": false},
      {"name": "Stars", "children": [{"name": "Star1", "active": false}, {"name": "Star2", "active": false}]},
      {"name": "timetxt", "components": [{"type": "UiText"}]}, {"name": "backfliptext", "components": [{"type": "UiText"}]},
      {"name": "levl5text", "components": [{"type": "UiText"}]}, {"name": "noCrashtxt", "components": [{"type": "UiText"}]},
      {"name": "Mode2_txt", "components": [{"type": "UiText"}]}, {"name": "lvl16_25_26_29txt", "components": [{"type": "UiText"}]},
      {"name": "Coins", "components": [{"type": "UiText"}]},
      {"name": "Fails", "components": [{"type": "UiText"}]},
      {"name": "Time", "components": [{"type": "UiText"}, {"type": "failcompletepanel",
         "coins1": "Results/CompletePanel/Coins", "timerr": "Results/CompletePanel/Time", "failtxt": "Results/CompletePanel/Fails",
         "starbar2": "Results/StarBar", "coinbar2": "Results/CoinBar"}]}
     ]},
    {"name": "CompletePanel2", "active": false, "components": [{"type": "failcompletecoins", "coins": "Results/CoinBar/Count",
       "backfliptext": "Results/CompletePanel2/backfliptext", "timelevl5txt": "Results/CompletePanel2/timelevl5txt",
       "lvltimetxt": "Results/CompletePanel2/lvltimetxt", "noCrashTxt": "Results/CompletePanel2/noCrashTxt",
       "lvl16_25_26_29": "Results/CompletePanel2/lvl16_25_26_29", "Mode2_txt": "Results/CompletePanel2/Mode2_txt"}],
     "children": [
      {"name": "StarBar", "components": [
         {"type": "StarMirror", "from": ["Results/CompletePanel/Stars/Star1", "Results/CompletePanel/Stars/Star2"],
          "to": ["Results/CompletePanel2/StarBar/Star1", "Results/CompletePanel2/StarBar/Star2"]},
         {"type": "stars", "Stars": "Results/CompletePanel2/StarCount"}],
       "children": [{"name": "Star1", "active": false}, {"name": "Star2", "active": false}]},
      {"name": "StarCount", "components": [{"type": "UiText"}]},
      {"name": "backfliptext", "components": [{"type": "UiText"}]}, {"name": "timelevl5txt", "components": [{"type": "UiText"}]},
      {"name": "lvltimetxt", "components": [{"type": "UiText"}]}, {"name": "noCrashTxt", "components": [{"type": "UiText"}]},
      {"name": "lvl16_25_26_29", "components": [{"type": "UiText"}]}, {"name": "Mode2_txt", "components": [{"type": "UiText"}]}
     ]},
    {"name": "FailPanel", "active": false, "children": [
      {"name": "Coins", "components": [{"type": "UiText"}]},
      {"name": "Fails", "components": [{"type": "UiText"}]},
      {"name": "Time", "components": [{"type": "UiText"}, {"type": "failcompletepanel",
         "coins1": "Results/FailPanel/Coins", "timerr": "Results/FailPanel/Time", "failtxt": "Results/FailPanel/Fails",
         "starbar2": "Results/StarBar", "coinbar2": "Results/CoinBar"}]}
     ]},
    {"name": "PausePanel", "active": false, "components": [{"type": "Pause",
       "lvltimetxt": "Results/PausePanel/lvltimetxt", "timelevl5txt": "Results/PausePanel/timelevl5txt",
       "backfliptext": "Results/PausePanel/backfliptext", "Mode2_txt": "Results/PausePanel/Mode2_txt",
       "noCrashTxt": "Results/PausePanel/noCrashTxt", "lvl16_25_26_29": "Results/PausePanel/lvl16_25_26_29",
       "Time": "Results/TimeBar"}],
     "children": [
      {"name": "lvltimetxt", "components": [{"type": "UiText"}]}, {"name": "timelevl5txt", "components": [{"type": "UiText"}]},
      {"name": "backfliptext", "components": [{"type": "UiText"}]}, {"name": "Mode2_txt", "components": [{"type": "UiText"}]},
      {"name": "noCrashTxt", "components": [{"type": "UiText"}]}, {"name": "lvl16_25_26_29", "components": [{"type": "UiText"}]}
     ]},
    {"name": "CoinBar", "active": false, "children": [{"name": "Count", "components": [{"type": "UiText"}]}]},
    {"name": "StarBar"},
    {"name": "TimeBar"},
    {"name": "LoadingPanel", "active": false}
  ]}
]})";

// Owns the asset folder and the engine that reads from it. A missing object or a failed load is
// reported by an exception, which ends the test with a message.
class ResultsRig {
 public:
  // Fixed step handed to the engine for each frame; 60 frames make one second at a time scale of
  // 1.
  static constexpr double kDt = 1.0 / 60.0;

  // A test can pass its own scene text, which is saved and loaded under the name Results. The
  // engine gets the folder's root in the initialiser list, before any scene file exists, so the
  // files have to be written before the load below.
  explicit ResultsRig(const std::string& scene = kRigScene) : engine(sl::EngineConfig{assets.root()}) {
    // Must come before the load, or start code could see figures left by an earlier test in the
    // same process.
    runstate::reset();
    assets.write("scenes/Results.json", scene);
    // The two target scenes hold a single stub each, so arriving in them shows by the scene's
    // name, and paths below Results no longer resolve there.
    assets.write("scenes/GamePlay.json", R"({"objects": [{"name": "RidingStub"}]})");
    assets.write("scenes/Main.json", R"({"objects": [{"name": "MenuStub"}]})");
    if (!engine.loadSceneNow("Results")) throw std::runtime_error(engine.lastError());
    frame();  // starts run
  }
  // Leaves no ride figures behind for tests that don't use a rig.
  ~ResultsRig() { runstate::reset(); }
  ResultsRig(const ResultsRig&) = delete;
  ResultsRig& operator=(const ResultsRig&) = delete;

  void frame() { engine.frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Runs frames for this many seconds of game time at the current time scale of 1.
  void seconds(double s) { frames(int(s / kDt + 0.5)); }

  // Throws with the path and the scene's name instead of returning null, so a mistyped path or an
  // unexpected scene change can be told from the message.
  sl::Object& obj(const std::string& path) {
    sl::Object* o = engine.scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path + " in scene " + engine.scene().name());
    return *o;
  }
  // True when the object and its parents are active. A star switched on below a hidden
  // CompletePanel gives false here but true from shownSelf, which reads the object's own flag.
  bool shown(const std::string& path) { return obj(path).activeInHierarchy(); }
  bool shownSelf(const std::string& path) { return obj(path).activeSelf(); }
  // The object has to carry a UiText; obj checks just that the object exists.
  std::string text(const std::string& path) { return obj(path).get<sl::UiText>()->text; }
  // Work that a behaviour does on being shown, such as banking the coins, is done when this
  // returns; work done in start or in updates still needs a frame.
  void show(const std::string& path, bool on = true) { obj(path).setActive(on); }
  sl::KeyValueStore& store() { return engine.store(); }
  // Usable while a scene with failcomplete on Results is loaded; in GamePlay or Main the lookup
  // throws.
  failcomplete& nav() { return *obj("Results").get<failcomplete>(); }
  // Calls the handler directly, as the rig's scene has no buttons, and runs no frame, so a test
  // can check what happens at once apart from what comes later.
  void press(const std::string& name) { nav().ButtonFunction(name); }
  std::string sceneName() { return engine.scene().name(); }

  // Declared before the engine because members are built in this order and the engine's
  // configuration needs the root; the folder also outlives the engine on destruction.
  sltest::TempAssets assets;
  sl::Engine engine;
};

}  // namespace restest
