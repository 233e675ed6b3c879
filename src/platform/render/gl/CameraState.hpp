#pragma once
// Per-camera matrices and culling volume shared by the GL passes.
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Camera.hpp"

namespace sl::gfx::gl {

struct CameraState {
  const Camera* camera = nullptr;
  glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, -1};
  glm::ivec4 pixels{0};  ///< GL viewport (x, y from the bottom, w, h).
  std::array<glm::vec4, 6> planes{};

  /// Builds matrices and frustum planes for `cam` in a window of `window` px.
  static CameraState make(const Camera& cam, glm::ivec2 window);
  /// Recomputes the frustum planes from viewProj.
  void computePlanes();
  /// False when a sphere lies entirely outside the view.
  bool sees(const glm::vec3& center, float radius) const;
};

}  // namespace sl::gfx::gl
