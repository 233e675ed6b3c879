// Opens a scene with one of the result panels up, as the end of a ride would leave it, for
// looking at the panels and taking their screenshots:
//
//   build/tools/result_shots complete level=0 coins=3 fails=0 -- --scene GamePlay --screenshot a.png
//   build/tools/result_shots fail level=5 coins=1 time=42.5 -- --scene GamePlay --frames 40
//   build/tools/result_shots pause level=15 -- --scene GamePlay
//
// Figures: level (MenuManager2.LevelNo), coins (coins taken in the attempt), fails, time
// (seconds), flips, total (the saved coin total before the panel banks). Everything after
// "--" goes to the game as its command line. Page two of the complete panel is one click
// away: add --input with "0.5 click Next".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameSetUp.hpp"
#include "menus/MenuManager2.hpp"
#include "platform/app/App.hpp"
#include "platform/app/SdlFrontend.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"
#include "track/timer.hpp"

namespace {

struct Ride {
  std::string panel;
  int level = 0, coins = 3, fails = 0, flips = 0, total = 250;
  float time = 38.4f;
};

Ride ride;

bool readFigure(const std::string& arg) {
  auto eq = arg.find('=');
  if (eq == std::string::npos) return false;
  std::string k = arg.substr(0, eq), v = arg.substr(eq + 1);
  char* end = nullptr;
  double x = std::strtod(v.c_str(), &end);
  if (v.empty() || *end) return false;
  if (k == "level") ride.level = int(x);
  else if (k == "coins") ride.coins = int(x);
  else if (k == "fails") ride.fails = int(x);
  else if (k == "flips") ride.flips = int(x);
  else if (k == "total") ride.total = int(x);
  else if (k == "time") ride.time = float(x);
  else return false;
  return true;
}

// The ride's end as the track behaviours leave it, then the panel shown.
void endTheRide(sl::Engine& engine) {
  MenuManager2::LevelNo = ride.level;
  BodyTrigger::Coinss = 50 * ride.coins;
  BodyTrigger::coincount = ride.coins;
  BodyTrigger::mainfail = ride.fails;
  BikeController::flipcount = ride.flips;
  timer::tmer = ride.time;
  auto& store = engine.store();
  store.setInt(keys::TotalScore, ride.total);
  store.setInt(keys::coincount, ride.coins);
  store.setFloat(keys::TotalTime, ride.time);
  const char* path = "Results/CompletePanel";
  if (ride.panel == "fail") path = "Results/FailPanel";
  if (ride.panel == "pause") path = "Results/PausePanel";
  BodyTrigger::finish = ride.panel == "complete";
  if (ride.panel == "pause") engine.time().setTimeScale(0.01f);
  // What the body trigger and the pause button hide and show around the panels.
  auto setShown = [&](const char* p, bool on) {
    if (auto* o = engine.scene().findPath(p)) o->setActive(on);
  };
  setShown("HUD/ControlButtons", false);
  if (ride.panel != "pause") setShown("HUD/Clock", false);
  if (auto* o = engine.scene().findPath(path)) o->setActive(true);
  else sl::log::error("result_shots: the scene has no ", path);
  if (ride.panel == "fail") setShown("Results/CoinBar", true);  // after the panel, as the body trigger does
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> game{argv[0]};
  int i = 1;
  if (i < argc) ride.panel = argv[i++];
  for (; i < argc && std::string(argv[i]) != "--"; ++i)
    if (!readFigure(argv[i])) {
      std::fprintf(stderr, "result_shots: unknown figure \"%s\"\n", argv[i]);
      return 2;
    }
  if (ride.panel != "complete" && ride.panel != "fail" && ride.panel != "pause") {
    std::fprintf(stderr, "usage: result_shots complete|fail|pause [level=N coins=N fails=N time=S flips=N total=N] -- GAME FLAGS\n");
    return 2;
  }
  for (++i; i < argc; ++i) game.push_back(argv[i]);

  sl::GameHooks hooks;
  hooks.runState = [] { return runstate::toJson(); };
  hooks.makeFrontend = &sl::makeSdlFrontend;
  hooks.firstScene = &stuntline::firstScene;
  hooks.setUp = [](sl::Engine& engine, const sl::Options& opt) {
    stuntline::setUpGame(engine, opt);
    // Once, after the first frame of the first scene (its behaviours have started and set
    // up the ride): the panels' own buttons lead on from there.
    engine.afterFrameHooks.push_back([done = false](sl::Engine& e) mutable {
      if (!done) endTheRide(e);
      done = true;
    });
  };
  return sl::runApp(int(game.size()), game.data(), hooks);
}
