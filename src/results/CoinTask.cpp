#include "results/CoinTask.hpp"

#include <set>
#include <string>

#include "platform/store/KeyValueStore.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace results {

namespace {
std::set<std::string, std::less<>>& taken() {
  static std::set<std::string, std::less<>> coins;
  return coins;
}
}  // namespace

void startAttempt() {
  taken().clear();
  BodyTrigger::coincount = 0;
}

int32_t coinTaken(std::string_view coinId) {
  // The count is the truth: a count cleared elsewhere (a fresh run state) forgets the coins.
  if (BodyTrigger::coincount < int32_t(taken().size())) taken().clear();
  taken().emplace(coinId);
  BodyTrigger::coincount = int32_t(taken().size());
  return BodyTrigger::coincount;
}

void saveCoinTask(sl::KeyValueStore& store) { store.setInt(keys::coincount, BodyTrigger::coincount); }

}  // namespace results
