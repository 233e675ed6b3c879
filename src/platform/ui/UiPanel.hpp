#pragma once
// A rounded rectangle filling its box: panels, button faces, bars. The style names a look
// (UiStyle.hpp); each field set in the file overrides that part of it.
//
//   {"type": "UiPanel", "style": "button-primary"}
//   {"type": "UiPanel", "style": "plain", "color": "#FFC928", "radius": 12, "shadow": false}
//
// Fields: style, color (top of the fill), colorBottom (turns the gradient on), radius,
// border (width), borderColor, shadow (false drops the style's shadow), blocksInput
// (default true: presses on a panel do not reach the world behind it).
#include "platform/ui/UiPart.hpp"
#include "platform/ui/UiStyle.hpp"

namespace sl {

class UiPanel : public UiPart {
 public:
  PanelStyle style = PanelStyle::Panel;
  UiColor color;
  UiColor colorBottom;
  float radius = -1.0f;  ///< Reference px; negative = the style's.
  float border = -1.0f;  ///< Reference px; negative = the style's.
  UiColor borderColor;
  bool shadow = true;    ///< The style's shadow, if it has one.
  bool blocks = true;

  void draw(const UiDrawArgs& args, UiDrawBuilder& out) override;
  bool blocksInput() const override { return blocks; }
  static void describe(TypeBuilder<UiPanel>& t);
};

}  // namespace sl
