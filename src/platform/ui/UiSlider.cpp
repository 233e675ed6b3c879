/*
 * Maps a finger's place along the box to a value, and draws that value back as track, fill and
 * knob. A press claims the slider for one finger; its moves and its lift go through dragTo into
 * setValue, which applies the range and rounding and reports changes. Dragging measures against
 * the hit box of the latest layout, drawing against the box it is handed.
 */
#include "platform/ui/UiSlider.hpp"

#include <algorithm>
#include <cmath>

namespace sl {

float UiSlider::normalized() const {
  // An empty range reads as 0 instead of dividing by zero. With min above max both differences
  // turn negative, so the result still runs from 0 at min to 1 at max.
  const float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void UiSlider::setValue(float v, bool notify) {
  // std::clamp needs its lower bound first, so a reversed range is put in order here.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // A finger held still sends a move every frame; stopping here keeps onChanged from running each
  // time.
  if (v == value_) return;
  value_ = v;
  if (notify) onChanged.invoke(value_);
}

void UiSlider::dragTo(glm::vec2 p) {
  // The knob's centre travels between half a knob in from each end.
  const UiBox& b = hitBox();
  const int along = vertical ? 1 : 0;
  const float knob = vertical ? b.size.x : b.size.y;
  // A horizontal box from 100 to 300, 40 high, gives lo 120 and hi 280, so a press at 160 means t
  // = 0.25. A box no longer than its knob leaves no travel and yields the middle.
  const float lo = b.min[along] + knob * 0.5f, hi = b.max()[along] - knob * 0.5f;
  float t = hi > lo ? (p[along] - lo) / (hi - lo) : 0.5f;
  if (vertical) t = 1.0f - t;  // up is more
  setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue), true);
}

void UiSlider::awake() {
  UiControl::awake();
  // The scene file writes value_ directly, past the clamp and rounding, so it is set again here,
  // without running onChanged.
  setValue(value_);
}

bool UiSlider::pointerDown(int finger, glm::vec2 p) {
  if (dragging()) return false;  // one finger drags; others rest on it
  dragFinger_ = finger;
  dragTo(p);
  return true;
}

bool UiSlider::pointerMove(int finger, glm::vec2 p) {
  if (finger != dragFinger_) return false;
  dragTo(p);
  return true;
}

void UiSlider::pointerUp(int finger, glm::vec2 p) {
  if (finger != dragFinger_) return;
  // The last change is made while the finger still owns the slider, so an onChanged handler sees
  // dragging() as true.
  dragTo(p);
  dragFinger_ = kNone;
}

void UiSlider::pointerCancel(int finger) {
  if (finger == dragFinger_) dragFinger_ = kNone;
}

UiFeedback UiSlider::feedback(bool hovered) const {
  if (dragging()) return {1.0f, 0.0f, 0.06f};
  if (hovered) return {1.0f, 0.06f, 0.0f};
  return {};
}

void UiSlider::draw(const UiDrawArgs& a, UiDrawBuilder& out) {
  const UiBox& b = a.box;
  const int along = vertical ? 1 : 0, across = 1 - along;
  const float knob = b.size[across];
  const float thick = knob * 0.36f;
  const float lo = b.min[along] + knob * 0.5f, hi = b.max()[along] - knob * 0.5f;
  const float t = normalized();
  const float at = vertical ? hi - t * (hi - lo) : lo + t * (hi - lo);

  auto rect = [&](PanelStyle style, float from, float to) {
    const PanelLook& look = panelLook(style);
    auto& r = out.next<gfx::UiRect>();
    r.pos[along] = from;
    r.size[along] = std::max(to - from, 0.0f);
    r.pos[across] = b.min[across] + (knob - thick) * 0.5f;
    r.size[across] = thick;
    r.color = a.shade(look.top);
    r.gradient = look.gradient;
    r.colorBottom = a.shade(look.bottom);
    r.radius = thick * 0.5f;
    r.alpha = a.alpha;
  };
  rect(trackStyle, b.min[along], b.max()[along]);
  if (vertical) rect(fillStyle, at, b.max()[along]);
  else rect(fillStyle, b.min[along], at);

  const PanelLook& card = panelLook(PanelStyle::Card);
  auto& k = out.next<gfx::UiRect>();
  k.pos[along] = at - knob * 0.5f;
  k.pos[across] = b.min[across];
  k.size = glm::vec2(knob);
  k.color = a.shade(card.top);
  k.radius = knob * 0.5f;
  k.shadow = a.shadow(card.shadow);
  k.alpha = a.alpha;
}

void UiSlider::describe(TypeBuilder<UiSlider>& t) {
  t.field("value", &UiSlider::value_)
      .field("min", &UiSlider::minValue)
      .field("max", &UiSlider::maxValue)
      .field("wholeNumbers", &UiSlider::wholeNumbers)
      .field("vertical", &UiSlider::vertical)
      .field("onChanged", &UiSlider::onChanged)
      .field("trackStyle", &UiSlider::trackStyle)
      .field("fillStyle", &UiSlider::fillStyle);
}

}  // namespace sl
