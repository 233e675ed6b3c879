/*
 * Translates SDL events into calls on the game's Input, with pointer positions scaled to a
 * 1280x720 reference. handle() forwards key, mouse, touch and controller button events at once,
 * but only stores the controller's axes in members. endEvents() then turns the stored axes into
 * held keys and tilt, so it belongs after the frame's last handle() call. setVirtual() remembers
 * which axis keys are down, so a steady stick or trigger gives one press and, later, one release.
 */
#include "platform/input/SdlInput.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"

namespace sl {
namespace {

// The range cases rely on Key listing its letters, digits and function keys in SDL's order without
// gaps: SDLK_c is SDLK_a + 2 and so becomes Key::A + 2. Unmapped keys come out as Key::None.
Key fromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + int(k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + int(k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + int(k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    default: return Key::None;
  }
}

// Controller axes that hold a key: throttle, brake, lean back, lean forward.
constexpr Key kVirtual[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
constexpr float kAxisOn = 0.35f;
constexpr float kStickYOn = 0.6f;

// Scales each axis by itself: pixel (960, 540) in a 1920x1080 window becomes (640, 360). A window
// with no area returns the pixels unchanged, which avoids dividing by zero.
glm::vec2 toReference(glm::vec2 px, glm::vec2 window) {
  if (window.x <= 0 || window.y <= 0) return px;
  return {px.x * 1280.f / window.x, px.y * 720.f / window.y};
}

}  // namespace

SdlInput::SdlInput() {
  // Starts the controller subsystem only if nothing else has started it yet.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() = default;

bool SdlInput::handle(const SDL_Event& e, Input& input, glm::vec2 windowPx) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The system's auto-repeat is dropped, so a held key counts as one press, yet the event is
      // still reported as input.
      if (!e.key.repeat) input.keyDown(fromSdl(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      input.keyUp(fromSdl(e.key.keysym.sym));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // touches come as fingers
      input.mouseMove(toReference({float(e.motion.x), float(e.motion.y)}, windowPx));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // The position goes first, so the button change is seen where the click happened.
      input.mouseMove(toReference({float(e.button.x), float(e.button.y)}, windowPx));
      input.mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come normalised to the window.
      glm::vec2 p{e.tfinger.x * 1280.f, e.tfinger.y * 720.f};
      // Keeps the low 31 bits of SDL's 64-bit finger id, so the int is not negative. All three
      // finger events use the same mapping, which keeps a touch's id the same from down to up.
      int id = int(e.tfinger.fingerId & 0x7fffffff);
      if (e.type == SDL_FINGERDOWN) input.touchDown(id, p);
      else if (e.type == SDL_FINGERMOTION) input.touchMove(id, p);
      else input.touchUp(id);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL sends axis and button events only for controllers that have been opened.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        log::info("game controller: ", SDL_GameControllerName(c));
        controllerSeen_ = true;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      float v = e.caxis.value / 32767.f;
      controllerSeen_ = true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) leftX_ = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) leftY_ = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) leftTrigger_ = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) rightTrigger_ = v;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Key k = Key::None;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: k = Key::Space; break;
        case SDL_CONTROLLER_BUTTON_B: k = Key::Backspace; break;  // "back" in menus
        case SDL_CONTROLLER_BUTTON_START: k = Key::Escape; break;
        case SDL_CONTROLLER_BUTTON_Y: k = Key::R; break;  // restart, like R
        case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
        default: break;
      }
      if (down) input.keyDown(k);
      else input.keyUp(k);
      return true;
    }
    default:
      return false;
  }
}

// Sends a key event only when the slot's state changes. slot indexes both virtualHeld_ and
// kVirtual, so it must be 0 to 3.
void SdlInput::setVirtual(Input& input, int slot, bool down) {
  if (virtualHeld_[slot] == down) return;
  virtualHeld_[slot] = down;
  if (down) input.keyDown(kVirtual[slot]);
  else input.keyUp(kVirtual[slot]);
}

void SdlInput::endEvents(Input& input) {
  // Until a controller has been seen, the axes send no key events. SDL's stick y is negative when
  // pushed up, hence the minus sign for slot 0.
  if (controllerSeen_) {
    // The stick's up and down reach menus (and throttle and brake) only when pushed well over.
    setVirtual(input, 0, rightTrigger_ > kAxisOn || leftY_ < -kStickYOn);
    setVirtual(input, 1, leftTrigger_ > kAxisOn || leftY_ > kStickYOn);
    setVirtual(input, 2, leftX_ < -kAxisOn);
    setVirtual(input, 3, leftX_ > kAxisOn);
  }
  // Tilting the stick left leans back, as tilting a phone toward you does.
  input.setAcceleration({tiltSetting_ - (controllerSeen_ ? leftX_ : 0.f), 0, 0});
}

}  // namespace sl
