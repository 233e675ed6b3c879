/*
 * Stands in for a renderer without drawing: it hands out increasing ids, counts frames and reports
 * only the UI element count of the latest one. Empty meshes and images get an empty id and use up
 * no number.
 */
#include <algorithm>
#include <cstring>

#include "platform/render/Renderer.hpp"

namespace sl::gfx {

TextureId Renderer::createTexture(int w, int h, const std::uint8_t* rgba, const TextureOptions& options) {
  Image img;
  img.width = std::max(w, 0);
  img.height = std::max(h, 0);
  img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
  // A null rgba still yields an image of the clamped size, just with no pixels copied in.
  if (rgba && !img.rgba.empty()) std::memcpy(img.rgba.data(), rgba, img.rgba.size());
  return createTexture(img, options);
}

MeshId NullRenderer::createMesh(const MeshData& mesh) {
  if (mesh.indices.empty()) return {};
  return MeshId{nextMesh_++};
}

bool NullRenderer::updateMesh(MeshId id, const MeshData&) {
  // Ids are issued in sequence, so this range test needs no table; destroyMesh does not change its
  // answer.
  return id.value != 0 && id.value < nextMesh_;
}

void NullRenderer::destroyMesh(MeshId) {}

TextureId NullRenderer::createTexture(const Image& image, const TextureOptions&) {
  if (image.width <= 0 || image.height <= 0) return {};
  return TextureId{nextTexture_++};
}

void NullRenderer::destroyTexture(TextureId) {}

void NullRenderer::render(const FrameDesc& frame) {
  ++frames_;
  stats_ = {};
  stats_.uiElements = int(frame.ui.elements.size());
}

bool NullRenderer::screenshot(const std::filesystem::path&) {
  return false;
}

Image NullRenderer::readPixels() {
  return {};
}

FrameStats NullRenderer::stats() const {
  return stats_;
}

}  // namespace sl::gfx
