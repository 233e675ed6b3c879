/*
 * Turns the part's fields into one icon entry centred in its box; an unset color becomes the
 * palette's text colour, an unset detailColor fully transparent.
 */
#include "platform/ui/UiIcon.hpp"

#include <algorithm>

#include "platform/render/Palette.hpp"

namespace sl {

void UiIcon::draw(const UiDrawArgs& a, UiDrawBuilder& out) {
  auto& e = out.next<gfx::UiIcon>();
  e.icon = icon;
  e.pos = a.box.center();
  e.pivot = glm::vec2(0.5f);
  // Zero counts as a size of its own. At -1, a 60 by 40 box gives 40, with no a.scale because the
  // box is already scaled.
  e.size = size >= 0.0f ? size * a.scale : std::min(a.box.size.x, a.box.size.y);
  e.color = a.shade(color.orElse(gfx::palette::Text));
  e.detailColor = a.shade(detailColor.orElse(glm::vec4(0.0f)));
  e.rotationDeg = rotation;
  if (shadow) e.shadow = a.shadow({gfx::palette::Shadow, {0.0f, 3.0f}, 8.0f});
  e.alpha = a.alpha;
}

void UiIcon::describe(TypeBuilder<UiIcon>& t) {
  t.field("icon", &UiIcon::icon)
      .field("color", &UiIcon::color)
      .field("detailColor", &UiIcon::detailColor)
      .field("size", &UiIcon::size)
      .field("rotation", &UiIcon::rotation)
      .field("shadow", &UiIcon::shadow);
}

}  // namespace sl
