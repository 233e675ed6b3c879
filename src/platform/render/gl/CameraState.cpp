/*
 * Derives from one Camera what the GL passes need: a pixel viewport, matrices, world-space axes
 * and six frustum planes. make() fills viewProj before extracting the planes, and sees() tests
 * spheres against them.
 */
#include "platform/render/gl/CameraState.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace sl::gfx::gl {

CameraState CameraState::make(const Camera& cam, glm::ivec2 window) {
  CameraState s;
  s.camera = &cam;
  const float x = std::clamp(cam.viewport.x, 0.0f, 1.0f);
  const float y = std::clamp(cam.viewport.y, 0.0f, 1.0f);
  // Limits the width to what remains right of x: x 0.75 with width 0.5 gives 0.25.
  const float w = std::clamp(cam.viewport.z, 0.0f, 1.0f - x);
  const float h = std::clamp(cam.viewport.w, 0.0f, 1.0f - y);
  // The public rect counts y from the top like the UI; GL counts from the bottom.
  const int px = int(std::lround(x * float(window.x)));
  // At least one pixel each way, so the aspect ratio never divides by zero.
  const int pw = std::max(int(std::lround(w * float(window.x))), 1);
  const int ph = std::max(int(std::lround(h * float(window.y))), 1);
  const int py = window.y - int(std::lround(y * float(window.y))) - ph;
  s.pixels = {px, py, pw, ph};
  s.view = cam.view();
  s.proj = cam.proj(float(pw) / float(ph));
  s.viewProj = s.proj * s.view;
  s.position = cam.position;
  s.right = cam.rotation * glm::vec3(1, 0, 0);
  s.up = cam.rotation * glm::vec3(0, 1, 0);
  s.forward = cam.rotation * glm::vec3(0, 0, -1);
  s.computePlanes();
  return s;
}

void CameraState::computePlanes() {
  const glm::mat4& m = viewProj;
  // glm indexes column first, so this gathers a row.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Unit normals make plane distances comparable with a radius in world units.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
}

bool CameraState::sees(const glm::vec3& c, float radius) const {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace sl::gfx::gl
