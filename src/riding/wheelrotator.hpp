#pragma once
// Spins its object about any of its own axes at a fixed rate (decorative wheels, fans).
#include "platform/core/Behaviour.hpp"

class wheelrotator : public sl::Behaviour {
 public:
  float speed = 0;  // degrees per second; negative turns the other way
  bool x = false, y = false, z = false;
  void update() override;
  static void describe(sl::TypeBuilder<wheelrotator>& t);
};
