// Stuntline: the game's entry point.
#include <nlohmann/json.hpp>

#include "platform/app/App.hpp"
#include "state/RunState.hpp"

int main(int argc, char** argv) {
  sl::GameHooks hooks;
  hooks.runState = [] { return runstate::toJson(); };
  return sl::runApp(argc, argv, hooks);
}
