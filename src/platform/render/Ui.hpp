#pragma once
// The UI draw list: elements laid out on a 1280x720 reference canvas (y down) and
// drawn in submission order on top of the 3D frame.
//
// Scaling rule: scale = min(windowW / 1280, windowH / 720), and the canvas is widened or
// heightened to cover the whole window (no letterbox): a 2400x1080 window gets scale 1.5
// and a 1600x720 canvas. Each element names an Anchor (a point on the canvas: corner,
// edge middle or centre) and a position relative to it, so corner buttons stay in the
// corners and centred panels stay centred on any aspect ratio.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/Font.hpp"
#include "platform/render/Icons.hpp"
#include "platform/render/RenderTypes.hpp"

namespace sl::gfx {

inline constexpr float kUiReferenceWidth = 1280.0f;
inline constexpr float kUiReferenceHeight = 720.0f;

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class VAlign { Top, Middle, Baseline, Bottom };

/// Reference-to-window mapping for one window size. Also what input uses to hit-test.
struct UiCanvas {
  glm::vec2 window{kUiReferenceWidth, kUiReferenceHeight};  ///< Window size in px.
  float scale = 1.0f;                                       ///< Window px per reference px.
  glm::vec2 size{kUiReferenceWidth, kUiReferenceHeight};    ///< Canvas size in reference px (>= 1280x720).

  /// The canvas for a window of `px` pixels (non-positive sizes give the reference canvas).
  static UiCanvas forWindow(glm::vec2 px);
  /// The anchor's point in canvas coordinates (reference px from the top-left).
  glm::vec2 anchorPoint(Anchor anchor) const;
  /// Canvas coordinates of the top-left of a box at `pos` from `anchor`, `pivot` (0..1) being
  /// the point of the box placed there.
  glm::vec2 place(Anchor anchor, glm::vec2 pos, glm::vec2 size, glm::vec2 pivot) const;
  /// Canvas coordinates to window px.
  glm::vec2 toWindow(glm::vec2 canvas) const { return canvas * scale; }
  /// Window px (e.g. a touch) to canvas coordinates.
  glm::vec2 toCanvas(glm::vec2 windowPx) const { return windowPx / scale; }
};

/// A soft drop shadow; invisible while color.a is 0.
struct UiShadow {
  glm::vec4 color{0.0f};
  glm::vec2 offset{0.0f, 6.0f};  ///< Reference px, y down.
  float blur = 16.0f;            ///< Reference px of softness.
};

/// Rounded rectangle: panels, buttons, bars.
struct UiRect {
  Anchor anchor = Anchor::TopLeft;
  glm::vec2 pos{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.0f};  ///< Point of the rect at pos: (0,0) top-left, (0.5,0.5) centre.
  glm::vec4 color{1.0f};  ///< Fill (the top when gradient is on).
  bool gradient = false;
  glm::vec4 colorBottom{1.0f};  ///< Fill at the bottom edge when gradient is on.
  float radius = 0.0f;          ///< Corner radius in reference px (clamped to half the short side).
  float borderWidth = 0.0f;     ///< Inside stroke in reference px.
  glm::vec4 borderColor{0.0f};
  UiShadow shadow;
  float alpha = 1.0f;  ///< Multiplies every colour of the element (fades).
};

/// An icon from the icon atlas, square.
struct UiIcon {
  Icon icon = Icon::Star;
  Anchor anchor = Anchor::TopLeft;
  glm::vec2 pos{0.0f};
  float size = 64.0f;     ///< Edge of the icon square in reference px.
  glm::vec2 pivot{0.5f};  ///< Icons are placed by their centre by default.
  glm::vec4 color{1.0f};
  glm::vec4 detailColor{0.0f};  ///< Second tone for icons that have one (coin ring, star face).
  float rotationDeg = 0.0f;     ///< Counter-clockwise.
  UiShadow shadow;
  float alpha = 1.0f;
};

/// A textured quad (level thumbnails, bike previews), optionally with rounded corners.
struct UiImage {
  TextureId texture{};
  Anchor anchor = Anchor::TopLeft;
  glm::vec2 pos{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.0f};
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1 (v0 = top row).
  glm::vec4 tint{1.0f};
  float radius = 0.0f;
  float alpha = 1.0f;
};

/// A string of text. pos is the point the text hangs on: align picks which of the box's
/// left/centre/right lies there, valign which of top/optical middle/first baseline/bottom.
struct UiText {
  std::string text;  ///< UTF-8; '\n' breaks lines.
  Anchor anchor = Anchor::TopLeft;
  glm::vec2 pos{0.0f};
  float size = 24.0f;  ///< Reference px (ascender to descender).
  FontStyle style = FontStyle::Bold;
  TextAlign align = TextAlign::Left;
  VAlign valign = VAlign::Top;
  glm::vec4 color{1.0f};
  float outlineWidth = 0.0f;  ///< Reference px; up to about size / 8.
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  UiShadow shadow;
  float wrapWidth = 0.0f;  ///< Reference px; 0 = no wrapping.
  float alpha = 1.0f;
};

/// Clips following elements to a box until the matching UiClipEnd (scrolling lists). Nests by intersection.
struct UiClipBegin {
  Anchor anchor = Anchor::TopLeft;
  glm::vec2 pos{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.0f};
};
struct UiClipEnd {};

using UiElement = std::variant<UiRect, UiIcon, UiImage, UiText, UiClipBegin, UiClipEnd>;

/// The frame's UI, back to front.
struct UiDrawList {
  std::vector<UiElement> elements;

  /// Appends an element (drawn over everything added before).
  template <class E>
  UiDrawList& add(E element) {
    elements.emplace_back(std::move(element));
    return *this;
  }
  /// Removes everything.
  void clear() { elements.clear(); }
  bool empty() const { return elements.empty(); }
};

/// Where text would be drawn: the canvas-space box of `text` (for hit tests and layout).
glm::vec2 textTopLeft(const UiCanvas& canvas, const UiText& text, glm::vec2 measured);

}  // namespace sl::gfx
