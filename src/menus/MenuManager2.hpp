#pragma once
// The main menu: mode and level choice.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

class MenuManager2 : public sl::Behaviour {
 public:
  static inline int32_t LevelNo = 0;          // chosen level 0..29 (0..14 mode 1, 15..29 mode 2); 30 after the last
  static inline bool Mode_1 = false;          // mode 1 chosen in this run; never set back
  static inline bool Mode_2 = false;          // mode 2 chosen in this run; never set back
  static inline bool rewardedvideo = false;   // a rewarded video finished and waits to be credited

  static void describe(sl::TypeBuilder<MenuManager2>& t);
};
