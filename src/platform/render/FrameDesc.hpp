#pragma once
// Everything one frame draws, as plain data. The caller fills it each frame (vectors
// can be reused: clear() keeps their capacity) and hands it to Renderer::render.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/render/Ui.hpp"

namespace sl::gfx {

/// One mesh instance. Draws sharing mesh and texture are instanced together.
struct MeshDraw {
  MeshId mesh{};
  Material material{};
  glm::mat4 model{1.0f};
  bool castsShadow = true;
  std::uint32_t layers = 1u;  ///< Drawn by cameras whose cullingMask shares a bit.
};

/// Sprite shape of a billboard.
enum class Sprite { Soft, Puff, Star, Spark };

/// A camera-facing quad (particles, glints).
struct Billboard {
  glm::vec3 position{0.0f};
  float size = 0.5f;      ///< World units, edge length.
  glm::vec4 color{1.0f};  ///< sRGB and alpha.
  float rotationDeg = 0.0f;
  glm::vec3 velocity{0.0f};  ///< m/s; with stretch > 0 the sprite streaks along it (sparks).
  float stretch = 0.0f;      ///< Seconds of motion drawn as streak length (0 = round sprite, rotation applies).
  Sprite sprite = Sprite::Soft;
  bool additive = false;  ///< Adds light (fire, sparks) instead of blending over (dust).
};

/// A world-space line (wireframe colliders, debug rays).
struct DebugLine {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  glm::vec4 color{0.0f, 1.0f, 0.3f, 1.0f};
  bool onTop = true;  ///< Ignore depth so it shows through geometry.
};

struct FrameDesc {
  glm::ivec2 viewport{1280, 720};  ///< Drawable size in px (Window::drawableSize()).
  std::vector<Camera> cameras;     ///< Drawn in depth order; none = only the UI over the clear colour.
  int shadowCamera = -1;           ///< Index into cameras the shadow map follows; -1 = the lowest depth one.
  Sky sky;
  Sun sun;
  Fog fog;
  float time = 0.0f;  ///< Seconds; drives cloud drift.
  std::vector<MeshDraw> meshes;
  std::vector<Billboard> billboards;
  std::vector<DebugLine> lines;
  UiDrawList ui;

  /// Sets sky, sun and fog from a matched preset.
  void setEnvironment(const Environment& env) {
    sky = env.sky;
    sun = env.sun;
    fog = env.fog;
  }
  /// Empties the per-object lists, keeping cameras, environment and capacity.
  void clearDraws() {
    meshes.clear();
    billboards.clear();
    lines.clear();
    ui.clear();
  }
};

/// What the last render cost.
struct FrameStats {
  double cpuMs = 0.0;  ///< Time inside render(): culling, batching, uploads, GL calls (not GPU time).
  int drawCalls = 0;
  int instances = 0;  ///< Mesh instances drawn, over all cameras.
  int culled = 0;     ///< Mesh instances skipped outside a camera's view.
  int triangles = 0;
  int uiElements = 0;
  int shadowCasters = 0;
};

}  // namespace sl::gfx
