#pragma once
// The garage: bike model and paint choice.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

class bikestore : public sl::Behaviour {
 public:
  static inline int32_t bikeIndex = 0;  // bike model for the ride, 0..3 (0 is the free bike)
  static inline int32_t Bikeclr = 0;    // paint number 1..16 = 4 * (model - 1) + colour; 0 while none chosen

  static void describe(sl::TypeBuilder<bikestore>& t);
};
