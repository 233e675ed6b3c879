#pragma once
// A general follow camera: eases toward the target plus an offset and turns to look at it.
#include "platform/core/Behaviour.hpp"

class CameraController : public sl::Behaviour {
 public:
  sl::ObjectRef _Target;          // none: the camera stays put
  sl::Object* _Transform = nullptr;  // the camera's own placement, found at creation
  glm::vec3 _PositionOffset{0};
  float _PositionLerpMod = 1;     // fraction of the way covered each frame (not scaled by time)
  glm::vec3 _RotationOffset{0};
  float _RotationLerpMod = 1;

  void awake() override;
  void lateUpdate() override;

  static void describe(sl::TypeBuilder<CameraController>& t);
};
