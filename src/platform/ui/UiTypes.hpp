#pragma once
// Small value types of the UI layer: boxes on the canvas, the scaling transform a subtree
// is drawn with, colours as scene files write them, and the names scene files use for
// anchors, icons, fonts and alignments.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Fields.hpp"
#include "platform/render/Ui.hpp"

namespace sl {

/// An axis-aligned box in canvas coordinates (reference px from the top-left, y down).
struct UiBox {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  /// True when `p` lies inside or on the edge.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  /// The overlap of two boxes (zero size when they do not meet).
  UiBox intersect(const UiBox& o) const {
    glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
  }
};

/// Uniform scale then offset: p -> p * k + t. Scaled elements (a popup growing in, a pressed
/// button) scale their whole subtree with one of these.
struct UiXf {
  float k = 1.0f;
  glm::vec2 t{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return p * k + t; }
  UiBox apply(const UiBox& b) const { return {apply(b.min), b.size * k}; }
  /// This transform after scaling by `s` about the point `c` (c in this transform's input space).
  UiXf scaledAbout(glm::vec2 c, float s) const { return {k * s, (c * (1.0f - s)) * k + t}; }
};

/// A colour from a scene file: [r, g, b], [r, g, b, a] (0..1), "#RRGGBB", "#RRGGBBAA" or a
/// palette name as Palette.hpp spells it ("Accent", "TextMuted"). Unset means "from the style".
struct UiColor {
  glm::vec4 value{1.0f};
  bool set = false;

  UiColor() = default;
  UiColor(glm::vec4 v) : value(v), set(true) {}  // implicit, so code can write `panel.color = palette::Accent`
  /// The colour, or `fallback` when unset.
  glm::vec4 orElse(glm::vec4 fallback) const { return set ? value : fallback; }
};

/// A palette colour by its Palette.hpp name, or nothing.
std::optional<glm::vec4> paletteColor(std::string_view name);
/// "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right".
std::optional<gfx::Anchor> anchorFromName(std::string_view name);
/// "star", "lock", "coin", "tick", "arrow-left", ..., "sound-off", "close".
std::optional<gfx::Icon> iconFromName(std::string_view name);
const char* anchorName(gfx::Anchor a);
const char* iconName(gfx::Icon i);

/// The point of a box an anchor names, as fractions of its size: top-left (0, 0), centre (0.5, 0.5).
inline glm::vec2 anchorFraction(gfx::Anchor a) {
  const int i = static_cast<int>(a);
  return {0.5f * float(i % 3), 0.5f * float(i / 3)};
}

namespace detail {
/// A string field that must be one of a fixed set of names.
template <class E> struct NamedCodec {
  using Parse = std::optional<E> (*)(std::string_view);
  using Name = const char* (*)(E);
  static void read(E& d, const nlohmann::json& j, Parse parse, const char* what) {
    if (!j.is_string()) wrongType(what, j);
    auto v = parse(j.get<std::string>());
    if (!v) throw SceneError(std::string("unknown ") + what + " \"" + j.get<std::string>() + "\"");
    d = *v;
  }
};
std::optional<gfx::FontStyle> fontStyleFromName(std::string_view n);
std::optional<gfx::TextAlign> textAlignFromName(std::string_view n);
std::optional<gfx::VAlign> vAlignFromName(std::string_view n);
const char* fontStyleName(gfx::FontStyle s);
const char* textAlignName(gfx::TextAlign a);
const char* vAlignName(gfx::VAlign a);
}  // namespace detail

template <> struct FieldCodec<UiColor> {
  static std::string name() { return "color"; }
  static void read(UiColor& d, const nlohmann::json& j, LoadContext&);
  static void write(const UiColor& c, nlohmann::json& j);
};

template <> struct FieldCodec<gfx::Anchor> {
  static std::string name() { return "anchor"; }
  static void read(gfx::Anchor& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<gfx::Anchor>::read(d, j, &anchorFromName, "anchor");
  }
  static void write(const gfx::Anchor& a, nlohmann::json& j) { j = anchorName(a); }
};

template <> struct FieldCodec<gfx::Icon> {
  static std::string name() { return "icon"; }
  static void read(gfx::Icon& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<gfx::Icon>::read(d, j, &iconFromName, "icon");
  }
  static void write(const gfx::Icon& i, nlohmann::json& j) { j = iconName(i); }
};

template <> struct FieldCodec<gfx::FontStyle> {
  static std::string name() { return "font"; }
  static void read(gfx::FontStyle& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<gfx::FontStyle>::read(d, j, &detail::fontStyleFromName, "font style");
  }
  static void write(const gfx::FontStyle& s, nlohmann::json& j) { j = detail::fontStyleName(s); }
};

template <> struct FieldCodec<gfx::TextAlign> {
  static std::string name() { return "align"; }
  static void read(gfx::TextAlign& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<gfx::TextAlign>::read(d, j, &detail::textAlignFromName, "alignment");
  }
  static void write(const gfx::TextAlign& a, nlohmann::json& j) { j = detail::textAlignName(a); }
};

template <> struct FieldCodec<gfx::VAlign> {
  static std::string name() { return "valign"; }
  static void read(gfx::VAlign& d, const nlohmann::json& j, LoadContext&) {
    detail::NamedCodec<gfx::VAlign>::read(d, j, &detail::vAlignFromName, "vertical alignment");
  }
  static void write(const gfx::VAlign& a, nlohmann::json& j) { j = detail::vAlignName(a); }
};

}  // namespace sl
