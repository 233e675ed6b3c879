/*
 * Remembers the checkpoint touched last, both in TempPos and in the saved store. start publishes
 * this controller through Instance and begins the scene with no checkpoint.
 */
#include "track/CheckPointController.hpp"

#include "platform/core/Fields.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "state/SavedKeys.hpp"

void CheckPointController::start() {
  Instance = std::static_pointer_cast<CheckPointController>(shared_from_this());
  TempPos.reset();
}

void CheckPointController::onTriggerEnter(sl::Collider& other) {
  sl::Object& o = other.object();
  if (!o.compareTag("checkpoint")) return;
  // The last one touched counts, not the farthest: riding back through an earlier one moves it back.
  TempPos = o.weak_from_this();
  // The flag and the three coordinates belong together. The position saved is the checkpoint's
  // own, not the rider's.
  store().setFloat(keys::CheckPoint, 1.0f);
  glm::vec3 p = o.position();
  store().setFloat(keys::CheckPointX, p.x);
  store().setFloat(keys::CheckPointY, p.y);
  store().setFloat(keys::CheckPointZ, p.z);
}

void CheckPointController::describe(sl::TypeBuilder<CheckPointController>& t) {
  t.field("TempPos", &CheckPointController::TempPos);
}

SL_REGISTER(CheckPointController);
