#include "platform/ui/UiImage.hpp"

#include "platform/ui/UiSystem.hpp"

namespace sl {

void UiImage::setTexture(gfx::TextureId id) {
  texture_ = id;
  resolved_ = image;  // a texture set by code wins over the name until the name changes
}

void UiImage::draw(const UiDrawArgs& a, UiDrawBuilder& out) {
  // Looked up once per name: the lookup loads files and must not run every frame.
  if (image != resolved_) {
    resolved_ = image;
    texture_ = {};
    if (!image.empty() && a.system && a.system->textureLookup) texture_ = a.system->textureLookup(image);
  }
  auto& e = out.next<gfx::UiImage>();
  e.texture = texture_;
  e.pos = a.box.min;
  e.size = a.box.size;
  e.uv = uv;
  e.tint = a.shade(tint.orElse(glm::vec4(1.0f)));
  e.radius = radius * a.scale;
  e.alpha = a.alpha;
}

void UiImage::describe(TypeBuilder<UiImage>& t) {
  t.field("image", &UiImage::image)
      .field("tint", &UiImage::tint)
      .field("radius", &UiImage::radius)
      .field("uv", &UiImage::uv)
      .field("blocksInput", &UiImage::blocks);
}

}  // namespace sl
