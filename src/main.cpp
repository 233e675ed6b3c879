// Stuntline: the game's entry point.
#include <nlohmann/json.hpp>

#include "game/GameSetUp.hpp"
#include "platform/app/App.hpp"
#include "platform/app/SdlFrontend.hpp"
#include "state/RunState.hpp"

// The hooks must be filled before runApp(), which takes over from there; its result becomes the
// process's exit code.
int main(int argc, char** argv) {
  sl::GameHooks hooks;
  hooks.runState = [] { return runstate::toJson(); };
  hooks.makeFrontend = &sl::makeSdlFrontend;
  hooks.setUp = &stuntline::setUpGame;
  hooks.firstScene = &stuntline::firstScene;
  return sl::runApp(argc, argv, hooks);
}
