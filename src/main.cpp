// Stuntline: the game's entry point.
#include <nlohmann/json.hpp>

#include "platform/app/App.hpp"
#include "platform/app/SdlFrontend.hpp"
#include "state/RunState.hpp"

int main(int argc, char** argv) {
  sl::GameHooks hooks;
  hooks.runState = [] { return runstate::toJson(); };
  hooks.makeFrontend = &sl::makeSdlFrontend;
  return sl::runApp(argc, argv, hooks);
}
