/*
 * Ties parts to the scene's UiSystem: waking asks for it, a destroyed control is forgotten.
 */
#include "platform/ui/UiPart.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {

void UiPart::awake() { scene().system<UiSystem>(); }

void UiControl::onDestroy() {
  if (auto* s = scene().findSystem<UiSystem>()) s->forget(*this);
}

}  // namespace sl
