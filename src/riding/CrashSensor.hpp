#pragma once
// Raises the bike's crash when the rider's head hits something hard: the bike lets the
// rider go, the camera follows him, and the control bridge slows time down.
#include "platform/core/Behaviour.hpp"

class MenuManager;

class CrashSensor : public sl::Behaviour {
 public:
  float hardHitSpeed = 4.0f;  // m/s of closing speed against the world that counts as a crash
  sl::Ref<MenuManager> bridge;  // starts the slow-motion; none: no slow-motion

  void onCollisionEnter(const sl::Collision& c) override;
  static void describe(sl::TypeBuilder<CrashSensor>& t);
};
