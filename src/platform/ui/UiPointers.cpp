// Fingers: touches, the mouse and scripted presses, handed to the controls under them.
#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {
namespace {
constexpr int kMouse = -1;

bool isTouch(int id) { return id >= 0; }
}  // namespace

UiSystem::Finger* UiSystem::finger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void UiSystem::fingerDown(int id, glm::vec2 p, bool scripted) {
  if (UiOverlay* ov = sceneOverlay(scene_); ov && ov->pointerDown(id, p)) {
    fingers_.push_back({id, {}, scripted});  // the overlay has it; it holds no control here
    return;
  }
  const Hit* h = hitAt(p);
  std::weak_ptr<UiControl> held;
  if (!h) {
    fingers_.push_back({id, held, scripted});
    if (onWorldPress) onWorldPress(p);
    return;
  }
  UiControl* c = h->control;
  if (c && c->isActiveAndEnabled() && c->pointerDown(id, p))
    held = std::static_pointer_cast<UiControl>(c->shared_from_this());
  fingers_.push_back({id, std::move(held), scripted});
}

void UiSystem::fingerMove(int id, glm::vec2 p) {
  Finger* f = finger(id);
  if (!f) return;
  auto c = f->control.lock();
  if (c && !c->pointerMove(id, p))
    if (Finger* again = finger(id)) again->control.reset();  // slid off: holds nothing now
}

void UiSystem::fingerUp(int id, glm::vec2 p) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return;
  auto c = it->control.lock();
  fingers_.erase(it);  // first, so a handler that looks at fingers sees it lifted
  if (c) c->pointerUp(id, p);
  if (UiOverlay* ov = sceneOverlay(scene_)) ov->pointerUp(id, p);
}

void UiSystem::handlePointers() {
  // Controls hidden, disabled or gone since the finger went down let go without a click;
  // scripted fingers have nothing else to do and go with them. Under a modal overlay every
  // control lets go.
  const UiOverlay* ov = sceneOverlay(scene_);
  const bool modal = ov && ov->modal();
  for (size_t i = 0; i < fingers_.size(); ++i) {
    auto c = fingers_[i].control.lock();
    if (!c || (!modal && c->isActiveAndEnabled() && c->layoutStamp_ == stamp_)) continue;
    fingers_[i].control.reset();
    c->pointerCancel(fingers_[i].id);
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.scripted && f.control.expired(); });

  scriptNow_.swap(script_);  // presses a handler scripts now wait for the next frame
  for (const ScriptOp& op : scriptNow_) runScript(op);
  scriptNow_.clear();

  if (!scene_.hasEngine()) return;
  Input& in = scene_.engine().input();

  // Every touch Input reports has a finger here, so an Ended touch never seen before is a
  // tap that went down and up within this frame.
  for (size_t i = 0; i < in.touches().size(); ++i) {
    Touch t = in.touches()[i];
    t.position = inputToCanvas(t.position);
    const bool known = finger(t.id) != nullptr;
    switch (t.phase) {
      case TouchPhase::Began:
        if (known) fingerUp(t.id, t.position);
        fingerDown(t.id, t.position, false);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // Held fingers follow every frame: a button that moves away from under a finger lets go too.
        if (known) fingerMove(t.id, t.position);
        else fingers_.push_back({t.id, {}, false});  // down before this UI existed: ignored
        break;
      case TouchPhase::Ended:
        if (!known) fingerDown(t.id, t.position, false);
        fingerUp(t.id, t.position);
        break;
      case TouchPhase::Canceled:
        if (Finger* f = finger(t.id)) {
          auto c = f->control.lock();
          std::erase_if(fingers_, [&](const Finger& g) { return g.id == t.id; });
          if (c) c->pointerCancel(t.id);
        }
        break;
    }
  }
  // Touches Input no longer lists are gone without an end we saw.
  for (size_t i = 0; i < fingers_.size();) {
    const int id = fingers_[i].id;
    const auto& ts = in.touches();
    if (!isTouch(id) || std::any_of(ts.begin(), ts.end(), [id](const Touch& t) { return t.id == id; })) {
      ++i;
      continue;
    }
    auto c = fingers_[i].control.lock();
    fingers_.erase(fingers_.begin() + std::ptrdiff_t(i));
    if (c) c->pointerCancel(id);
  }

  // The left mouse button is one more finger.
  const glm::vec2 m = inputToCanvas(in.mousePosition());
  const bool pressed = in.mousePressed(0), released = in.mouseReleased(0), held = in.mouseHeld(0);
  if (pressed || held || released || in.mouseDelta() != glm::vec2(0.0f)) mouseSeen_ = true;
  if (finger(kMouse) && (released || !held)) fingerUp(kMouse, m);
  if (pressed) {
    fingerDown(kMouse, m, false);
    if (!held) fingerUp(kMouse, m);  // clicked within one frame
  } else if (finger(kMouse)) {
    fingerMove(kMouse, m);
  }

  UiControl* over = mouseSeen_ && !finger(kMouse) && !(ov && ov->modal()) ? controlAt(m) : nullptr;
  if (over) hovered_ = std::static_pointer_cast<UiControl>(over->shared_from_this());
  else hovered_.reset();
}

}  // namespace sl
