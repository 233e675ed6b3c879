/*
 * Turns key and button input into the static control flags of BikeController and keeps the same
 * state as bits in held_. Each update runs the keys through the start and stop handlers that
 * describe also registers by name, then in tilt mode writes the held bits to the flags again.
 * start comes first, since it finds the bike and clears flags and bits. A crash starts a routine
 * that lowers the time scale over several frames; Restart reloads the scene.
 */
#include "riding/MenuManager.hpp"

#include "platform/core/Fields.hpp"
#include "platform/input/Input.hpp"
#include "riding/BikeController.hpp"

namespace {
// Two keys for one control, with the handlers update calls through member pointers, so a key
// changes the flag and its held bit together, as a button does.
struct KeyPair {
  sl::Key a, b;
  void (MenuManager::*stop)();
  void (MenuManager::*go)();
};
// One bit per control lets a single number hold a mix: accelerate with left is 1 | 4 = 5.
enum : unsigned { kAccelerate = 1, kBrake = 2, kLeft = 4, kRight = 8 };
// The bridge runs after the bike controller in every frame, so what it writes reaches the
// physics steps even in tilt mode, where the controller clears the flags first.
constexpr int kBridgeOrder = 100;

// Order matters: each control is settled before the next, and a release wins over a hold.
constexpr KeyPair kControls[] = {
    {sl::Key::Up, sl::Key::W, &MenuManager::AccelerateStop, &MenuManager::AccelerateStart},
    {sl::Key::Down, sl::Key::S, &MenuManager::BrakeStop, &MenuManager::BrakeStart},
    {sl::Key::Left, sl::Key::A, &MenuManager::LeftStop, &MenuManager::LeftStart},
    {sl::Key::Right, sl::Key::D, &MenuManager::RightStop, &MenuManager::RightStart},
};
}  // namespace

void MenuManager::start() {
  // The crash routine leaves the scale at about 0.3, and nothing else in this class raises it
  // again.
  time().setTimeScale(1.f);
  BikeController::accelerate = false;
  BikeController::brake = false;
  BikeController::left = false;
  BikeController::right = false;
  BikeController::leftORright = false;
  BK = scene().findFirst<BikeController>();
  held_ = 0;
}

void MenuManager::update() {
  const sl::Input& in = input();
  for (const KeyPair& k : kControls) {
    // Letting go of one key stops the control for this frame even if its partner is still down;
    // the next frame sees that one held and starts it again.
    if (in.released(k.a) || in.released(k.b)) (this->*k.stop)();
    else if (in.held(k.a) || in.held(k.b)) (this->*k.go)();
  }
  if (BK && BK->forMobile && held_) {
    // The controller has just cleared the flags and read the tilt: add what is held.
    if (held_ & kAccelerate) BikeController::accelerate = true;
    if (held_ & kBrake) BikeController::brake = true;
    if (held_ & kLeft) BikeController::left = true;
    if (held_ & kRight) BikeController::right = true;
    if (held_ & (kLeft | kRight)) BikeController::leftORright = true;
  }
  if (auto* hint = sl::live(restartHint); hint && BikeController::crashed && !hint->activeSelf()) hint->setActive(true);
}

void MenuManager::holdControl(int bit, bool on) {
  if (on) held_ |= unsigned(bit);
  else held_ &= ~unsigned(bit);
}

void MenuManager::AccelerateStart() { BikeController::accelerate = true; holdControl(kAccelerate, true); }
void MenuManager::AccelerateStop() { BikeController::accelerate = false; holdControl(kAccelerate, false); }
void MenuManager::BrakeStart() { BikeController::brake = true; holdControl(kBrake, true); }
void MenuManager::BrakeStop() { BikeController::brake = false; holdControl(kBrake, false); }
void MenuManager::LeftStart() {
  BikeController::left = true;
  BikeController::leftORright = true;
  holdControl(kLeft, true);
}
void MenuManager::LeftStop() {
  BikeController::left = false;
  BikeController::leftORright = false;
  holdControl(kLeft, false);
}
void MenuManager::RightStart() {
  BikeController::right = true;
  BikeController::leftORright = true;
  holdControl(kRight, true);
}
void MenuManager::RightStop() {
  BikeController::right = false;
  BikeController::leftORright = false;
  holdControl(kRight, false);
}

void MenuManager::jump() {
  if (BK) BK->OnJumpClick();
}

void MenuManager::PlayBoostSound() {
  if (auto* sfx = sl::live(_SFXSource)) sfx->playOneShot(_BoostClip);
}

// The name must match the one given to routine in describe, so change both together.
void MenuManager::Crashed() { startRoutine("CrashedCoroutine"); }

void MenuManager::Restart() { engine().loadScene(scene().name()); }

sl::Routine MenuManager::CrashedCoroutine() {
  // Slows down close to exponentially: the scaled delta shrinks with the scale itself.
  time().setTimeScale(0.8f);
  while (time().timeScale() > 0.3f) {
    // At a scale of 0.8 a real frame of 0.02 s gives a delta of 0.016, so the scale falls by
    // 0.008. Reaching 0.3 takes about ln(0.8 / 0.3) / 0.5, or 2 s of real time.
    time().setTimeScale(time().timeScale() - 0.5f * time().deltaTime());
    co_await sl::WaitEndOfFrame{};
  }
}

void MenuManager::describe(sl::TypeBuilder<MenuManager>& t) {
  t.order(kBridgeOrder)
      .field("_SFXSource", &MenuManager::_SFXSource)
      .field("_BoostClip", &MenuManager::_BoostClip)
      .field("restartHint", &MenuManager::restartHint)
      .method("AccelerateStart", &MenuManager::AccelerateStart)
      .method("AccelerateStop", &MenuManager::AccelerateStop)
      .method("BrakeStart", &MenuManager::BrakeStart)
      .method("BrakeStop", &MenuManager::BrakeStop)
      .method("LeftStart", &MenuManager::LeftStart)
      .method("LeftStop", &MenuManager::LeftStop)
      .method("RightStart", &MenuManager::RightStart)
      .method("RightStop", &MenuManager::RightStop)
      .method("jump", &MenuManager::jump)
      .method("PlayBoostSound", &MenuManager::PlayBoostSound)
      .method("Crashed", &MenuManager::Crashed)
      .method("Restart", &MenuManager::Restart)
      .routine("CrashedCoroutine", &MenuManager::CrashedCoroutine);
}

SL_REGISTER(MenuManager);
