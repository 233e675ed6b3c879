/*
 * Applies launch options; a negative level means none was chosen, so --level 0 still selects a
 * level and opens "GamePlay".
 */
#include "game/GameSetUp.hpp"

#include "ads/AdsSetUp.hpp"
#include "platform/app/CommandLine.hpp"
#include "track/LaunchLevel.hpp"

namespace stuntline {

void setUpGame(sl::Engine& engine, const sl::Options& opt) {
  ads::install(engine, opt);
  if (opt.level >= 0) track::launchAtLevel(engine, opt.level);
}

std::string firstScene(const sl::Options& opt) { return opt.level >= 0 ? "GamePlay" : "Main"; }

}  // namespace stuntline
