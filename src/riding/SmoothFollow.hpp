#pragma once
// The riding camera: follows the chosen bike's camera point from behind and above, with
// smoothed heading and height; the crash hands it the rider.
//
// On top of the follow it frames what lies ahead: a look-ahead along the screen in the
// direction the target travels, growing with its speed, and a pull-back (more distance, a
// little more height) while the target is fast, climbing or falling, or the bike is in the
// air. Both ease in and out on critically damped springs, so the view never jerks; slow,
// the camera is back at `distance` and `height`. The framing reads only placements and the
// bike's last ground probe: it never asks the physics anything, so a ride is the same
// with or without it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.hpp"

class SmoothFollow : public sl::Behaviour {
 public:
  sl::ObjectRef target;        // what the camera follows
  float distance = 10;         // behind the target along the smoothed heading
  float height = 5;            // above the target
  float heightDamping = 2;     // per second
  float rotationDamping = 3;   // per second
  std::vector<sl::ObjectRef> BikeCameras;  // one follow point per bike model

  // Framing ahead. Zero look-ahead and zero pull-back give the plain follow.
  float lookAheadTime = 0.6f;      // s of travel shown ahead of the target
  float maxLookAhead = 12;         // m
  float lookAheadShare = 0.45f;     // the look-ahead stays within this share of the distance back,
                                   // so the bike stays well inside the frame
  float pullBackFromSpeed = 7;     // m/s along the track below which the view stays close
  float pullBackPerSpeed = 0.5f;   // m of extra distance per m/s above that
  float climbPullBack = 2.5f;         // m per m/s of vertical speed beyond the next value (ramps, drops)
  float climbPullBackFrom = 3;     // m/s of vertical speed that bumps and rollers give: no pull-back
  float airPullBack = 4;           // m while the bike is off the ground (for more than a hop)
  float maxPullBack = 14;          // m
  float pullBackRise = 0.2f;       // m of extra height per m of pull-back
  float framingTime = 0.3f;       // s: how quickly the framing opens out
  float framingReturnTime = 0.9f;  // s: how gently it comes back in

  void start() override;
  void onEnable() override;
  /// Counts physics steps (and does nothing else): bodies move only in steps, so the
  /// target's speed is its move over the steps' time, with no frame-rate beat.
  void fixedUpdate() override { ++steps_; }
  void lateUpdate() override;
  /// The crash hand-over: follow `o` from now on, keeping the heading the camera has, so a
  /// tumbling rider never swings it round to the far side of the track. The framing eases
  /// back to the close view on the fallen rider.
  void handTo(sl::Object& o);

  /// The framing of the last frame: metres ahead along the screen (negative: to the left)
  /// and metres of extra distance.
  float lookAhead() const { return lead_; }
  float pullBack() const { return pull_; }
  /// The target's velocity as the camera sees it (from its placements), m/s.
  glm::vec3 trackedVelocity() const { return vel_; }

  static void describe(sl::TypeBuilder<SmoothFollow>& t);

 private:
  void track(const glm::vec3& p, float dt);
  bool bikeInAir(sl::Object& t) const;
  void resetFraming();

  bool keepHeading_ = false;
  float heldYaw_ = 0;

  // The target's velocity, measured from its placements (bodies move only in physics steps,
  // so a frame may see no move at all, or two steps' worth).
  const sl::Object* tracked_ = nullptr;  // compared, never followed
  bool tracking_ = false;
  glm::vec3 lastPos_{0};
  float sinceMove_ = 0;  // scaled seconds since the target last moved
  long long steps_ = 0, stepsAtMove_ = 0;  // physics steps counted, and at the last move
  glm::vec3 vel_{0};

  float lead_ = 0, leadRate_ = 0;
  float pull_ = 0, pullRate_ = 0;
  float airTime_ = 0;  // scaled seconds the bike has been off the ground
};
