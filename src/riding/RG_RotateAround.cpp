/*
 * Keeps a yaw and a pitch, read from the object at start, and rebuilds the whole placement from
 * them each late update. Only the yaw advances; the pitch is just held within its limits.
 */
#include "riding/RG_RotateAround.hpp"

#include <algorithm>

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/Rigidbody.hpp"

float RG_RotateAround::ClampAngle(float angle, float lo, float hi) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return std::clamp(angle, lo, hi);
}

void RG_RotateAround::start() {
  // The start angles read back in [0, 360): a camera tilted 10 degrees up reads 350.
  glm::vec3 e = object().eulerAngles();
  x = e.y;
  y = e.x;
  // Physics must not turn a body whose rotation is set by hand here; the constraints it already
  // has are kept.
  if (auto* rb = object().get<sl::Rigidbody>()) rb->setConstraints(rb->getConstraints() | sl::FreezeRotation);
  rotation = sl::quatFromEuler({y, x, 0});
  object().setPlacement(position, rotation);
}

void RG_RotateAround::lateUpdate() {
  sl::Object* t = sl::live(target);
  if (!t) return;
  // With rotationSpeed 2 and xSpeed 250 this is 10 degrees per second, a full circle in 36 s.
  x += rotationSpeed * time().deltaTime() * xSpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = sl::quatFromEuler({y, x, 0});
  // Stepping back along its own forward axis leaves the camera facing the target without a
  // look-at.
  position = rotation * glm::vec3(0, 0, -distance) + t->position();
  object().setPlacement(position, rotation);
}

void RG_RotateAround::describe(sl::TypeBuilder<RG_RotateAround>& t) {
  t.field("target", &RG_RotateAround::target)
      .field("distance", &RG_RotateAround::distance)
      .field("xSpeed", &RG_RotateAround::xSpeed)
      .field("ySpeed", &RG_RotateAround::ySpeed)
      .field("yMinLimit", &RG_RotateAround::yMinLimit)
      .field("yMaxLimit", &RG_RotateAround::yMaxLimit)
      .field("rotationSpeed", &RG_RotateAround::rotationSpeed);
}

SL_REGISTER(RG_RotateAround);
