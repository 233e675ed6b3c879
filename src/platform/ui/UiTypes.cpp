/*
 * Holds the tables that tie scene file names to anchors, icons, fonts, alignments and palette
 * colours, and the codec that reads and writes a colour. The name functions are thin wrappers over
 * two searches, lookup from name to value and nameOf from value to name. A colour string goes to
 * parseHex when it starts with '#' and to the palette table otherwise.
 */
#include "platform/ui/UiTypes.hpp"

#include <cctype>

#include "platform/render/Palette.hpp"

namespace sl {
namespace {

// One row of a name table; a new enum value needs a row here to be readable from, and writable to,
// a scene file.
template <class E> struct Named {
  const char* name;
  E value;
};

// Linear search for an exact, case-sensitive match. An unknown or empty name gives nullopt, which
// the codecs turn into a SceneError.
template <class E, size_t N> std::optional<E> lookup(const Named<E> (&table)[N], std::string_view n) {
  for (auto& e : table)
    if (n == e.name) return e.value;
  return std::nullopt;
}

// A value with no row comes back as "?", which no table holds, so a scene written with it fails to
// load again.
template <class E, size_t N> const char* nameOf(const Named<E> (&table)[N], E v) {
  for (auto& e : table)
    if (e.value == v) return e.name;
  return "?";
}

using gfx::Anchor;
// Row order is free here, but anchorFraction computes from the enum's numeric value, so the enum
// itself must stay in rows of three.
constexpr Named<Anchor> kAnchors[] = {
    {"top-left", Anchor::TopLeft},       {"top", Anchor::Top},       {"top-right", Anchor::TopRight},
    {"left", Anchor::Left},              {"center", Anchor::Center}, {"right", Anchor::Right},
    {"bottom-left", Anchor::BottomLeft}, {"bottom", Anchor::Bottom}, {"bottom-right", Anchor::BottomRight},
};

using gfx::Icon;
constexpr Named<Icon> kIcons[] = {
    {"star", Icon::Star},           {"lock", Icon::Lock},         {"coin", Icon::Coin},
    {"tick", Icon::Tick},           {"arrow-left", Icon::ArrowLeft}, {"arrow-right", Icon::ArrowRight},
    {"arrow-up", Icon::ArrowUp},    {"arrow-down", Icon::ArrowDown}, {"pause", Icon::Pause},
    {"play", Icon::Play},           {"home", Icon::Home},         {"restart", Icon::Restart},
    {"gear", Icon::Gear},           {"sound-on", Icon::SoundOn},  {"sound-off", Icon::SoundOff},
    {"close", Icon::Close},
};

constexpr Named<gfx::FontStyle> kFonts[] = {{"regular", gfx::FontStyle::Regular}, {"bold", gfx::FontStyle::Bold}};
constexpr Named<gfx::TextAlign> kAligns[] = {
    {"left", gfx::TextAlign::Left}, {"center", gfx::TextAlign::Center}, {"right", gfx::TextAlign::Right}};
// Text hangs on its box: the top edge, the middle of its capitals, or the bottom edge.
constexpr Named<gfx::VAlign> kVAligns[] = {
    {"top", gfx::VAlign::Top}, {"middle", gfx::VAlign::Middle}, {"bottom", gfx::VAlign::Bottom}};

namespace pal = gfx::palette;
constexpr Named<glm::vec4> kPalette[] = {
    {"SkyTop", pal::SkyTop}, {"SkyHorizon", pal::SkyHorizon}, {"Dirt", pal::Dirt}, {"Grass", pal::Grass},
    {"BikeRed", pal::BikeRed}, {"BikeBlue", pal::BikeBlue}, {"BikeGreen", pal::BikeGreen},
    {"Accent", pal::Accent}, {"AccentDark", pal::AccentDark}, {"StarEmpty", pal::StarEmpty},
    {"Panel", pal::Panel}, {"PanelRaised", pal::PanelRaised}, {"PanelBorder", pal::PanelBorder},
    {"Card", pal::Card}, {"Scrim", pal::Scrim}, {"Shadow", pal::Shadow},
    {"Text", pal::Text}, {"TextMuted", pal::TextMuted}, {"TextDark", pal::TextDark},
    {"TextOutline", pal::TextOutline},
    {"ButtonPrimary", pal::ButtonPrimary}, {"ButtonPrimaryLow", pal::ButtonPrimaryLow},
    {"ButtonSecondary", pal::ButtonSecondary}, {"ButtonSecondaryLow", pal::ButtonSecondaryLow},
    {"ButtonDanger", pal::ButtonDanger}, {"ButtonDangerLow", pal::ButtonDangerLow},
    {"ButtonNeutral", pal::ButtonNeutral}, {"ButtonNeutralLow", pal::ButtonNeutralLow},
    {"ButtonDisabled", pal::ButtonDisabled},
};

// Returns 0 to 15, or -1 for a character that is no hex digit. The cast to unsigned char matters
// because tolower is undefined for negative values other than EOF.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return 10 + c - 'a';
  return -1;
}

// Expects the caller to have checked the leading '#'; only the length and the digits are tested
// here. "#FF8000" has 7 characters, so the loop runs for i = 0 to 2 and gives 1.0, 128 / 255 =
// 0.502 and 0.0, while alpha keeps its initial 1. With 9 characters a fourth pass fills alpha.
std::optional<glm::vec4> parseHex(std::string_view s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  glm::vec4 c{1.0f};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[int(i)] = float(hi * 16 + lo) / 255.0f;
  }
  return c;
}

}  // namespace

std::optional<glm::vec4> paletteColor(std::string_view name) { return lookup(kPalette, name); }
std::optional<gfx::Anchor> anchorFromName(std::string_view n) { return lookup(kAnchors, n); }
std::optional<gfx::Icon> iconFromName(std::string_view n) { return lookup(kIcons, n); }
const char* anchorName(gfx::Anchor a) { return nameOf(kAnchors, a); }
const char* iconName(gfx::Icon i) { return nameOf(kIcons, i); }

namespace detail {
std::optional<gfx::FontStyle> fontStyleFromName(std::string_view n) { return lookup(kFonts, n); }
std::optional<gfx::TextAlign> textAlignFromName(std::string_view n) { return lookup(kAligns, n); }
std::optional<gfx::VAlign> vAlignFromName(std::string_view n) { return lookup(kVAligns, n); }
const char* fontStyleName(gfx::FontStyle s) { return nameOf(kFonts, s); }
const char* textAlignName(gfx::TextAlign a) { return nameOf(kAligns, a); }
const char* vAlignName(gfx::VAlign a) { return nameOf(kVAligns, a); }
}  // namespace detail

void FieldCodec<UiColor>::read(UiColor& d, const nlohmann::json& j, LoadContext&) {
  // Null means unset, the same form write gives an unset colour, so that state survives a save and
  // load.
  if (j.is_null()) { d = UiColor(); return; }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    auto c = !s.empty() && s[0] == '#' ? parseHex(s) : paletteColor(s);
    if (!c) throw SceneError("unknown colour \"" + s + "\" (a palette name or #RRGGBB)");
    d = UiColor(*c);
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::wrongType("a colour [r, g, b(, a)], #RRGGBB or a palette name", j);
  // Starts at 1 so that a three-number array comes out opaque. The numbers are taken as they are,
  // without clamping to 0..1.
  glm::vec4 c{1.0f};
  for (size_t i = 0; i < j.size(); ++i) c[int(i)] = detail::readFloat(j[i]);
  d = UiColor(c);
}

// A set colour is written as four numbers, so a palette name or hex string from the scene file is
// not kept.
void FieldCodec<UiColor>::write(const UiColor& c, nlohmann::json& j) {
  if (!c.set) { j = nullptr; return; }
  j = {c.value.r, c.value.g, c.value.b, c.value.a};
}

}  // namespace sl
