#pragma once
// The OpenGL 3.3 core renderer. Needs the Window's context current on the calling thread
// for its whole life (create it after the Window, destroy it before).
#include <memory>

#include "platform/render/Renderer.hpp"

namespace sl::gfx {

class Window;

class GLRenderer final : public Renderer {
 public:
  /// Builds shaders and atlases for `window`'s context; null (logged) when the driver rejects them.
  static std::unique_ptr<GLRenderer> create(Window& window);
  ~GLRenderer() override;

  MeshId createMesh(const MeshData& mesh) override;
  bool updateMesh(MeshId id, const MeshData& mesh) override;
  void destroyMesh(MeshId id) override;
  TextureId createTexture(const Image& image, const TextureOptions& options = {}) override;
  using Renderer::createTexture;
  void destroyTexture(TextureId id) override;
  void render(const FrameDesc& frame) override;
  bool screenshot(const std::filesystem::path& png) override;
  Image readPixels() override;
  FrameStats stats() const override;

 private:
  GLRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sl::gfx
