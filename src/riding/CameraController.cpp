/*
 * Eases the object toward the target plus an offset, then turns it to a look point as seen from
 * the position just set. It needs awake to have run, and without a live target nothing moves.
 */
#include "riding/CameraController.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

void CameraController::awake() { _Transform = &object(); }

void CameraController::lateUpdate() {
  sl::Object* t = sl::live(_Target);
  if (!t || !_Transform) return;
  glm::vec3 tp = t->position();
  // With a share of 0.1 and 10 units to go it covers 1, then 0.9, so it slows as it nears.
  glm::vec3 p = sl::lerpClamped(_Transform->position(), tp + _PositionOffset, _PositionLerpMod);
  _Transform->setPosition(p);
  glm::quat wanted = sl::lookRotation(tp + _RotationOffset - p, {0, 1, 0});
  _Transform->setRotation(glm::slerp(_Transform->rotation(), wanted, sl::clamp01(_RotationLerpMod)));
}

void CameraController::describe(sl::TypeBuilder<CameraController>& t) {
  t.field("_Target", &CameraController::_Target)
      .field("_PositionOffset", &CameraController::_PositionOffset)
      .field("_PositionLerpMod", &CameraController::_PositionLerpMod)
      .field("_RotationOffset", &CameraController::_RotationOffset)
      .field("_RotationLerpMod", &CameraController::_RotationLerpMod);
}

SL_REGISTER(CameraController);
