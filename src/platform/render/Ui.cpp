/*
 * Turns a window size into a scaled reference canvas, then resolves anchors on that canvas into
 * points for boxes and text. Text adds its own shift, taken from the measured block and the font's
 * metrics.
 */
#include "platform/render/Ui.hpp"

#include <algorithm>

namespace sl::gfx {

UiCanvas UiCanvas::forWindow(glm::vec2 px) {
  UiCanvas c;
  if (px.x <= 0.0f || px.y <= 0.0f) return c;
  c.window = px;
  c.scale = std::min(px.x / kUiReferenceWidth, px.y / kUiReferenceHeight);
  c.size = px / c.scale;
  return c;
}

glm::vec2 UiCanvas::anchorPoint(Anchor anchor) const {
  // Relies on Anchor listing rows of three: Right is 5, so 5 % 3 = 2 gives the full width and 5 /
  // 3 = 1 half the height.
  const int i = static_cast<int>(anchor);
  return {size.x * 0.5f * float(i % 3), size.y * 0.5f * float(i / 3)};
}

glm::vec2 UiCanvas::place(Anchor anchor, glm::vec2 pos, glm::vec2 boxSize, glm::vec2 pivot) const {
  return anchorPoint(anchor) + pos - pivot * boxSize;
}

glm::vec2 textTopLeft(const UiCanvas& canvas, const UiText& t, glm::vec2 measured) {
  const Font& font = Font::get(t.style);
  glm::vec2 p = canvas.anchorPoint(t.anchor) + t.pos;
  if (t.align == TextAlign::Center) p.x -= measured.x * 0.5f;
  if (t.align == TextAlign::Right) p.x -= measured.x;
  switch (t.valign) {
    case VAlign::Top:
      break;
    case VAlign::Bottom:
      p.y -= measured.y;
      break;
    case VAlign::Baseline:
      p.y -= font.ascent(t.size);
      break;
    case VAlign::Middle:
      // One line centres on its capitals, which is what the eye reads as the middle of a button label.
      if (measured.y <= t.size * 1.01f) {
        // Ascent minus half a capital is how far mid-capital lies below the box top.
        p.y -= font.ascent(t.size) - font.capHeight(t.size) * 0.5f;
      } else {
        p.y -= measured.y * 0.5f;
      }
      break;
  }
  return p;
}

}  // namespace sl::gfx
