/*
 * Holds one table of looks, picked by the style's number, and one pairing styles with their
 * scene-file names, searched in either direction. A separate colour mix mutes a colour towards the
 * disabled grey while keeping some of its brightness.
 */
#include "platform/ui/UiStyle.hpp"

#include "platform/render/Palette.hpp"

namespace sl {
namespace {
namespace pal = gfx::palette;
namespace met = gfx::metrics;

// Raised things (buttons, popups) cast the same soft shadow so they read as one layer.
constexpr gfx::UiShadow kSoft{pal::Shadow, {0.0f, met::ShadowOffset}, met::ShadowBlur};
constexpr gfx::UiShadow kNone{glm::vec4(0.0f), {0.0f, 0.0f}, 0.0f};
// Pills: the renderer clamps the radius to half the short side.
constexpr float kPill = 1000.0f;

PanelLook button(glm::vec4 top, glm::vec4 low) {
  return {top, low, true, met::ButtonRadius, 0.0f, glm::vec4(0.0f), kSoft};
}

// panelLook uses the enum's number as the index, so the rows must follow the order of PanelStyle.
// The labels are plain comments: a swapped row still compiles and gives two styles each other's
// look.
const PanelLook kLooks[] = {
    /* Panel */ {pal::Panel, pal::Panel, false, met::PanelRadius, 2.0f, pal::PanelBorder, kSoft},
    /* PanelRaised */ {pal::PanelRaised, pal::PanelRaised, false, 20.0f, 0.0f, glm::vec4(0.0f), kNone},
    /* Card */ {pal::Card, pal::Card, false, 24.0f, 0.0f, glm::vec4(0.0f), kSoft},
    /* ButtonPrimary */ button(pal::ButtonPrimary, pal::ButtonPrimaryLow),
    /* ButtonSecondary */ button(pal::ButtonSecondary, pal::ButtonSecondaryLow),
    /* ButtonDanger */ button(pal::ButtonDanger, pal::ButtonDangerLow),
    /* ButtonNeutral */ button(pal::ButtonNeutral, pal::ButtonNeutralLow),
    /* Bar */ {gfx::darker(pal::PanelRaised, 0.35f), gfx::darker(pal::PanelRaised, 0.35f), false, kPill, 0.0f,
               glm::vec4(0.0f), kNone},
    /* BarFill */ {pal::Accent, pal::AccentDark, true, kPill, 0.0f, glm::vec4(0.0f), kNone},
    /* Scrim */ {pal::Scrim, pal::Scrim, false, 0.0f, 0.0f, glm::vec4(0.0f), kNone},
    /* Plain */ {glm::vec4(1.0f), glm::vec4(1.0f), false, 0.0f, 0.0f, glm::vec4(0.0f), kNone},
};

struct Name {
  const char* name;
  PanelStyle style;
};
constexpr Name kNames[] = {
    {"panel", PanelStyle::Panel},
    {"panel-raised", PanelStyle::PanelRaised},
    {"card", PanelStyle::Card},
    {"button-primary", PanelStyle::ButtonPrimary},
    {"button-secondary", PanelStyle::ButtonSecondary},
    {"button-danger", PanelStyle::ButtonDanger},
    {"button-neutral", PanelStyle::ButtonNeutral},
    {"bar", PanelStyle::Bar},
    {"bar-fill", PanelStyle::BarFill},
    {"scrim", PanelStyle::Scrim},
    {"plain", PanelStyle::Plain},
};
// Stops the build when a style is added to one table only. It compares lengths, not order, so the
// rows still have to be matched by hand.
static_assert(std::size(kLooks) == std::size(kNames));
}  // namespace

const PanelLook& panelLook(PanelStyle s) { return kLooks[static_cast<int>(s)]; }

// The match is exact, case included; an unknown name gives nullopt and the caller chooses what
// follows.
std::optional<PanelStyle> panelStyleFromName(std::string_view name) {
  for (auto& n : kNames)
    if (name == n.name) return n.style;
  return std::nullopt;
}

const char* panelStyleName(PanelStyle s) {
  for (auto& n : kNames)
    if (n.style == s) return n.name;
  // Reached only by a value with no row in kNames.
  return "?";
}

// The two mixes add up to 20% of the colour itself, 52% ButtonDisabled and 28% the colour's own
// brightness, so light and dark parts stay apart when greyed. Alpha passes through unchanged.
glm::vec4 greyedOut(const glm::vec4& c) {
  const float luma = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
  const glm::vec3 grey = glm::mix(glm::vec3(pal::ButtonDisabled), glm::vec3(luma), 0.35f);
  return {glm::mix(glm::vec3(c), grey, 0.8f), c.a};
}

}  // namespace sl
