/*
 * Draws a panel as one rectangle, starting from its style's look and letting set fields replace
 * parts of it.
 */
#include "platform/ui/UiPanel.hpp"

namespace sl {

void UiPanel::draw(const UiDrawArgs& a, UiDrawBuilder& out) {
  const PanelLook& look = panelLook(style);
  auto& r = out.next<gfx::UiRect>();
  r.pos = a.box.min;
  r.size = a.box.size;
  r.color = a.shade(color.orElse(look.top));
  // A bottom colour turns the gradient on. A top colour alone turns the style's gradient off, and
  // the bottom then repeats that colour.
  r.gradient = colorBottom.set || (look.gradient && !color.set);
  r.colorBottom = a.shade(colorBottom.orElse(color.set ? color.value : look.bottom));
  // Zero is a real override and gives square corners; only a negative radius falls back to the
  // style.
  r.radius = (radius >= 0.0f ? radius : look.radius) * a.scale;
  r.borderWidth = (border >= 0.0f ? border : look.border) * a.scale;
  r.borderColor = a.shade(borderColor.orElse(look.borderColor));
  if (shadow) r.shadow = a.shadow(look.shadow);
  r.alpha = a.alpha;
}

void UiPanel::describe(TypeBuilder<UiPanel>& t) {
  t.field("style", &UiPanel::style)
      .field("color", &UiPanel::color)
      .field("colorBottom", &UiPanel::colorBottom)
      .field("radius", &UiPanel::radius)
      .field("border", &UiPanel::border)
      .field("borderColor", &UiPanel::borderColor)
      .field("shadow", &UiPanel::shadow)
      .field("blocksInput", &UiPanel::blocks);
}

}  // namespace sl
