#pragma once
// Debug lines (collider wireframes, rays): depth-tested ones first, then the on-top ones.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/gl/CameraState.hpp"
#include "platform/render/gl/GlProgram.hpp"

namespace sl::gfx::gl {

class LinePass {
 public:
  ~LinePass();
  bool init();
  void draw(const std::vector<DebugLine>& lines, const CameraState& cam, FrameStats& stats);

 private:
  Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> staging_;
};

}  // namespace sl::gfx::gl
