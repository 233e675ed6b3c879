#pragma once
// What the game does once the engine exists, before the first scene loads.
#include <string>

namespace sl {
class Engine;
struct Options;
}  // namespace sl

namespace stuntline {

/// Installs the ad networks and applies launch flags such as --level.
void setUpGame(sl::Engine& engine, const sl::Options& opt);
/// The scene to open when --scene is not given: "GamePlay" with --level, else "Main".
std::string firstScene(const sl::Options& opt);

}  // namespace stuntline
