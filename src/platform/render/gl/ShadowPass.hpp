#pragma once
// The sun's shadow map: one depth texture per frame, fitted around the part of the world
// the shadow camera sees within Sun::shadowDistance, snapped to whole texels so shadows
// do not shimmer as the camera follows the bike.
#include <epoxy/gl.h>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/gl/CameraState.hpp"

namespace sl::gfx::gl {

class ShadowPass {
 public:
  ~ShadowPass();
  /// Makes sure the maps are `size` texels square; false if the FBOs cannot be built.
  bool ensure(int size);
  /// The light camera covering `view`'s slice from near to shadowDistance.
  CameraState fit(const CameraState& view, const Sun& sun) const;
  /// Binds the next map's FBO with viewport and state for depth-only drawing.
  void begin();
  /// Restores the state begin() changed; `lightViewProj` is what the map was drawn with.
  void end(const glm::mat4& lightViewProj);
  /// The map drawn by the last begin()/end(), or with `previous` the one before it
  /// (sampling last frame's map lets a software rasteriser overlap the two frames).
  GLuint texture(bool previous = false) const { return slots_[previous ? 1 - current_ : current_].depth; }
  /// The light matrix the map was drawn with; false when that map was never drawn.
  bool matrix(bool previous, glm::mat4& out) const;
  int size() const { return size_; }

 private:
  struct Slot {
    GLuint fbo = 0, depth = 0;
    glm::mat4 lightViewProj{1.0f};
    bool drawn = false;
  };
  void release();
  Slot slots_[2];
  int current_ = 0;
  int size_ = 0;
};

}  // namespace sl::gfx::gl
