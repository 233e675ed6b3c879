#pragma once
// The saved keys of the player's progress, by name. Every key is written and read
// with one type only; an absent key reads as the reader's default.
#include <string>

namespace keys {

// Integers.
inline constexpr const char* TotalScore = "TotalScore";   // the coin total; may go negative after a paid continue
inline constexpr const char* coincount = "coincount";     // 3: the coin task has been met
inline constexpr const char* TotalStars = "TotalStars";   // copy of BodyTrigger::currentStars
inline constexpr const char* TotalS = "TotalS";           // star count of the last star holder shown
inline constexpr const char* GarageScene = "GarageScene"; // 1 once the garage has been opened
inline constexpr const char* TotalCoin = "TotalCoin";     // 500 per reward of the banner network's video

// Floats.
inline constexpr const char* CheckPoint = "CheckPoint";   // 1.0: resume at the saved checkpoint
inline constexpr const char* CheckPointX = "CheckPointX";
inline constexpr const char* CheckPointY = "CheckPointY";
inline constexpr const char* CheckPointZ = "CheckPointZ";
inline constexpr const char* TotalTime = "TotalTime";     // seconds of the current or last ride
inline constexpr const char* MusicVolume = "MusicVolume"; // 1.0 or 0.0

/// "l1".."l28": 1 when the level opened by levellock[k-1] is unlocked. "" outside 1..28.
std::string levelUnlock(int k);
/// "u1".."u3": 1 when bike model 2, 3 or 4 is bought. "" outside 1..3.
std::string bikeBought(int k);
/// "c1".."c12": 1 when that colour is bought. "" outside 1..12.
std::string colourBought(int k);

}  // namespace keys
