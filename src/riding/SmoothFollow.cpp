#include "riding/SmoothFollow.hpp"

#include <algorithm>
#include <cmath>

#include "menus/bikestore.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "riding/BikeController.hpp"

namespace {
constexpr float kVelocitySmoothing = 0.1f;  // s: time constant of the tracked velocity
constexpr float kStandStill = 0.05f;        // s without a move (more than two physics steps): standing
constexpr float kCutSpeed = 80;             // m/s: a faster move is a cut (set-up, respawn), not travel
constexpr float kHop = 0.5f;                // s off the ground that is only a hop over a crest
const glm::vec3 kUp{0, 1, 0};

/// A critically damped spring from `cur` toward `goal` that reaches it in about `smoothTime`
/// seconds; `rate` carries its speed from frame to frame, so the motion has no kinks. Stable
/// for any step; a zero step (time stopped) changes nothing.
float spring(float cur, float goal, float& rate, float smoothTime, float dt) {
  if (!(dt > 0)) return cur;
  float omega = 2.f / std::max(smoothTime, 1e-3f);
  float x = omega * dt;
  float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = cur - goal;
  float temp = (rate + omega * change) * dt;
  rate = (rate - omega * temp) * decay;
  return goal + (change + temp) * decay;
}
}  // namespace

void SmoothFollow::start() {
  int i = bikestore::bikeIndex;
  if (i >= 0 && i < int(BikeCameras.size())) target = BikeCameras[size_t(i)];
}

void SmoothFollow::onEnable() { resetFraming(); }

void SmoothFollow::resetFraming() {
  // Shown again after the end camera (or for the first time): a cut, so the close view.
  tracking_ = false;
  vel_ = glm::vec3(0);
  lead_ = leadRate_ = pull_ = pullRate_ = airTime_ = 0;
}

void SmoothFollow::track(const glm::vec3& p, float dt) {
  if (!tracking_) {
    tracking_ = true;
    lastPos_ = p;
    sinceMove_ = 0;
    stepsAtMove_ = steps_;
    return;
  }
  sinceMove_ += dt;
  if (p != lastPos_) {
    glm::vec3 d = p - lastPos_;
    // A body moves in physics steps: time its move by the steps it took. Anything moved
    // between steps is timed by the frames.
    long long steps = steps_ - stepsAtMove_;
    float span = steps > 0 ? float(steps) * time().fixedDeltaTime() : sinceMove_;
    lastPos_ = p;
    sinceMove_ = 0;
    stepsAtMove_ = steps_;
    if (!(span > 0)) return;  // moved while time stood still: placed, not travelling
    glm::vec3 v = d / span;
    if (!std::isfinite(v.x + v.y + v.z) || glm::length(v) > kCutSpeed) return;
    vel_ += (v - vel_) * (1.f - std::exp(-span / kVelocitySmoothing));
  } else if (sinceMove_ > kStandStill) {
    vel_ *= std::exp(-dt / kVelocitySmoothing);
  }
}

bool SmoothFollow::bikeInAir(sl::Object& t) const {
  for (sl::Object* o = &t; o; o = o->parent())
    if (auto* bc = o->get<BikeController>()) return bc->inAir;
  return false;
}

void SmoothFollow::lateUpdate() {
  sl::Object* t = sl::live(target);
  if (!t) return;
  float dt = time().deltaTime();
  glm::vec3 tp = t->position();
  if (t != tracked_) {  // a new target (the start, the crash, a scene's own choice)
    tracked_ = t;
    tracking_ = false;
    vel_ = glm::vec3(0);
  }
  track(tp, dt);

  float wantedYaw = keepHeading_ ? heldYaw_ : t->eulerAngles().y;
  sl::Object& cam = object();
  float yaw = sl::lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
  glm::vec3 back = sl::angleAxis(yaw, kUp) * glm::vec3(0, 0, 1);
  glm::vec3 side = glm::cross(back, kUp);  // the screen's right, seen from behind the target

  // What lies ahead: lead the way the target travels across the screen, and stand back
  // while it is fast, climbing, falling or in the air.
  float across = glm::dot(vel_, side);
  float wantLead = 0, wantPull = 0;
  // Once the ride is over (a crash, the last fail, the finish), the close view.
  bool riding = !keepHeading_ && BikeController::isControllable && !BikeController::crashed;
  airTime_ = riding && bikeInAir(*t) ? airTime_ + dt : 0.f;
  if (riding) {
    float reach = std::clamp(lookAheadShare * (distance + pull_), 0.f, std::max(maxLookAhead, 0.f));
    wantLead = std::clamp(across * lookAheadTime, -reach, reach);
    wantPull = pullBackPerSpeed * std::max(std::abs(across) - pullBackFromSpeed, 0.f) +
               climbPullBack * std::max(std::abs(vel_.y) - climbPullBackFrom, 0.f) +
               (airTime_ > kHop ? airPullBack : 0.f);
    wantPull = std::clamp(wantPull, 0.f, std::max(maxPullBack, 0.f));
  }
  lead_ = spring(lead_, wantLead, leadRate_,
                 std::abs(wantLead) > std::abs(lead_) ? framingTime : framingReturnTime, dt);
  pull_ = spring(pull_, wantPull, pullRate_, wantPull > pull_ ? framingTime : framingReturnTime, dt);

  float wantedHeight = tp.y + height + pullBackRise * pull_;
  float h = sl::lerpClamped(cam.position().y, wantedHeight, heightDamping * dt);
  // The distance behind the followed point is exact every frame; only heading, height and
  // the framing ease.
  glm::vec3 focus = tp + side * lead_;
  glm::vec3 p = focus - back * (distance + pull_);
  p.y = h;
  cam.setPosition(p);
  cam.lookAt(focus, kUp);
}

void SmoothFollow::handTo(sl::Object& o) {
  target = o.weak_from_this();
  keepHeading_ = true;
  heldYaw_ = object().eulerAngles().y;
}

void SmoothFollow::describe(sl::TypeBuilder<SmoothFollow>& t) {
  t.field("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping)
      .field("BikeCameras", &SmoothFollow::BikeCameras)
      .field("lookAheadTime", &SmoothFollow::lookAheadTime)
      .field("maxLookAhead", &SmoothFollow::maxLookAhead)
      .field("lookAheadShare", &SmoothFollow::lookAheadShare)
      .field("pullBackFromSpeed", &SmoothFollow::pullBackFromSpeed)
      .field("pullBackPerSpeed", &SmoothFollow::pullBackPerSpeed)
      .field("climbPullBack", &SmoothFollow::climbPullBack)
      .field("climbPullBackFrom", &SmoothFollow::climbPullBackFrom)
      .field("airPullBack", &SmoothFollow::airPullBack)
      .field("maxPullBack", &SmoothFollow::maxPullBack)
      .field("pullBackRise", &SmoothFollow::pullBackRise)
      .field("framingTime", &SmoothFollow::framingTime)
      .field("framingReturnTime", &SmoothFollow::framingReturnTime);
}

SL_REGISTER(SmoothFollow);
