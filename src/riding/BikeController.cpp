/*
 * Drives the motorcycle and its rider. update turns input into flags, watches the body's angle for
 * flips, moves the hips joint and sets the engine sound's pitch; fixedUpdate reads the same flags
 * to apply drive, wheel locks and lean torque, then probes for ground. The probe comes last, so
 * each physics step works with the ground state found by the one before. Once crash is set, update
 * runs detachRider, which breaks the rider's joints and ends control. start must come first, since
 * it resets the flags and records the wheel locks.
 */
#include "riding/BikeController.hpp"

#include <algorithm>

#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Layers.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "riding/SmoothFollow.hpp"

using sl::live;

namespace {
// Lean torque strengths: leaning back lifts the front (positive z); forward pushes it down.
constexpr float kLeanBackTorque = 150.f;
constexpr float kLeanForwardTorque = -200.f;
// A surface farther than this from the rear wheel's position, along the bike's down direction,
// counts as air.
constexpr float kProbeLength = 0.4f;
// Tilt readings from -0.07 to 0.07 give no lean, so a device held almost level steers nothing.
constexpr float kTiltThreshold = 0.07f;
constexpr float kJumpImpulse = 60.f;
constexpr double kJumpRearm = 2.0;  // seconds of scaled game time
constexpr float kSpeedButton = 45.f;
// Z is left out because the wheels spin about it.
constexpr uint32_t kPlaneRotation = sl::FreezeRotationX | sl::FreezeRotationY;

float clampPitch(float p, float hi) { return std::clamp(p, 0.5f, hi); }

// Gives null for a dead reference and for a body whose object has no collider, so callers test the
// result.
sl::Collider* colliderOf(const sl::Ref<sl::Rigidbody>& rb) {
  auto* b = live(rb);
  return b ? b->object().get<sl::Collider>() : nullptr;
}
}  // namespace

void BikeController::start() {
  JumpButtonCanClick = true;
  input().setMultiTouchEnabled(true);
  crash = false;
  crashed = false;
  isControllable = true;
  flipcount = 0;  // back flips count per ride

  auto emitterNamed = [&](const char* name) -> sl::ParticleEmitter* {
    sl::Object* o = scene().find(name);
    return o ? o->get<sl::ParticleEmitter>() : nullptr;
  };
  // Found by object name, so the scene must use these exact names. A missing emitter leaves null,
  // and flips are then detected without particles.
  backflipParticle = emitterNamed("backflip particle");
  frontflipParticle = emitterNamed("frontflip particle");

  sl::Collider* bodyCol = colliderOf(body);
  // Without these two exceptions the wheels would collide with the bike's own body.
  if (auto* c = colliderOf(frontWheel); c && bodyCol) sl::physics::ignoreCollision(*c, *bodyCol);
  if (auto* c = colliderOf(rearWheel); c && bodyCol) sl::physics::ignoreCollision(*c, *bodyCol);
  // The rider's limbs must not push against the bike while joined to it; detachRider turns this
  // pair back on.
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Ragdoll);
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Motorcycle);

  if (auto* b = live(body)) audioSource = b->object().get<sl::SoundPlayer>();
  // Records which of the x and y locks each wheel was set up with. freeSpin puts exactly these
  // back, so they must be read before the first physics step changes the constraints.
  if (auto* w = live(rearWheel)) rearPlaneLock_ = w->getConstraints() & kPlaneRotation;
  if (auto* w = live(frontWheel)) frontPlaneLock_ = w->getConstraints() & kPlaneRotation;
  // The spin limit is set once; the speed buttons change speed but not the limit.
  if (auto* w = live(rearWheel)) w->setMaxAngularVelocity(speed);
  if (auto* w = live(frontWheel)) w->setMaxAngularVelocity(speed);
}

// Picks one source of control: tilt with forMobile, flags written from outside with Mobile, and
// otherwise the keyboard.
void BikeController::readControls() {
  if (forMobile) {
    accelerate = brake = left = right = leftORright = false;
    if (usingAccelerometer && input().isLandscape()) {
      float t = input().acceleration().x;
      if (t > kTiltThreshold) left = true;
      else if (t < -kTiltThreshold) right = true;
    }
    if (left || right) leftORright = true;
    return;
  }
  if (Mobile) return;  // the control bridge writes the flags
  // The first held key wins; only "no key at all" clears the flags.
  if (input().held(sl::Key::Up)) accelerate = true;
  else if (input().held(sl::Key::Down)) brake = true;
  else if (input().held(sl::Key::Right)) right = leftORright = true;
  else if (input().held(sl::Key::Left)) left = leftORright = true;
  else accelerate = brake = left = right = leftORright = false;
}

// A z between 210 and 220 arms the flag. Turning on past 320 completes a back flip, and coming
// down below 30 completes a front flip, which is not counted. Either one disarms the flag, so the
// next flip needs a new pass through the window.
void BikeController::detectFlip() {
  auto* b = live(body);
  if (!b) return;
  auto z = [&] { return b->object().eulerAngles().z; };
  if (z() > 210.f && z() < 220.f) flip = true;
  if (z() > 320.f && flip) {
    flip = false;
    if (backflipParticle) backflipParticle->emit(1);
    ++flipcount;
  }
  if (z() < 30.f && flip) {
    flip = false;
    if (frontflipParticle) frontflipParticle->emit(1);
  }
}

// Each frame covers a fraction of the distance left, so the motion slows as it nears the pose: a
// leanSpeed of 5 and a frame of 0.02 s move the hips a tenth of the way. With neither side held
// they return to the middle.
void BikeController::leanRider() {
  auto* h = live(hips);
  if (!h) return;
  float dt = time().deltaTime();
  if (leftORright) {
    if (left) h->setTargetPosition(sl::lerpClamped(h->getTargetPosition(), leanBackwardTargetPosition, leanSpeed * dt));
    if (right) h->setTargetPosition(sl::lerpClamped(h->getTargetPosition(), leanForwardTargetPosition, leanSpeed * dt));
  }
  if (!right && !left)
    h->setTargetPosition(sl::lerpClamped(h->getTargetPosition(), midPosition, backToMidSpeed * dt));
}

void BikeController::update() {
  float dt = time().deltaTime();
  if (isControllable) {
    readControls();
    detectFlip();
    leanRider();
    if (accelerate) {
      auto* w = live(rearWheel);
      glm::vec3 av = w ? w->angularVelocity() : glm::vec3(0);
      float spin2 = glm::dot(av, av);
      // Computed afresh from the squared spin, not accumulated: with speed 45, a spin of 45 and a
      // frame of 0.02 s it is 1 + 45 * 2 * 0.02 = 2.8, cut to 1.8.
      pitch = clampPitch(1.f + (spin2 / speed) * 2.f * dt, 1.8f);
    } else {
      pitch = clampPitch(pitch - 2.f * dt, 1.8f);
    }
  }
  // detachRider sets crashed, which keeps it from running again on later frames.
  if (crash && !crashed) detachRider();
  // The audible pitch never passes 1.4, and after control ends it falls by 2 per second.
  pitch = clampPitch(pitch - 2.f * dt, 1.4f);
  if (audioSource) audioSource->setPitch(pitch);
}

void BikeController::detachRider() {
  // The camera is handed over first, because the hand's object is reached through the joint that
  // is removed below.
  if (auto* hand = live(leftHand)) {
    auto cams = scene().findWithTag("MainCamera");
    // Without an object tagged "MainCamera", the first SmoothFollow in the scene is used.
    auto* follow = cams.empty() ? scene().findFirst<SmoothFollow>() : cams.front()->get<SmoothFollow>();
    if (follow) follow->handTo(hand->object());
  }
  // Only the joints go; the rider's limbs stay and fall free of the bike.
  for (sl::Component* j : {static_cast<sl::Component*>(live(leftHand)), static_cast<sl::Component*>(live(rightHand)),
                           static_cast<sl::Component*>(live(leftFoot)), static_cast<sl::Component*>(live(rightFoot)),
                           static_cast<sl::Component*>(live(hips))})
    if (j) j->object().removeComponent(j);
  // Undoes the exception made in start, so the loose limbs can strike the bike.
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Ragdoll, false);
  // With every lock gone the bike can tumble out of the track's plane.
  for (auto* rb : {live(body), live(frontFork), live(frontWheel), live(rearFork), live(rearWheel)})
    if (rb) rb->setConstraints(sl::None);
  // From here update skips input, flips and leaning, and fixedUpdate only stops the dirt.
  isControllable = false;
  crashed = true;
}

void BikeController::fixedUpdate() {
  auto* dirtFx = live(dirt);
  if (!isControllable) {
    if (dirtFx) dirtFx->stop();
    return;
  }
  float h = time().deltaTime();
  auto* rw = live(rearWheel);
  auto* fw = live(frontWheel);
  if (accelerate) {
    if (rw) {
      // Freed before the impulse, since a wheel still frozen by an earlier brake step could not
      // turn.
      freeSpin(rw);
      // A positive speed spins the wheel toward negative z: 45 over a step of 0.02 s gives -0.9.
      // The back buttons make speed negative, which reverses the spin.
      rw->addAngularImpulse({0, 0, -speed * h});
    }
    if (onGround) {
      if (dirtFx) {
        if (!dirtFx->isPlaying()) dirtFx->play();
        if (rw) dirtFx->object().setPosition(rw->bodyPosition());
      }
    } else if (dirtFx) {
      dirtFx->stop();
    }
  } else if (dirtFx) {
    dirtFx->stop();
  }

  // Comes after the drive, so with both held the wheels end the step locked. The locks are set or
  // cleared on every step, so a released brake lets go on the next one.
  if (brake) {
    lockSpin(rw);
    lockSpin(fw);
  } else {
    freeSpin(rw);
    freeSpin(fw);
  }

  if (left || right) {
    // Left wins if both are set. Leaning back at full strength over a step of 0.02 s gives 0.02 *
    // 150 = 3, times the air or ground factor; with forMobile the size of the tilt scales it as
    // well.
    float k = left ? kLeanBackTorque : kLeanForwardTorque;
    float a = forMobile ? std::abs(input().acceleration().x) : 1.f;
    float f = inAir ? inAirRotationSpeed : groundedWeightFactor;
    if (auto* b = live(body)) b->addTorque({0, 0, h * a * f * k});
  }

  if (rw) {
    auto* b = live(body);
    // Follows the bike's own down direction, so on a slope the probe still points from the wheel
    // to the track, and an overturned bike probes upward.
    glm::vec3 down = b ? -b->object().up() : glm::vec3(0, -1, 0);
    hit = sl::physics::raycast(scene(), rw->bodyPosition(), down, kProbeLength);
    if (hit) {
      // A surface without the "Ground" tag still ends inAir, so the grounded lean factor applies
      // there, but it raises no dirt.
      onGround = hit->object && hit->object->tag() == "Ground";
      inAir = false;
    } else {
      onGround = false;
      inAir = true;
    }
  }
}

// Braking freezes a wheel's rotation; letting go frees its spin but keeps the x/y
// rotation lock that holds the wheel in the track's plane until a crash.
void BikeController::lockSpin(sl::Rigidbody* w) {
  if (w) w->setConstraints(w->getConstraints() | sl::FreezeRotation);
}

void BikeController::freeSpin(sl::Rigidbody* w) {
  if (!w) return;
  // A wheel that is not the rear one gets the front wheel's recorded lock.
  uint32_t plane = w == live(rearWheel) ? rearPlaneLock_ : frontPlaneLock_;
  // Clears all the rotation locks, then restores the recorded ones; position locks pass through
  // unchanged.
  w->setConstraints((w->getConstraints() & ~sl::FreezeRotation) | plane);
}

void BikeController::OnJumpClick() {
  if (!JumpButtonCanClick || crash) return;
  JumpButtonCanClick = false;
  // Clicks are ignored until this delayed call, made by name, sets the flag again, so the string
  // must match the method's name in describe.
  invoke("ActivateJumpButton", kJumpRearm);
  if (auto* b = live(body)) b->addImpulse({0, kJumpImpulse, 0});
}

void BikeController::ActivateJumpButton() { JumpButtonCanClick = true; }

// Down picks the direction and starts the drive; Up only ends it, and speed keeps its value and
// sign until a button of the other pair is used.
void BikeController::ForwordSpeed_Down() { speed = kSpeedButton; accelerate = true; }
void BikeController::ForwordSpeed_Up() { speed = kSpeedButton; accelerate = false; }
void BikeController::BackSpeed_Down() { speed = -kSpeedButton; accelerate = true; }
void BikeController::BackSpeed_Up() { speed = -kSpeedButton; accelerate = false; }

void BikeController::describe(sl::TypeBuilder<BikeController>& t) {
  t.field("forMobile", &BikeController::forMobile)
      .field("JumpButtonCanClick", &BikeController::JumpButtonCanClick)
      .field("usingAccelerometer", &BikeController::usingAccelerometer)
      .field("body", &BikeController::body)
      .field("frontFork", &BikeController::frontFork)
      .field("rearFork", &BikeController::rearFork)
      .field("frontWheel", &BikeController::frontWheel)
      .field("rearWheel", &BikeController::rearWheel)
      .field("speed", &BikeController::speed)
      .field("groundedWeightFactor", &BikeController::groundedWeightFactor)
      .field("inAirRotationSpeed", &BikeController::inAirRotationSpeed)
      .field("leftHand", &BikeController::leftHand)
      .field("rightHand", &BikeController::rightHand)
      .field("leftFoot", &BikeController::leftFoot)
      .field("rightFoot", &BikeController::rightFoot)
      .field("hips", &BikeController::hips)
      .field("leanBackwardTargetPosition", &BikeController::leanBackwardTargetPosition)
      .field("leanForwardTargetPosition", &BikeController::leanForwardTargetPosition)
      .field("midPosition", &BikeController::midPosition)
      .field("leanSpeed", &BikeController::leanSpeed)
      .field("backToMidSpeed", &BikeController::backToMidSpeed)
      .field("dirt", &BikeController::dirt)
      .field("Mobile", &BikeController::Mobile)
      .method("ActivateJumpButton", &BikeController::ActivateJumpButton)
      .method("OnJumpClick", &BikeController::OnJumpClick)
      .method("ForwordSpeed_Down", &BikeController::ForwordSpeed_Down)
      .method("ForwordSpeed_Up", &BikeController::ForwordSpeed_Up)
      .method("BackSpeed_Down", &BikeController::BackSpeed_Down)
      .method("BackSpeed_Up", &BikeController::BackSpeed_Up);
}

SL_REGISTER(BikeController);
