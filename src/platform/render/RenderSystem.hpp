#pragma once
// Gathers what a scene draws (meshes, cameras, particles, the UI) into a frame for the
// renderer. Particles advance every frame in scaled time, with or without a renderer.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/FrameDesc.hpp"

namespace sl {

class MeshRenderer;
class ParticleEmitter;
class CameraView;
namespace gfx { class Renderer; class RenderAssets; }

/// Where frames go: the window's renderer and its shared assets (an engine service).
struct RenderTarget {
  gfx::Renderer* renderer = nullptr;
  gfx::RenderAssets* assets = nullptr;
  glm::ivec2 size{1280, 720};  // drawable pixels
  bool debugOverlay = false;   // F3: frame costs and collider wireframes
  std::string overlayText;     // shown top-left while the overlay is on
  bool softwareGl = false;     // drawing on a software rasteriser (Mesa's llvmpipe)
  enum class Shadows { Auto, On, Off } shadows = Shadows::Auto;  // Auto: soft on a GPU, off in software
  /// Appends debug lines (colliders, contacts) for the overlay.
  std::function<void(Scene&, std::vector<gfx::DebugLine>&)> debugLines;
};

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene& scene);
  void add(MeshRenderer& m);
  void remove(MeshRenderer& m);
  void add(ParticleEmitter& p);
  void remove(ParticleEmitter& p);
  void add(CameraView& c);
  void remove(CameraView& c);

  /// The sky, sun and fog; a scene starts with its settings' "environment" ("day", "sunset").
  const gfx::Environment& environment() const { return env_; }
  void setEnvironment(const gfx::Environment& e) { env_ = e; }
  /// Swaps to a named preset; false for an unknown name.
  bool setEnvironment(const std::string& preset);
  /// The active camera drawn first (the riding camera), or nullptr.
  CameraView* mainCamera() const;
  const std::vector<CameraView*>& cameras() const { return cameras_; }

  void endOfUpdates() override;
  /// Builds the frame and renders it to the target.
  void draw(RenderTarget& target);
  const gfx::FrameDesc& frame() const { return frame_; }

 private:
  Scene& scene_;
  gfx::Environment env_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<CameraView*> cameras_;
  gfx::FrameDesc frame_;
};

}  // namespace sl
