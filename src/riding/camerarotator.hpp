#pragma once
// Turns its object about its own up axis at a fixed rate (a slowly turning menu camera).
#include "platform/core/Behaviour.hpp"

class camerarotator : public sl::Behaviour {
 public:
  float speed = 0;  // degrees per second
  void update() override { object().rotateLocal({0, 1, 0}, speed * time().deltaTime()); }
  static void describe(sl::TypeBuilder<camerarotator>& t);
};
