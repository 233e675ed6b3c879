#pragma once
// A camera as data. The default looks along -z from its position, which is the side-on
// view of a track running along +x at z = 0 when placed at positive z.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sl::gfx {

enum class Projection { Perspective, Orthographic };

/// What a camera clears before drawing: the sky, a flat colour, only depth, or nothing (overlays).
enum class ClearMode { Sky, Color, DepthOnly, Nothing };

struct Camera {
  glm::vec3 position{0.0f, 0.0f, 10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< Identity looks along -z with y up.
  Projection projection = Projection::Perspective;
  float fovYDeg = 50.0f;      ///< Vertical field of view (perspective).
  float orthoHeight = 10.0f;  ///< World units from bottom to top of the view (orthographic).
  float nearZ = 0.1f;
  float farZ = 400.0f;
  int depth = 0;  ///< Cameras draw from low to high depth; later ones draw over earlier ones.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, w, h as fractions of the window, y from the top.
  ClearMode clear = ClearMode::Sky;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< sRGB, for ClearMode::Color.
  std::uint32_t cullingMask = 0xFFFFFFFFu;       ///< Draws whose layers share a bit with this are drawn.
  bool drawDebugLines = true;

  /// A camera at `eye` looking at `target`.
  static Camera lookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
  /// World-to-view matrix.
  glm::mat4 view() const;
  /// View-to-clip matrix for a viewport of this aspect (w / h).
  glm::mat4 proj(float aspect) const;
  /// Unit vector the camera looks along.
  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, -1); }
};

}  // namespace sl::gfx
