/*
 * Sets the level, its mode and a fresh attempt, then zeroes the saved checkpoint flag so that no
 * old position is resumed.
 */
#include "track/LaunchLevel.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/core/Engine.hpp"
#include "results/CoinTask.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "state/SavedKeys.hpp"
#include "track/TrackRules.hpp"

namespace track {
void launchAtLevel(sl::Engine& engine, int level) {
  MenuManager2::LevelNo = level;
  noteModeOfLevel(level);
  results::startAttempt();
  engine.store().setFloat(keys::CheckPoint, 0.0f);
}
}  // namespace track
