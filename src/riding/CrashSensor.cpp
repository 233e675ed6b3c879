/*
 * Turns a hard enough contact into the static crash flag and tells the bridge, unless a crash is
 * already raised or dealt with or the bike takes no input.
 */
#include "riding/CrashSensor.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Layers.hpp"
#include "riding/BikeController.hpp"
#include "riding/MenuManager.hpp"

void CrashSensor::onCollisionEnter(const sl::Collision& c) {
  if (BikeController::crash || BikeController::crashed || !BikeController::isControllable) return;
  // The rider's own limbs and the bike brushing him are no crash.
  if (c.other && (c.other->layer() == sl::layers::Ragdoll || c.other->layer() == sl::layers::Motorcycle)) return;
  if (glm::length(c.relativeVelocity) < hardHitSpeed) return;
  // With this set, later contacts return at the first test and do not call the bridge again.
  BikeController::crash = true;
  if (auto* b = sl::live(bridge)) b->Crashed();
}

void CrashSensor::describe(sl::TypeBuilder<CrashSensor>& t) {
  t.field("hardHitSpeed", &CrashSensor::hardHitSpeed).field("bridge", &CrashSensor::bridge);
}

SL_REGISTER(CrashSensor);
