#pragma once
// A line (or lines) of text hung in its box: `align` picks the box's left edge, centre or
// right edge, `valign` its top, middle or bottom. Behaviours change it at run time with
// setText ("2/3", a timer).
//
//   {"type": "UiText", "text": "Play", "size": 32, "font": "bold", "color": "Text",
//    "align": "center", "valign": "middle", "outline": 3, "outlineColor": "TextOutline"}
//
// Fields: text, size (reference px), font (bold or regular), color (default white), align
// (left, center, right; default center), valign (top, middle, bottom; default middle),
// outline (width in reference px), outlineColor, shadow (a soft drop shadow), wrap (break
// lines to the box's width).
#include <string>

#include "platform/ui/UiPart.hpp"

namespace sl {

class UiText : public UiPart {
 public:
  std::string text;
  float size = 32.0f;
  gfx::FontStyle font = gfx::FontStyle::Bold;
  UiColor color;
  gfx::TextAlign align = gfx::TextAlign::Center;
  gfx::VAlign valign = gfx::VAlign::Middle;
  float outline = 0.0f;
  UiColor outlineColor;
  bool shadow = false;
  bool wrap = false;

  /// Replaces the text (shown from this frame's draw list on).
  void setText(std::string t) { text = std::move(t); }

  void draw(const UiDrawArgs& args, UiDrawBuilder& out) override;
  static void describe(TypeBuilder<UiText>& t);
};

}  // namespace sl
