#pragma once
// A procedural icon centred in its box, as large as the box's short side unless `size`
// says otherwise.
//
//   {"type": "UiIcon", "icon": "star", "color": "Accent", "detailColor": "AccentDark"}
//
// Fields: icon (star, lock, coin, tick, arrow-left, arrow-right, arrow-up, arrow-down,
// pause, play, home, restart, gear, sound-on, sound-off, close), color (default white),
// detailColor (the second tone of coin and star), size (reference px; negative = fit the
// box), rotation (degrees, counter-clockwise), shadow (a soft drop shadow).
#include "platform/ui/UiPart.hpp"

namespace sl {

class UiIcon : public UiPart {
 public:
  gfx::Icon icon = gfx::Icon::Star;
  UiColor color;
  UiColor detailColor;
  float size = -1.0f;
  float rotation = 0.0f;
  bool shadow = false;

  void draw(const UiDrawArgs& args, UiDrawBuilder& out) override;
  static void describe(TypeBuilder<UiIcon>& t);
};

}  // namespace sl
