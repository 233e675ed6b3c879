#include "platform/ui/UiFocus.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/render/Palette.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiFocusGroup.hpp"
#include "platform/ui/UiSlider.hpp"

namespace sl {
namespace {

constexpr int kFocusFinger = -100000;  // below the scripted fingers, which count down from -2
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;
constexpr float kRingGap = 6.0f;  // reference px between a control's edge and the ring

bool under(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

bool focusable(UiControl& c) {
  if (!c.isActiveAndEnabled() || c.hitBox().size.x <= 0.0f || c.hitBox().size.y <= 0.0f) return false;
  if (auto* b = dynamic_cast<UiButton*>(&c)) return b->onClick.bound();  // hold-only controls (throttle) are not menu items
  return dynamic_cast<UiSlider*>(&c) != nullptr;
}

bool anyPressed(const Input& in, std::initializer_list<Key> keys) {
  for (Key k : keys)
    if (in.pressed(k)) return true;
  return false;
}

}  // namespace

void UiFocus::focus(UiControl& c) {
  focused_ = std::static_pointer_cast<UiControl>(c.shared_from_this());
}

UiFocusGroup* UiFocus::owner() const {
  UiFocusGroup* best = nullptr;
  for (UiFocusGroup* g : groups_)
    if (g->enabled() && (!best || g->priority >= best->priority)) best = g;
  return best;
}

void UiFocus::gather(const UiFocusGroup& g, const std::vector<UiControl*>& controls,
                     const std::function<bool(const UiControl&)>& reachable) {
  candidates_.clear();
  for (UiControl* c : controls)
    if (c && under(c->object(), g.object()) && focusable(*c) && reachable(*c)) candidates_.push_back(c);
}

UiControl* UiFocus::firstOf(const UiFocusGroup& g) const {
  if (Object* f = live(g.first))
    for (UiControl* c : candidates_)
      if (&c->object() == f) return c;
  // Reading order: the top row (within a few px), then its leftmost control.
  UiControl* best = nullptr;
  for (UiControl* c : candidates_) {
    if (!best) { best = c; continue; }
    const glm::vec2 a = c->hitBox().center(), b = best->hitBox().center();
    if (a.y < b.y - 8.0f || (std::abs(a.y - b.y) <= 8.0f && a.x < b.x)) best = c;
  }
  return best;
}

UiControl* UiFocus::neighbour(const UiControl& from, Dir d) const {
  // Distances between edges, not centres: the next row down is nearer than a wide control
  // two rows down. Boxes that overlap on the other axis are level with each other.
  const bool vertical = d == Dir::Up || d == Dir::Down;
  const float sign = d == Dir::Down || d == Dir::Right ? 1.0f : -1.0f;
  const int a = vertical ? 1 : 0, p = vertical ? 0 : 1;
  const UiBox& f = from.hitBox();
  UiControl* best = nullptr;
  float bestScore = 0.0f;
  for (UiControl* c : candidates_) {
    if (c == &from) continue;
    const UiBox& b = c->hitBox();
    if ((b.center()[a] - f.center()[a]) * sign <= 1.0f) continue;
    const float gap = std::max(0.0f, sign > 0 ? b.min[a] - f.max()[a] : f.min[a] - b.max()[a]);
    const float side = std::max({0.0f, b.min[p] - f.max()[p], f.min[p] - b.max()[p]});
    // Controls level with this one come first; the others only when wholly beyond it.
    if (side > 0.0f && gap <= 0.0f) continue;
    const float score = (side > 0.0f ? 1e5f : 0.0f) + gap + 2.0f * side + 0.01f * std::abs(b.center()[p] - f.center()[p]);
    if (!best || score < bestScore) { best = c; bestScore = score; }
  }
  return best;
}

UiFocus::Dir UiFocus::heldDirection(const Input& in) const {
  switch (repeatDir_) {
    case Dir::Up: return in.held(Key::Up) ? Dir::Up : Dir::None;
    case Dir::Down: return in.held(Key::Down) ? Dir::Down : Dir::None;
    case Dir::Left: return in.held(Key::Left) ? Dir::Left : Dir::None;
    case Dir::Right: return in.held(Key::Right) ? Dir::Right : Dir::None;
    default: return Dir::None;
  }
}

void UiFocus::click(UiControl& c) {
  auto* b = dynamic_cast<UiButton*>(&c);
  if (!b) return;
  // The press lands on the button's centre and lifts there, as a tap would.
  const glm::vec2 at = b->hitBox().center();
  if (b->pointerDown(kFocusFinger, at)) b->pointerUp(kFocusFinger, at);
}

void UiFocus::update(Input& in, float realDelta, const std::vector<UiControl*>& controls,
                     const std::function<bool(const UiControl&)>& reachable) {
  bool pointer = in.mousePressed(0);
  for (const Touch& t : in.touches()) pointer = pointer || t.phase == TouchPhase::Began;
  if (pointer) ringShown_ = false;

  UiFocusGroup* g = owner();
  if (!g) {
    focused_.reset();
    ownerSeen_.reset();
    candidates_.clear();
    repeatDir_ = Dir::None;
    return;
  }
  gather(*g, controls, reachable);
  const auto gShared = std::static_pointer_cast<UiFocusGroup>(g->shared_from_this());
  UiControl* cur = focused();
  const bool stillThere = cur && std::find(candidates_.begin(), candidates_.end(), cur) != candidates_.end();
  if (ownerSeen_.lock() != gShared) {
    // A panel that came up this frame takes no key of this frame: the Escape that paused a
    // ride must not also press the pause panel's way back.
    ownerSeen_ = gShared;
    repeatDir_ = Dir::None;
    if ((cur = firstOf(*g))) focus(*cur);
    else focused_.reset();
    return;
  }
  if (!stillThere) {
    if ((cur = firstOf(*g))) focus(*cur);
    else focused_.reset();
  }

  if (anyPressed(in, {Key::Escape, Key::Backspace})) {
    ringShown_ = true;
    if (Object* b = live(g->back))
      if (auto* button = b->get<UiButton>(); button && button->isActiveAndEnabled()) click(*button);
    return;
  }
  if (anyPressed(in, {Key::Return, Key::Space})) {
    if (!ringShown_) { ringShown_ = true; return; }  // first show what would be pressed
    if (cur) click(*cur);
    return;
  }

  Dir d = Dir::None;
  if (in.pressed(Key::Up)) d = Dir::Up;
  else if (in.pressed(Key::Down)) d = Dir::Down;
  else if (in.pressed(Key::Left)) d = Dir::Left;
  else if (in.pressed(Key::Right)) d = Dir::Right;
  if (d != Dir::None) {
    repeatDir_ = d;
    repeatIn_ = kRepeatDelay;
  } else if ((d = heldDirection(in)) != Dir::None) {
    repeatIn_ -= realDelta;
    if (repeatIn_ > 0.0f) return;
    repeatIn_ += kRepeatEvery;
  } else {
    repeatDir_ = Dir::None;
    return;
  }
  if (!ringShown_) { ringShown_ = true; return; }
  if (!cur) return;
  if (auto* s = dynamic_cast<UiSlider*>(cur); s && (d == Dir::Left || d == Dir::Right)) {
    const float step = (s->maxValue - s->minValue) / 10.0f;
    s->setValue(s->value() + (d == Dir::Left ? -step : step), true);
    return;
  }
  if (UiControl* next = neighbour(*cur, d)) focus(*next);
}

void UiFocus::draw(UiDrawBuilder& out, double realTime, const std::vector<UiControl*>& laidOut) const {
  UiControl* c = ringShown() ? focused() : nullptr;
  // A control a press just hid has no box in this pass: no ring until the focus moves on.
  if (!c || std::find(laidOut.begin(), laidOut.end(), c) == laidOut.end()) return;
  const UiBox box = c->hitBox();
  const float pulse = 0.8f + 0.2f * float(std::sin(realTime * 5.0));
  auto& r = out.next<gfx::UiRect>();
  r.pos = box.min - glm::vec2(kRingGap);
  r.size = box.size + glm::vec2(2.0f * kRingGap);
  r.color = glm::vec4(gfx::palette::Accent.r, gfx::palette::Accent.g, gfx::palette::Accent.b, 0.0f);
  r.radius = std::min(24.0f, 0.5f * std::min(r.size.x, r.size.y));
  r.borderWidth = 6.0f;
  r.borderColor = gfx::palette::Accent;
  r.alpha = pulse;
}

}  // namespace sl
