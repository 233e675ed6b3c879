#pragma once
// A slider over its box: a pill track, a filled part and a round knob as tall as the box
// (as wide, when vertical). A finger or the mouse that goes down on it jumps the knob there
// and drags it, on or off the slider, until it lifts. Values stay within [min, max].
//
//   {"type": "UiSlider", "value": 0.8, "min": 0, "max": 1,
//    "onChanged": {"target": "/Settings", "field": "MusicVolume", "method": "ApplyVolume"}}
//
// onChanged (UiCall.hpp, UiValueCall) runs on each change made by a finger: it writes the
// value into the named number field, then calls the method (without argument, or with the
// value rounded when the method takes a whole number). Behaviours can also read value().
// Fields: value, min, max, wholeNumbers (rounds the value), vertical (bottom = min),
// onChanged, trackStyle (default "bar"), fillStyle (default "bar-fill").
#include "platform/ui/UiCall.hpp"
#include "platform/ui/UiPart.hpp"
#include "platform/ui/UiStyle.hpp"

namespace sl {

class UiSlider : public UiControl {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool vertical = false;
  UiValueCall onChanged;
  PanelStyle trackStyle = PanelStyle::Bar;
  PanelStyle fillStyle = PanelStyle::BarFill;

  /// The current value, within [min, max].
  float value() const { return value_; }
  /// Where the value lies between min and max, 0..1.
  float normalized() const;
  /// Sets the value (clamped, rounded when wholeNumbers); `notify` runs onChanged if it changed.
  void setValue(float v, bool notify = false);
  /// True while a finger drags the knob.
  bool dragging() const { return dragFinger_ != kNone; }

  /// Brings a value from the scene file within [min, max].
  void awake() override;
  bool pointerDown(int finger, glm::vec2 p) override;
  bool pointerMove(int finger, glm::vec2 p) override;
  void pointerUp(int finger, glm::vec2 p) override;
  void pointerCancel(int finger) override;
  UiFeedback feedback(bool hovered) const override;
  void draw(const UiDrawArgs& args, UiDrawBuilder& out) override;
  static void describe(TypeBuilder<UiSlider>& t);

 private:
  static constexpr int kNone = 1 << 30;
  void dragTo(glm::vec2 p);
  float value_ = 0.0f;
  int dragFinger_ = kNone;
};

}  // namespace sl
