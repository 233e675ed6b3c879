#pragma once
// The looks of panels and buttons, named so scene files say "button-primary" rather than
// repeating colours: every screen then shares one palette and one set of shapes.
#include <optional>
#include <string_view>

#include "platform/ui/UiTypes.hpp"

namespace sl {

enum class PanelStyle {
  Panel,            ///< "panel": the dark navy surface of menus and popups, thin lighter border.
  PanelRaised,      ///< "panel-raised": a lighter tile on a panel (list rows, slots).
  Card,             ///< "card": white card with dark text on it.
  ButtonPrimary,    ///< "button-primary": green, the main action (Play, Next).
  ButtonSecondary,  ///< "button-secondary": blue (Garage, Levels).
  ButtonDanger,     ///< "button-danger": red (Quit, Reset).
  ButtonNeutral,    ///< "button-neutral": light grey (Back, Close) with dark text.
  Bar,              ///< "bar": the empty track of a progress bar or slider (a pill).
  BarFill,          ///< "bar-fill": the filled part, in the accent yellow.
  Scrim,            ///< "scrim": a flat dim layer behind popups.
  Plain,            ///< "plain": a flat white rectangle, for tinting with "color".
};

/// Everything a style decides about a rounded rectangle, in reference px.
struct PanelLook {
  glm::vec4 top{1.0f};
  glm::vec4 bottom{1.0f};
  bool gradient = false;
  float radius = 0.0f;
  float border = 0.0f;
  glm::vec4 borderColor{0.0f};
  gfx::UiShadow shadow;
};

/// The look of a style.
const PanelLook& panelLook(PanelStyle s);
std::optional<PanelStyle> panelStyleFromName(std::string_view name);
const char* panelStyleName(PanelStyle s);

/// A colour greyed out for a disabled control: desaturated towards the disabled grey.
glm::vec4 greyedOut(const glm::vec4& c);

template <> struct FieldCodec<PanelStyle> {
  static std::string name() { return "style"; }
  static void read(PanelStyle& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<PanelStyle>::read(d, j, &panelStyleFromName, "panel style");
  }
  static void write(const PanelStyle& s, nlohmann::json& j) { j = panelStyleName(s); }
};

}  // namespace sl
