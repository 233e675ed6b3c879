/*
 * Plain arithmetic and lookups for locks, star keys, coin offers and paint. Input out of range
 * gives -1, 0, an empty string or nullopt; paintNumber alone checks nothing.
 */
#include "menus/MenuRules.hpp"

namespace menus {

int levelOfLock(int k) {
  if (k < 0 || k > 27) return -1;
  // Level 15 has no lock, so k 13 gives level 14 and k 14 gives 16.
  return k <= 13 ? k + 1 : k + 2;
}

int lockOfLevel(int level) {
  if (level < 0 || level > 29 || level == 0 || level == 15) return -1;
  return level <= 14 ? level - 1 : level - 2;
}

std::string levelStarsKey(int level) {
  if (level < 0 || level > 29) return "";
  return "Stars" + std::to_string(level);
}

std::optional<int> offerThreshold(const std::string& button) {
  if (button == "coin1") return 100;
  if (button == "coin2") return 3000;
  if (button == "coin3") return 5000;
  return std::nullopt;
}

int paintNumber(int bike, int colour) { return 4 * (bike - 1) + colour; }

int colourPrice(int n) {
  if (n < 1 || n > 12) return 0;
  // n 5 gives 100 * (4 % 3 + 1) = 200.
  return 100 * ((n - 1) % 3 + 1);
}

int rewardFor(int coinindx) {
  switch (coinindx) {
    case 0: return 1000;
    case 1: return 3000;
    case 2: return 5000;
    case 3: return 250;
    default: return 0;
  }
}

}  // namespace menus
