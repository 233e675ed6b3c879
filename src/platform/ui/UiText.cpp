/*
 * Copies a text part's fields into a single element of the draw list and binds those fields to
 * their scene file names. The fields are read afresh at each draw, so nothing is cached between
 * frames.
 */
#include "platform/ui/UiText.hpp"

#include "platform/render/Palette.hpp"

namespace sl {

void UiText::draw(const UiDrawArgs& a, UiDrawBuilder& out) {
  if (text.empty()) return;
  auto& e = out.next<gfx::UiText>();
  e.text.assign(text);
  const glm::vec2 lo = a.box.min, hi = a.box.max(), mid = a.box.center();
  // The point must sit on the edge that align names: in a box from x 100 to 300, left gives 100,
  // centre 200 and right 300.
  e.pos.x = align == gfx::TextAlign::Left ? lo.x : align == gfx::TextAlign::Right ? hi.x : mid.x;
  e.pos.y = valign == gfx::VAlign::Top ? lo.y : valign == gfx::VAlign::Bottom ? hi.y : mid.y;
  e.size = size * a.scale;
  e.style = font;
  e.align = align;
  e.valign = valign;
  e.color = a.shade(color.orElse(gfx::palette::Text));
  e.outlineWidth = outline * a.scale;
  e.outlineColor = a.shade(outlineColor.orElse(gfx::palette::TextOutline));
  if (shadow) e.shadow = a.shadow({gfx::palette::Shadow, {0.0f, 3.0f}, 6.0f});
  // Zero stands for no wrapping.
  e.wrapWidth = wrap ? a.box.size.x : 0.0f;
  e.alpha = a.alpha;
}

void UiText::describe(TypeBuilder<UiText>& t) {
  t.field("text", &UiText::text)
      .field("size", &UiText::size)
      .field("font", &UiText::font)
      .field("color", &UiText::color)
      .field("align", &UiText::align)
      .field("valign", &UiText::valign)
      .field("outline", &UiText::outline)
      .field("outlineColor", &UiText::outlineColor)
      .field("shadow", &UiText::shadow)
      .field("wrap", &UiText::wrap);
}

}  // namespace sl
