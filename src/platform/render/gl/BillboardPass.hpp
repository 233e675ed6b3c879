#pragma once
// Particles and other camera-facing sprites: one instanced draw per camera, back to
// front, blended and additive sprites mixed in the same draw via premultiplied alpha.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/gl/CameraState.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace sl::gfx::gl {

class BillboardPass {
 public:
  ~BillboardPass();
  bool init();
  /// Draws every billboard for `cam`, fogged with `fog`.
  void draw(const std::vector<Billboard>& billboards, const CameraState& cam, const Fog& fog, FrameStats& stats);

 private:
  Program program_;
  GLuint vao_ = 0, quad_ = 0, instances_ = 0, atlas_ = 0;
  std::vector<std::pair<float, const Billboard*>> order_;
  std::vector<float> staging_;
};

}  // namespace sl::gfx::gl
