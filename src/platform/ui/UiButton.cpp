/*
 * Tracks the fingers holding a button in holders_ and turns changes to that list into calls. Every
 * way of letting go runs through letGo, which removes the finger and reports whether it was
 * holding.
 */
#include "platform/ui/UiButton.hpp"

#include <algorithm>

namespace sl {

bool UiButton::pointerDown(int finger, glm::vec2) {
  // A repeated down from the same finger adds nothing, so each finger has one entry and a single
  // erase frees it.
  if (std::find(holders_.begin(), holders_.end(), finger) != holders_.end()) return true;
  holders_.push_back(finger);
  if (holders_.size() == 1) onPress.invoke();
  return true;
}

bool UiButton::pointerMove(int finger, glm::vec2 p) {
  if (hitBox().contains(p)) return true;
  // Sliding off lets go without a click, so a finger can back out of a press.
  pointerCancel(finger);
  return false;
}

void UiButton::pointerUp(int finger, glm::vec2 p) {
  // A finger that slid off was already dropped, so its lift cannot click. On a click, onRelease
  // comes before onClick.
  if (!letGo(finger)) return;
  if (hitBox().contains(p)) onClick.invoke();
}

void UiButton::pointerCancel(int finger) { letGo(finger); }

bool UiButton::letGo(int finger) {
  auto it = std::find(holders_.begin(), holders_.end(), finger);
  if (it == holders_.end()) return false;
  holders_.erase(it);
  if (holders_.empty()) onRelease.invoke();
  return true;
}

UiFeedback UiButton::feedback(bool hovered) const {
  if (held()) return {pressScale, 0.0f, 0.12f};
  if (hovered) return {1.0f, 0.08f, 0.0f};
  return {};
}

void UiButton::describe(TypeBuilder<UiButton>& t) {
  t.field("onClick", &UiButton::onClick)
      .field("onPress", &UiButton::onPress)
      .field("onRelease", &UiButton::onRelease)
      .field("pressScale", &UiButton::pressScale);
}

}  // namespace sl
