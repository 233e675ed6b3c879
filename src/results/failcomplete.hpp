#pragma once
// Navigation out of a result panel.
#include "platform/core/Behaviour.hpp"

class failcomplete : public sl::Behaviour {
 public:
  static inline bool lvls_mode1 = false;  // left a mode-1 level for the level lists
  static inline bool lvls_mode2 = false;  // left a mode-2 level for the level lists

  static void describe(sl::TypeBuilder<failcomplete>& t);
};
