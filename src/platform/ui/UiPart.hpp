#pragma once
// The base of every UI component. A part on an object is laid out in the box of the
// object's UiElement (or of the nearest ancestor that has one; the whole canvas at the top)
// and drawn in hierarchy order by the scene's UiSystem.
#include "platform/core/Component.hpp"
#include "platform/ui/UiDraw.hpp"

namespace sl {

class UiElement;
class UiControl;

class UiPart : public Component {
 public:
  /// Makes sure the scene has a UiSystem (it lays out and draws every part).
  void awake() override;
  /// Appends this part's look to the frame's draw list.
  virtual void draw(const UiDrawArgs& /*args*/, UiDrawBuilder& /*out*/) {}
  /// True when a press on this part's box belongs to the UI (it does not reach the world).
  virtual bool blocksInput() const { return false; }

  // Cheap kind tests for the layout walk.
  virtual UiElement* asElement() { return nullptr; }
  virtual UiControl* asControl() { return nullptr; }
};

/// How a control looks in its current state; applied to its whole subtree.
struct UiFeedback {
  float scale = 1.0f;
  float lighten = 0.0f;
  float darken = 0.0f;
};

/// A part that takes pointers (buttons, sliders). Each pointer is a finger id: touches keep
/// their own ids, the mouse is -1, scripted presses use ids below -1.
class UiControl : public UiPart {
 public:
  UiControl* asControl() override { return this; }
  bool blocksInput() const override { return true; }
  /// Forgets this control in the UI system when it goes (removed or destroyed).
  void onDestroy() override;

  /// Where the control took input in the latest layout (canvas coordinates).
  const UiBox& hitBox() const { return hitBox_; }

  /// A finger went down on the control; true when it takes the finger.
  virtual bool pointerDown(int finger, glm::vec2 p) = 0;
  /// A held finger moved; false when the control lets go (the finger then holds nothing).
  virtual bool pointerMove(int finger, glm::vec2 p) = 0;
  /// A held finger lifted at `p`.
  virtual void pointerUp(int finger, glm::vec2 p) = 0;
  /// A held finger is taken away without a click (the control was hidden or disabled).
  virtual void pointerCancel(int finger) = 0;
  /// The look of the current state; `hovered` when the mouse is over it.
  virtual UiFeedback feedback(bool /*hovered*/) const { return {}; }

 private:
  friend class UiSystem;
  UiBox hitBox_;
  unsigned layoutStamp_ = 0;  // the UI pass that last laid it out
};

}  // namespace sl
