#pragma once
// A camera on a scene object: it looks along its object's forward axis (+z). Every
// active camera renders, in depth order; hiding one (the riding camera at the finish)
// lets the others show.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiTypes.hpp"

namespace sl {

class CameraView : public Component {
 public:
  float fieldOfView = 50;   // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  int depth = 0;            // lower depths draw first
  std::string clear = "sky";  // sky, color, depth, nothing
  UiColor clearColor;
  glm::vec4 viewport{0, 0, 1, 1};  // x, y, w, h as fractions of the window, y from the top
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in metres

  /// The renderer's camera for this frame.
  gfx::Camera toGfx() const;
  /// The world ray through a point of the window given as fractions (0..1, y down).
  void rayThrough(glm::vec2 windowFraction, float aspect, glm::vec3& origin, glm::vec3& direction) const;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<CameraView>& t);
};

}  // namespace sl
