/*
 * Keeps two square depth maps of the scene as seen from the sun and fits the sun's projection to
 * the view. ensure() must create the maps before fit() or begin(), since both use the map size.
 * For each rendering, begin() switches to the other slot and clears it, the caller draws the
 * casters, and end() stores the matrix they were drawn with. The map rendered before stays intact,
 * and matrix() can return the matrix of either.
 */
#include "platform/render/gl/ShadowPass.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.hpp"

namespace sl::gfx::gl {

ShadowPass::~ShadowPass() {
  release();
}

void ShadowPass::release() {
  for (Slot& slot : slots_) {
    if (slot.fbo) glDeleteFramebuffers(1, &slot.fbo);
    if (slot.depth) glDeleteTextures(1, &slot.depth);
    slot = Slot{};
  }
  size_ = 0;
}

bool ShadowPass::ensure(int size) {
  size = std::clamp(size, 256, 4096);
  // Compared after clamping, so a request for 8000 becomes 4096 and does not rebuild the maps on
  // each call.
  if (size == size_ && slots_[0].fbo) return true;
  release();
  for (Slot& slot : slots_) {
    glGenTextures(1, &slot.depth);
    glBindTexture(GL_TEXTURE_2D, slot.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering on a compare texture gives bilinear PCF in hardware.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The mesh shader's sampler2DShadow needs compare mode; with GL_LEQUAL a lookup gives 1 where
    // the receiver is no farther than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &slot.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, slot.depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      log::warn("render: shadow map framebuffer incomplete; shadows off");
      release();
      return false;
    }
  }
  // Stays 0 until both slots are complete, so a failed attempt is tried again on the next call.
  size_ = size;
  return true;
}

bool ShadowPass::matrix(bool previous, glm::mat4& out) const {
  const Slot& slot = slots_[previous ? 1 - current_ : current_];
  out = slot.lightViewProj;
  return slot.drawn;
}

CameraState ShadowPass::fit(const CameraState& view, const Sun& sun) const {
  const Camera& cam = *view.camera;
  const float aspect = float(view.pixels.z) / float(std::max(view.pixels.w, 1));
  const float nearZ = cam.nearZ;
  const float farZ = std::min(cam.farZ, std::max(sun.shadowDistance, nearZ + 1.0f));
  // Corners of the shadowed slice of the view frustum, in world space.
  glm::vec3 corners[8];
  int n = 0;
  for (float z : {nearZ, farZ}) {
    float hh, hw;
    if (cam.projection == Projection::Orthographic) {
      hh = cam.orthoHeight * 0.5f;
    } else {
      hh = std::tan(glm::radians(cam.fovYDeg) * 0.5f) * z;
    }
    hw = hh * aspect;
    for (float sy : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f})
        corners[n++] = view.position + view.forward * z + view.right * (sx * hw) + view.up * (sy * hh);
  }
  // A sphere round the slice keeps its size when the camera turns, unlike a tight box.
  glm::vec3 center(0.0f);
  for (const glm::vec3& c : corners) center += c / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // A whole-metre radius keeps the texel size constant while the camera moves.
  radius = std::ceil(radius);

  const glm::vec3 dir = glm::normalize(sun.direction);
  // lookAt needs an up vector that is not parallel to the direction, which a nearly vertical sun
  // would break.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 rot = glm::lookAt(glm::vec3(0.0f), dir, up);
  // Snap the centre to the texel grid in light space.
  const float texel = 2.0f * radius / float(std::max(size_, 1));
  glm::vec3 lc = glm::vec3(rot * glm::vec4(center, 1.0f));
  // With radius 32 and a 1024 map a texel is 64 / 1024 = 0.0625, so 10.1 becomes 161 * 0.0625 =
  // 10.0625. Moving in whole texels stops shadow edges from crawling as the camera moves.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const glm::vec3 snapped = glm::vec3(glm::inverse(rot) * glm::vec4(lc, 1.0f));

  CameraState s;
  s.camera = nullptr;
  // Reach well towards the sun so tall casters outside the view still throw their shadow in.
  const float back = radius * 3.0f;
  s.view = glm::lookAt(snapped - dir * back, snapped, up);
  // The eye sits 3 radii back, so a far plane at 4 radii reaches the far side of the sphere.
  s.proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
  s.viewProj = s.proj * s.view;
  s.position = snapped - dir * back;
  s.forward = dir;
  s.computePlanes();
  s.pixels = {0, 0, size_, size_};
  return s;
}

void ShadowPass::begin() {
  current_ = 1 - current_;
  glBindFramebuffer(GL_FRAMEBUFFER, slots_[current_].fbo);
  glViewport(0, 0, size_, size_);
  // glClear obeys the scissor box and the depth mask, so both are set before it.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  // Slope-scaled bias against acne on surfaces grazing the light.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
}

// Takes the matrix the casters were drawn with, since lookups in this map must use the same one.
// Viewport, scissor and culling stay as begin() left them.
void ShadowPass::end(const glm::mat4& lightViewProj) {
  slots_[current_].lightViewProj = lightViewProj;
  slots_[current_].drawn = true;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sl::gfx::gl
