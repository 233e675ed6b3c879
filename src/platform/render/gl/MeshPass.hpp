#pragma once
// Lit, instanced mesh drawing and the shadow caster pass. Draws are grouped by mesh and
// texture; colour, shading and uv transform travel per instance, so a scene of a few
// hundred props costs a handful of draw calls.
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/gl/CameraState.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"

namespace sl::gfx::gl {

/// Frame-wide light and fog values in the form the shaders want (linear colours).
struct LightState {
  glm::vec3 toSun{0, 1, 0};
  glm::vec3 sunColor{1.0f};
  glm::vec3 skyAmbient{0.3f};
  glm::vec3 groundAmbient{0.2f};
  float shadowStrength = 0.0f;
  bool shadows = false;
  glm::mat4 lightViewProj{1.0f};
  glm::vec2 shadowTexel{0.0f};
  float normalBias = 0.0f;
  bool softShadows = true;  ///< Four PCF taps (true) or one.  ///< World units receivers are pushed along their normal
                            ///< before the lookup.
  GLuint shadowMap = 0;
  bool fog = false;
  glm::vec3 fogColor{1.0f};  ///< sRGB: fog mixes in display space to meet the sky exactly.
  glm::vec2 fogRange{100.0f, 200.0f};
};

class MeshPass {
 public:
  MeshPass();
  ~MeshPass();
  /// Compiles the shaders; false when the driver rejects them.
  bool init();
  /// Draws the camera's visible opaque (transparent = false) or blended draws.
  void draw(const FrameDesc& frame, const CameraState& cam, const LightState& light, const Resources& res,
            bool transparent, FrameStats& stats);
  /// Draws shadow casters depth-only with `lightViewProj` (the shadow FBO is bound by the caller).
  void drawDepth(const FrameDesc& frame, const CameraState& lightCam, const Resources& res, FrameStats& stats);

 private:
  struct Run {
    const GpuMesh* mesh;
    GLuint texture;
    GLsizei first, count;
    bool mirrored;  // negative-determinant models wind the other way
  };
  void collect(const FrameDesc& frame, const CameraState& cam, const Resources& res, bool transparent, bool casters,
               FrameStats& stats);
  void upload();
  void orderRunsFrontToBack();
  void bindInstances(GLsizei first) const;

  enum VariantBits { kShadows = 1, kSoftShadows = 2, kFog = 4, kTextured = 8 };
  struct Variant {
    Program program;
    bool tried = false, ok = false;
  };
  /// The lit program for a variant, compiled on first use; null if it failed.
  const Program* program(int variant);
  Variant lit_[16];
  Program depth_;
  GLuint instanceVbo_ = 0;
  std::vector<float> staging_;
  std::vector<Run> runs_;
  struct Item {
    const MeshDraw* draw;
    const GpuMesh* mesh;
    float key;
    bool mirrored;
  };
  std::vector<Item> items_;
};

}  // namespace sl::gfx::gl
