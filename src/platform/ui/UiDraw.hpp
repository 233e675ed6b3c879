#pragma once
// What a visual component is given to draw itself, and the builder it appends to. The
// builder reuses last frame's elements in place, so a stable screen costs no allocations
// (text strings keep their capacity too).
#include "platform/render/Color.hpp"
#include "platform/render/Ui.hpp"
#include "platform/ui/UiStyle.hpp"
#include "platform/ui/UiTypes.hpp"

namespace sl {

class UiSystem;

/// One object's drawing state: where its box is drawn and how its colours are shaded.
struct UiDrawArgs {
  UiBox box;             ///< Drawn box in canvas coordinates (after scaling and press feedback).
  float scale = 1.0f;    ///< Drawn canvas px per reference px: multiplies sizes, radii, shadows.
  float alpha = 1.0f;    ///< Product of the alphas of this element and its ancestors.
  float lighten = 0.0f;  ///< Hover: mix towards white.
  float darken = 0.0f;   ///< Pressed: mix towards black.
  bool greyed = false;   ///< Inside a disabled control.
  UiSystem* system = nullptr;

  /// A colour as this object shows it (greyed, hovered, pressed).
  glm::vec4 shade(const glm::vec4& c) const {
    glm::vec4 r = greyed ? greyedOut(c) : c;
    if (lighten > 0.0f) r = gfx::lighter(r, lighten);
    if (darken > 0.0f) r = gfx::darker(r, darken);
    return r;
  }
  /// A shadow scaled to the drawn size, or none.
  gfx::UiShadow shadow(const gfx::UiShadow& s) const {
    gfx::UiShadow out = s;
    out.offset *= scale;
    out.blur *= scale;
    if (greyed) out.color.a *= 0.5f;
    return out;
  }
};

class UiDrawBuilder {
 public:
  explicit UiDrawBuilder(gfx::UiDrawList& list) : list_(list) {}

  /// The next element of type E, reset to its defaults (a reused text keeps its capacity).
  template <class E> E& next() {
    if (used_ < list_.elements.size()) {
      gfx::UiElement& slot = list_.elements[used_++];
      if (E* e = std::get_if<E>(&slot)) {
        reset(*e);
        return *e;
      }
      return slot.emplace<E>();
    }
    ++used_;
    return std::get<E>(list_.elements.emplace_back(E{}));
  }
  /// Drops what last frame had beyond this frame's elements.
  void finish() { list_.elements.erase(list_.elements.begin() + std::ptrdiff_t(used_), list_.elements.end()); }
  size_t used() const { return used_; }

 private:
  template <class E> static void reset(E& e) { e = E{}; }
  static void reset(gfx::UiText& e) {
    std::string keep = std::move(e.text);
    e = gfx::UiText{};
    keep.clear();
    e.text = std::move(keep);
  }
  gfx::UiDrawList& list_;
  size_t used_ = 0;
};

}  // namespace sl
