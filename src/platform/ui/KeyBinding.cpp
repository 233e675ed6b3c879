/*
 * Polls one key on each update and turns its press and release into the two calls; Key::None
 * leaves the binding idle.
 */
#include "platform/ui/KeyBinding.hpp"

#include "platform/core/Fields.hpp"

namespace sl {

void KeyBinding::update() {
  if (key == Key::None) return;
  if (input().pressed(key)) onPress.invoke();
  if (input().released(key)) onRelease.invoke();
}

void KeyBinding::describe(TypeBuilder<KeyBinding>& t) {
  t.field("key", &KeyBinding::key).field("onPress", &KeyBinding::onPress).field("onRelease", &KeyBinding::onRelease);
}

SL_REGISTER(KeyBinding);

}  // namespace sl
