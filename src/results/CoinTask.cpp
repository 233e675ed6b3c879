/*
 * Keeps the attempt's coin ids in one set shared by the whole process, so a repeated id changes
 * nothing and the set's size is the count.
 */
#include "results/CoinTask.hpp"

#include <set>
#include <string>

#include "platform/store/KeyValueStore.hpp"
#include "state/SavedKeys.hpp"

namespace results {

namespace {
std::set<std::string, std::less<>>& taken() {
  static std::set<std::string, std::less<>> coins;
  return coins;
}
}  // namespace

void startAttempt() { taken().clear(); }

int32_t coinTaken(std::string_view coinId) {
  taken().emplace(coinId);
  return attemptCoins();
}

int32_t attemptCoins() { return int32_t(taken().size()); }

// Leaves the set as it is.
void saveCoinTask(sl::KeyValueStore& store) { store.setInt(keys::coincount, attemptCoins()); }

}  // namespace results
