#pragma once
// The coin task of an attempt at a level. The first star asks for all three coins in one
// attempt, so the coins are counted per attempt: kept across the fail reloads and the paid
// continue of that attempt, started again when the level starts from its beginning. The
// same coin picked up again after a reload counts once. The saved "coincount" takes the
// attempt's count at each finish (BodyTrigger::coincount still counts every coin of the run).
#include <cstdint>
#include <string_view>

namespace sl {
class KeyValueStore;
}

namespace results {

/// A level starts from its beginning: no coins taken yet. Called by the menu's level
/// choice, the result buttons "Restart" and "NextLvl", and the pause panel's restart.
void startAttempt();
/// A coin was picked up; `coinId` names it the same in every load of the level (its object
/// path). Returns the number of different coins taken in this attempt.
int32_t coinTaken(std::string_view coinId);
/// The number of different coins taken in this attempt.
int32_t attemptCoins();
/// At a finish: saves the attempt's coin count as "coincount" (3 lights the first star).
void saveCoinTask(sl::KeyValueStore& store);

}  // namespace results
