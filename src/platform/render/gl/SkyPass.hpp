#pragma once
// The sky behind everything: parallax hill silhouettes, the gradient with sun disc and
// halo, and puffy clouds on a backdrop far behind the track. Hills and clouds are small
// generated meshes rather than per-pixel noise, so the sky costs little more than a fill
// even on a software rasteriser. Drawn after opaque geometry; the depth test skips
// every covered pixel.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/Environment.hpp"
#include "platform/render/gl/CameraState.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace sl::gfx::gl {

class SkyPass {
 public:
  ~SkyPass();
  bool init();
  /// Draws `sky` for `cam`; `time` in seconds drifts the clouds. Returns the draw calls made.
  int draw(const Sky& sky, const glm::vec3& toSun, const CameraState& cam, float time);

 private:
  struct Vertex {
    float x, y, z;
    float r, g, b, a;
    float u, v, cut;
  };
  void buildHills(const Sky& sky, const CameraState& cam);
  void buildClouds(const Sky& sky, const CameraState& cam, float time);

  Program background_, flat_, puffs_;
  GLuint vao_ = 0, meshVao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  GLsizei nearCount_ = 0;
};

/// Height of a hill ridge, 0..1, at `x` ridge units (repeats every 64); shared with tests.
float hillRidge(float x, std::uint32_t seed);

}  // namespace sl::gfx::gl
