#pragma once
// An orbit camera: circles a target at a fixed distance, turning steadily about the vertical.
#include "platform/core/Behaviour.hpp"

class RG_RotateAround : public sl::Behaviour {
 public:
  sl::ObjectRef target;   // the orbit centre
  float distance = 10;
  float xSpeed = 250;     // yaw rate scale
  float ySpeed = 120;     // pitch rate scale (for dragging, which this camera does not offer)
  float yMinLimit = -20;  // degrees
  float yMaxLimit = 80;
  float rotationSpeed = 0;  // automatic orbit: rotationSpeed * xSpeed * 0.02 degrees per second

  void start() override;
  void lateUpdate() override;

  /// Wraps once by 360 beyond ±360, then clamps to [lo, hi].
  static float ClampAngle(float angle, float lo, float hi);
  float orbitYaw() const { return x; }
  float orbitPitch() const { return y; }

  static void describe(sl::TypeBuilder<RG_RotateAround>& t);

 private:
  float x = 0, y = 0;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};
