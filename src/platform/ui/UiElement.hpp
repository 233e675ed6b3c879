#pragma once
// Placement of a UI object, like a rect transform: a box of `size` whose `pivot` point sits
// at `position` from an `anchor` point of the parent element's box (the whole canvas at
// the top). Positions are reference px, y down, so a bottom-right button 32 px in from the
// corner is anchor "bottom-right", pivot [1, 1], position [-32, -32].
//
//   {"type": "UiElement", "anchor": "bottom-right", "position": [-32, -32],
//    "size": [160, 104], "pivot": [1, 1], "alpha": 1, "scale": 1}
//
// "stretch": true makes the box the parent's box (full-screen scrims, backgrounds);
// "clip": true clips the children to the box (scrolling lists). `alpha` multiplies the
// element and everything under it; `scale` scales them about the pivot (pop-in effects).
// Objects under a UI object without a UiElement are plain containers: they pass their
// parent's box on. The UI ignores objects' own position, rotation and scale.
#include "platform/ui/UiPart.hpp"

namespace sl {

class UiElement : public UiPart {
 public:
  gfx::Anchor anchor = gfx::Anchor::Center;
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.5f};
  float alpha = 1.0f;
  float scale = 1.0f;
  bool stretch = false;
  bool clip = false;

  /// The box in canvas coordinates from the latest layout (after scaling, without press feedback).
  const UiBox& canvasBox() const { return box_; }
  /// Alpha as drawn in the latest layout (this element's times its ancestors').
  float shownAlpha() const { return shownAlpha_; }

  UiElement* asElement() override { return this; }
  static void describe(TypeBuilder<UiElement>& t);

 private:
  friend class UiSystem;
  UiBox box_;
  float shownAlpha_ = 1.0f;
};

}  // namespace sl
