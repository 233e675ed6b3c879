#pragma once
// A texture filling its box (level thumbnails, bike previews). Scene files name the image;
// the UiSystem's textureLookup (wired by the app to the renderer) turns the name into a
// texture once. Code can hand a texture straight in with setTexture.
//
//   {"type": "UiImage", "image": "thumbs/level3.png", "tint": [1, 1, 1, 1], "radius": 16}
//
// Fields: image, tint (default white), radius (reference px), uv ([u0, v0, u1, v1], v0 the
// top row), blocksInput (default true).
#include <string>

#include "platform/ui/UiPart.hpp"

namespace sl {

class UiImage : public UiPart {
 public:
  std::string image;
  UiColor tint;
  float radius = 0.0f;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  bool blocks = true;

  /// Shows this texture (an empty id draws plain white, tinted).
  void setTexture(gfx::TextureId id);
  gfx::TextureId texture() const { return texture_; }

  void draw(const UiDrawArgs& args, UiDrawBuilder& out) override;
  bool blocksInput() const override { return blocks; }
  static void describe(TypeBuilder<UiImage>& t);

 private:
  gfx::TextureId texture_{};
  std::string resolved_;  // the image name texture_ came from
};

}  // namespace sl
