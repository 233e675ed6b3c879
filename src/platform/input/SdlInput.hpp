#pragma once
// Feeds SDL's events (keyboard, mouse, touch, game controllers) into the game's Input.
// Game controllers: the right trigger holds "up" (throttle), the left trigger "down"
// (brake), the left stick holds "left"/"right" (lean back / forward) and also feeds the
// device tilt, A is "space" (jump), B is "backspace" (back in menus) and Start is "escape"
// (pause). The stick pushed well up or down also holds "up" or "down", for menus.
#include <glm/glm.hpp>

union SDL_Event;

namespace sl {

class Input;

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Handles one event; `windowPx` is the window size, to put mouse and touches on the
  /// 1280x720 reference. Returns true if the event was input.
  bool handle(const SDL_Event& e, Input& input, glm::vec2 windowPx);
  /// After all events of a frame: controller axes into held keys and tilt.
  void endEvents(Input& input);
  /// Tilt from a setting (desktop), added to the controller's: acceleration x in g.
  void setTiltSetting(float x) { tiltSetting_ = x; }

 private:
  void setVirtual(Input& input, int slot, bool down);
  float leftX_ = 0, leftY_ = 0, leftTrigger_ = 0, rightTrigger_ = 0, tiltSetting_ = 0;
  bool virtualHeld_[4] = {};
  bool controllerSeen_ = false;
};

}  // namespace sl
