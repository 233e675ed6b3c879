#pragma once
// Something drawn over every scene's UI that is not a scene object: the ad network's
// banners and full-screen ads. Installed as an engine service (engine.setService<UiOverlay>);
// the scene's UiSystem lays it out after its own parts, hands it pointers first and, while it
// is modal, lets nothing under it take a press.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Ui.hpp"

namespace sl {

class Scene;
class UiControl;
class UiDrawBuilder;

class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  /// Lays the overlay out on the canvas, after the scene's UI; `controls` are the scene's
  /// enabled controls of this layout. `out` is null on the pass that only takes input.
  virtual void layoutOver(const gfx::UiCanvas& canvas, const std::vector<UiControl*>& controls,
                          UiDrawBuilder* out) = 0;
  /// A finger goes down at a canvas point; true when the overlay takes it (nothing under it does).
  virtual bool pointerDown(int finger, glm::vec2 p) = 0;
  /// A finger lifts at a canvas point (every finger; ones the overlay did not take are ignored).
  virtual void pointerUp(int finger, glm::vec2 p) = 0;
  /// True while the overlay takes every pointer: controls under it let go and get no presses.
  virtual bool modal() const = 0;
  /// A scripted click on a named part of the overlay ("AdSkip"); true when it has that part.
  virtual bool clickNamed(const std::string& name) = 0;
};

/// The engine's overlay for a scene, or nullptr (no engine, none installed).
UiOverlay* sceneOverlay(const Scene& scene);

}  // namespace sl
