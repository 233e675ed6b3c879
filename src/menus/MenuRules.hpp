#pragma once
// The small rules of the menu and the garage, as plain functions with table tests.
#include <optional>
#include <string>

namespace menus {

/// The level whose button levellock[k] covers (k 0..27): 1..14 for k 0..13, 16..29 for
/// k 14..27, so finishing a level opens the next of its mode. -1 outside 0..27.
int levelOfLock(int k);
/// The lock of a level's button, or -1 for the first level of each mode (0 and 15), which
/// carry none, and for numbers outside 0..29.
int lockOfLevel(int level);

/// The saved integer that holds the stars earned on a level ("Stars0".."Stars29"): 0, 1 or
/// 2, the best of the level's finishes. "" outside 0..29.
std::string levelStarsKey(int level);

/// Coins a coin offer of the menu or the garage asks the player to hold before it offers
/// the video ("coin1" 100, "coin2" 3000, "coin3" 5000); none for other names.
std::optional<int> offerThreshold(const std::string& button);

/// Paint number of bike b with colour c (both 1..4): 4 * (b - 1) + c.
int paintNumber(int bike, int colour);
/// Price of colour n of the twelve to buy ("clr1".."clr12"): 100, 200, 300 in a cycle. 0 outside 1..12.
int colourPrice(int n);
/// Coins credited for a finished video by the garage's coin offer index: 1000, 3000, 5000, 250; 0 otherwise.
int rewardFor(int coinindx);

}  // namespace menus
