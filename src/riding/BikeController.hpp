#pragma once
// The rideable bike: turns the control flags into drive, brake and lean on the
// bike's rigid bodies, moves the rider's hips, detects flips, sets the engine
// pitch, jumps, and detaches the rider in a crash.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sl {
class ParticleEmitter;
class SoundPlayer;
}  // namespace sl

class BikeController : public sl::Behaviour {
 public:
  // Run state shared with the control bridge, the rider trigger and the tally.
  static inline bool accelerate = false;
  static inline bool brake = false;
  static inline bool left = false;          // lean back (lift the front)
  static inline bool right = false;         // lean forward
  static inline bool leftORright = false;   // a lean is under way; gates the rider's hip lean
  static inline bool isControllable = true; // the bike takes control input
  static inline bool crash = false;         // request for the crash detachment
  static inline bool crashed = false;       // the crash has been dealt with
  static inline int32_t flipcount = 0;      // completed back flips of the current ride

  // Set in the scene.
  bool forMobile = false;           // tilt mode: flags cleared every frame, lean from the device tilt
  bool JumpButtonCanClick = true;   // the jump is armed
  bool usingAccelerometer = false;  // in tilt mode, read the tilt (landscape only)
  sl::Ref<sl::Rigidbody> body, frontFork, rearFork, frontWheel, rearWheel;
  float speed = 60;                 // drive rate; the wheels' spin limit at start; pitch divisor
  float groundedWeightFactor = 20;  // lean torque factor when the probe hit a surface
  float inAirRotationSpeed = 10;    // lean torque factor when the probe hit nothing
  sl::Ref<sl::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
  sl::Ref<sl::ConfigurableJoint> hips;
  glm::vec3 leanBackwardTargetPosition{0}, leanForwardTargetPosition{0}, midPosition{0};
  float leanSpeed = 2;
  float backToMidSpeed = 2;
  sl::Ref<sl::ParticleEmitter> dirt;
  bool Mobile = false;              // button mode: neither keys nor tilt are read here

  // Worked out here.
  sl::ParticleEmitter* backflipParticle = nullptr;
  sl::ParticleEmitter* frontflipParticle = nullptr;
  std::optional<sl::RaycastHit> hit;  // the last ground probe
  bool onGround = false;              // the probe hit something tagged "Ground"
  bool inAir = false;                 // the probe hit nothing
  sl::SoundPlayer* audioSource = nullptr;
  float pitch = 0;                    // engine sound pitch
  bool flip = false;                  // passed the half-turn window: a flip is armed

  void start() override;
  void update() override;
  void fixedUpdate() override;

  /// The jump: an upward impulse, then 2 s of scaled game time before the next one.
  void OnJumpClick();
  // Press and release of the on-screen forward and reverse buttons.
  void ForwordSpeed_Down();
  void ForwordSpeed_Up();
  void BackSpeed_Down();
  void BackSpeed_Up();

  static void describe(sl::TypeBuilder<BikeController>& t);

 private:
  void ActivateJumpButton();
  void readControls();
  void detectFlip();
  void leanRider();
  void detachRider();
  void lockSpin(sl::Rigidbody* wheel);
  void freeSpin(sl::Rigidbody* wheel);

  uint32_t rearPlaneLock_ = 0, frontPlaneLock_ = 0;  // the wheels' x/y rotation locks at start
};
