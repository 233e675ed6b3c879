#include "platform/ui/UiSystem.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiElement.hpp"
#include "platform/ui/UiFocusGroup.hpp"
#include "platform/ui/UiIcon.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiPanel.hpp"
#include "platform/ui/UiSlider.hpp"
#include "platform/ui/UiText.hpp"

namespace sl {

// The engine is a static archive: a component's object file links in only when something
// refers to it, and scene files name types only as strings. Every app that shows UI refers
// to the UiSystem, so registering the UI types here keeps all of them available.
SL_REGISTER(UiElement);
SL_REGISTER(UiPanel);
SL_REGISTER(UiIcon);
SL_REGISTER(UiImage);
SL_REGISTER(UiText);
SL_REGISTER(UiButton);
SL_REGISTER(UiSlider);
SL_REGISTER(UiFocusGroup);

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  hits_.reserve(64);
  controls_.reserve(32);
  fingers_.reserve(16);
  draw_.elements.reserve(128);
  if (scene_.hasEngine()) scene_.engine().setService<PointerTarget>(this);
}

UiSystem::~UiSystem() {
  if (scene_.hasEngine() && scene_.engine().service<PointerTarget>() == static_cast<PointerTarget*>(this))
    scene_.engine().setService<PointerTarget>(nullptr);
}

void UiSystem::setWindowSize(glm::vec2 px) { canvas_ = gfx::UiCanvas::forWindow(px); }

void UiSystem::endOfUpdates() {
  // Input hits what this frame's behaviours left on screen; the draw list then shows what
  // the handlers changed (a button held, a popup closed) in the same frame.
  layout(false);
  handlePointers();
  // The focus keys wait while a modal overlay (a full-screen ad) is up. A control under
  // another part (a locked level's overlay) cannot take the focus.
  const UiOverlay* ov = sceneOverlay(scene_);
  if (scene_.hasEngine() && !(ov && ov->modal()))
    focus_.update(scene_.engine().input(), scene_.engine().time().unscaledDeltaTime(), controls_,
                  [this](const UiControl& c) { return controlAt(c.hitBox().center()) == &c; });
  layout(true);
}

void UiSystem::refresh() { layout(true); }

const UiSystem::Hit* UiSystem::hitAt(glm::vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->box.size.x > 0.0f && it->box.size.y > 0.0f && it->box.contains(p)) return &*it;
  return nullptr;
}

UiControl* UiSystem::controlAt(glm::vec2 p) const {
  const Hit* h = hitAt(p);
  return h && h->control && h->control->isActiveAndEnabled() ? h->control : nullptr;
}

bool UiSystem::blocksAt(glm::vec2 p) const { return hitAt(p) != nullptr; }

void UiSystem::forget(UiControl& c) {
  for (auto& h : hits_)
    if (h.control == &c) h.control = nullptr;
  std::replace(controls_.begin(), controls_.end(), &c, static_cast<UiControl*>(nullptr));
  if (hoveredNow_ == &c) hoveredNow_ = nullptr;
}

void UiSystem::pressObject(const std::string& name) { script_.push_back({ScriptVerb::Press, name}); }
void UiSystem::releaseObject(const std::string& name) { script_.push_back({ScriptVerb::Release, name}); }
void UiSystem::clickObject(const std::string& name) { script_.push_back({ScriptVerb::Click, name}); }

UiButton* UiSystem::buttonNamed(const std::string& name) const {
  for (UiControl* c : controls_)
    if (c && c->object().name() == name && c->isActiveAndEnabled())
      if (auto* b = dynamic_cast<UiButton*>(c)) return b;
  return nullptr;
}

void UiSystem::runScript(const ScriptOp& op) {
  // The overlay's own buttons (an ad's skip) take scripted presses and clicks by name; while it
  // is modal nothing under it does.
  if (UiOverlay* ov = sceneOverlay(scene_); ov && op.verb != ScriptVerb::Release) {
    if (ov->clickNamed(op.name)) return;
    if (ov->modal()) {
      log::warn("input script: \"", op.name, "\" is under a full-screen ad (close it first, or run with --no-ads)");
      return;
    }
  }
  if (op.verb == ScriptVerb::Release) {
    for (auto& f : fingers_) {
      auto c = f.control.lock();
      if (f.scripted && c && c->object().name() == op.name) {
        fingerUp(f.id, c->hitBox().center());
        return;
      }
    }
    log::warn("input script: release \"", op.name, "\": no scripted press holds it");
    return;
  }
  UiButton* b = buttonNamed(op.name);
  if (!b) {
    log::warn("input script: no active, enabled button named \"", op.name, "\"");
    return;
  }
  // A scripted finger lands on the button's centre and acts as any finger would.
  const int id = nextScriptFinger_--;
  const glm::vec2 at = b->hitBox().center();
  if (!b->pointerDown(id, at)) return;
  if (op.verb == ScriptVerb::Click) {
    b->pointerUp(id, at);
    return;
  }
  fingers_.push_back({id, std::static_pointer_cast<UiControl>(b->shared_from_this()), true});
}

}  // namespace sl
