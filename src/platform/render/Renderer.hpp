#pragma once
// The renderer: resources by id, one render() per frame from a FrameDesc.
// GLRenderer draws with OpenGL; NullRenderer accepts everything and draws nothing
// (headless runs and tests).
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/MeshData.hpp"

namespace sl::gfx {

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Uploads a mesh; returns a none id for an empty mesh.
  virtual MeshId createMesh(const MeshData& mesh) = 0;
  /// Replaces a mesh's data (a track being edited); false for an unknown id.
  virtual bool updateMesh(MeshId id, const MeshData& mesh) = 0;
  /// Frees a mesh; unknown ids are ignored.
  virtual void destroyMesh(MeshId id) = 0;
  /// Uploads an RGBA8 image (rows top to bottom).
  virtual TextureId createTexture(const Image& image, const TextureOptions& options = {}) = 0;
  /// Frees a texture; unknown ids are ignored.
  virtual void destroyTexture(TextureId id) = 0;
  /// Draws the frame into the back buffer (call Window::swap() after).
  virtual void render(const FrameDesc& frame) = 0;
  /// Writes the last rendered frame as a PNG (call after render(), before Window::swap());
  /// false when there is nothing to read or the write fails.
  virtual bool screenshot(const std::filesystem::path& png) = 0;
  /// Reads back the last rendered frame, rows top to bottom, alpha opaque (before swap());
  /// empty for a NullRenderer.
  virtual Image readPixels() = 0;
  /// Costs of the last render().
  virtual FrameStats stats() const = 0;

  /// Uploads w x h RGBA8 pixels (rows top to bottom).
  TextureId createTexture(int w, int h, const std::uint8_t* rgba, const TextureOptions& options = {});
};

/// Headless: ids are handed out and checked, nothing is drawn.
class NullRenderer final : public Renderer {
 public:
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

  /// Frames rendered so far (tests check that a loop really renders).
  std::uint64_t framesRendered() const { return frames_; }

 private:
  std::uint32_t nextMesh_ = 1;
  std::uint32_t nextTexture_ = 1;
  std::uint64_t frames_ = 0;
  FrameStats stats_;
};

}  // namespace sl::gfx
