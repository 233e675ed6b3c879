#include "state/SavedKeys.hpp"

namespace keys {
namespace {
// Numbers in decimal without leading zeros; a number outside the family names no key.
std::string family(char prefix, int k, int last) {
  if (k < 1 || k > last) return {};
  return prefix + std::to_string(k);
}
}  // namespace

std::string levelUnlock(int k) { return family('l', k, 28); }
std::string bikeBought(int k) { return family('u', k, 3); }
std::string colourBought(int k) { return family('c', k, 12); }

}  // namespace keys
