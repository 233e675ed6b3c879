#pragma once
// The star holder of the result panels.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

class stars : public sl::Behaviour {
 public:
  static inline int32_t updatedstars = 0;  // the last star count taken, saved as "TotalS"

  static void describe(sl::TypeBuilder<stars>& t);
};
