/*
 * Finds the overlay through the scene's engine; without an engine there is none.
 */
#include "platform/ui/UiOverlay.hpp"

#include "platform/core/Engine.hpp"

namespace sl {

UiOverlay* sceneOverlay(const Scene& scene) {
  return scene.hasEngine() ? scene.engine().service<UiOverlay>() : nullptr;
}

}  // namespace sl
