#pragma once
// The level timer.
#include "platform/core/Behaviour.hpp"

class timer : public sl::Behaviour {
 public:
  static inline float tmer = 0.0f;  // elapsed seconds of the attempt, from 1.0 at scene start

  static void describe(sl::TypeBuilder<timer>& t);
};
