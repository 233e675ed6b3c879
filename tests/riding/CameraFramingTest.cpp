// The riding camera's framing ahead: the look-ahead and the pull-back grow with speed, ease
// in and out without a kink, stay put for cuts and stopped time, give way to the close view
// after a crash and when the camera is shown again, and never change a ride.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "RideFeel.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "riding/SmoothFollow.hpp"
#include "state/RunState.hpp"

namespace {
constexpr double kDt = 1.0 / 60.0;

/// Moves its object the way a body moves: in physics steps.
class FramingTestMover : public sl::Behaviour {
 public:
  glm::vec3 velocity{0};
  void fixedUpdate() override { object().setPosition(object().position() + velocity * time().deltaTime()); }
  static void describe(sl::TypeBuilder<FramingTestMover>&) {}
};

/// A follow point facing -z like the bike's camera point, and the riding camera on it.
struct Track {
  Track() {
    auto& s = engine.newScene("t");
    point = &s.create("CameraPoint");
    point->setPosition({0, 1, 0});
    point->setEulerAngles({0, 180, 0});
    mover = point->add<FramingTestMover>();
    cam = &s.create("cam");
    cam->setPosition({0, 3.2f, 9});
    cam->setEulerAngles({0, 180, 0});
    follow = cam->add<SmoothFollow>();
    follow->target = point->weak_from_this();
    follow->distance = 9;
    follow->height = 2.2f;
    engine.frame(kDt);
  }
  /// Rides at `speed` m/s along +x (and `climb` m/s up) for `seconds`; calls `each` per frame.
  template <class F>
  void rideWatching(float speed, float seconds, F each, float climb = 0) {
    mover->velocity = {speed, climb, 0};
    for (int f = 0; f < int(seconds / kDt + 0.5); ++f) {
      engine.frame(kDt);
      each();
    }
  }
  void ride(float speed, float seconds, float climb = 0) {
    rideWatching(speed, seconds, [] {}, climb);
  }
  /// How far ahead of the follow point the camera looks, along +x.
  float ahead() const { return cam->position().x - point->position().x; }
  float behind() const { return cam->position().z - point->position().z; }

  sl::Engine engine;
  sl::Object* point = nullptr;
  FramingTestMover* mover = nullptr;
  sl::Object* cam = nullptr;
  SmoothFollow* follow = nullptr;
};
}  // namespace

SL_REGISTER(FramingTestMover);

TEST(CameraFraming, LookAheadAndPullBackGrowWithSpeedAndSettle) {
  struct Case { float speed; };
  const Case cases[] = {{0}, {3}, {8}, {14}, {21}};
  float lastLead = -1, lastPull = -1;
  for (auto& c : cases) {
    Track t;
    t.ride(c.speed, 4);
    SCOPED_TRACE(testing::Message() << c.speed << " m/s");
    float wantPull = std::min(t.follow->pullBackPerSpeed * std::max(c.speed - t.follow->pullBackFromSpeed, 0.f),
                              t.follow->maxPullBack);
    float wantLead = std::min({c.speed * t.follow->lookAheadTime, t.follow->maxLookAhead,
                               t.follow->lookAheadShare * (9 + wantPull)});
    EXPECT_NEAR(t.follow->trackedVelocity().x, c.speed, 1e-3f + 1e-4f * c.speed) << "timed by the physics steps";
    EXPECT_NEAR(t.follow->lookAhead(), wantLead, 0.02f);
    EXPECT_NEAR(t.follow->pullBack(), wantPull, 0.02f);
    // The camera itself stands that far ahead, that much further back, and looks along -z.
    EXPECT_NEAR(t.ahead(), t.follow->lookAhead(), 1e-3f);
    EXPECT_NEAR(t.behind(), 9 + t.follow->pullBack(), 1e-3f);
    EXPECT_NEAR(t.cam->forward().x, 0, 1e-3f) << "looks square at the track, not askew";
    if (c.speed > 0) {
      EXPECT_GT(t.follow->lookAhead(), lastLead + 0.5f) << "grows with speed";
    }
    EXPECT_GE(t.follow->pullBack(), lastPull);
    lastLead = t.follow->lookAhead();
    lastPull = t.follow->pullBack();
  }
  EXPECT_GT(lastPull, 6.f) << "fast, the view stands well back";
}

TEST(CameraFraming, EasesOutAndBackWithoutAKink) {
  Track t;
  t.ride(0, 0.5f);
  EXPECT_NEAR(t.ahead(), 0, 1e-4f) << "at rest, the plain follow";
  EXPECT_NEAR(t.behind(), 9, 1e-4f);
  // Full speed at once, then a dead stop: the framing follows smoothly both ways. The bike
  // moves in 0.02 s steps, so a frame sees no move, one or two; the framing must not chatter.
  std::vector<float> lead, pull;
  auto sample = [&] {
    lead.push_back(t.follow->lookAhead());
    pull.push_back(t.follow->pullBack());
  };
  t.rideWatching(20, 3, sample);
  size_t stop = lead.size();
  t.rideWatching(0, 4, sample);
  float peak = *std::max_element(lead.begin(), lead.end());
  EXPECT_GT(peak, 6.f);
  EXPECT_LT(lead.back(), 0.05f) << "slow again: back to the close view";
  EXPECT_LT(pull.back(), 0.05f);
  EXPECT_GT(lead[stop + 30], 0.5f * lead[stop]) << "eases back, not snapping in";
  for (size_t i = 2; i < lead.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    for (auto* v : {&lead, &pull}) {
      float step = (*v)[i] - (*v)[i - 1], prev = (*v)[i - 1] - (*v)[i - 2];
      ASSERT_LT(std::abs(step), 0.35f) << "no jump in one frame";
      ASSERT_LT(std::abs(step - prev), 0.04f) << "no kink: the rate changes gently";
    }
    ASSERT_GE(lead[i], -0.05f) << "no swing past the target to the other side";
  }
}

TEST(CameraFraming, ClimbsFallsAndBackwardRidingFrameTheWayTheBikeGoes) {
  Track climb;
  climb.ride(12, 3, 8);
  Track flat;
  flat.ride(12, 3);
  EXPECT_GT(climb.follow->pullBack(), flat.follow->pullBack() + 5) << "a steep ramp opens the view";
  Track backward;
  backward.ride(-6, 3);
  EXPECT_NEAR(backward.follow->lookAhead(), -6 * backward.follow->lookAheadTime, 0.1f);
  EXPECT_LT(backward.ahead(), -2.f) << "rolling back, it looks behind";
}

TEST(CameraFraming, CutsStoppedTimeAndTheCrashKeepItClose) {
  {  // The set-up places the bike at a checkpoint far along: a cut, not a burst of speed.
    Track t;
    t.ride(0, 0.2f);
    t.point->setPosition({250, 1, 0});
    t.ride(0, 1);
    EXPECT_NEAR(t.follow->lookAhead(), 0, 1e-3f);
    EXPECT_NEAR(t.follow->pullBack(), 0, 1e-3f);
  }
  {  // Time stopped: the framing holds where it is.
    Track t;
    t.ride(15, 0.4f);
    float lead = t.follow->lookAhead(), pull = t.follow->pullBack();
    ASSERT_GT(lead, 1);
    t.engine.time().setTimeScale(0);
    t.engine.frame(kDt);  // the new scale takes effect from the next frame
    lead = t.follow->lookAhead();
    pull = t.follow->pullBack();
    t.ride(15, 1);
    EXPECT_FLOAT_EQ(t.follow->lookAhead(), lead);
    EXPECT_FLOAT_EQ(t.follow->pullBack(), pull);
  }
  {  // The crash hands the camera to the rider: the close view on him, eased in.
    Track t;
    t.ride(18, 3);
    auto& hand = t.engine.scene().create("hand");
    hand.setPosition(t.point->position() + glm::vec3(0.3f, 0.5f, 0));
    t.follow->handTo(hand);
    float before = t.follow->pullBack();
    t.engine.frame(kDt);
    EXPECT_GT(t.follow->pullBack(), before - 0.4f) << "no snap at the crash";
    for (int i = 0; i < 300; ++i) {
      hand.setPosition(hand.position() + glm::vec3(12 * float(kDt), 0, 0));  // thrown on
      t.engine.frame(kDt);
    }
    EXPECT_LT(t.follow->pullBack(), 0.05f);
    EXPECT_LT(std::abs(t.follow->lookAhead()), 0.05f);
    EXPECT_NEAR(t.cam->position().z - hand.position().z, 9, 0.05f);
  }
  // The last fail and the finish end the ride: the close view, eased in.
  for (bool* over : {&BikeController::crashed, &BikeController::isControllable}) {
    runstate::reset();
    Track t;
    t.ride(18, 3);
    ASSERT_GT(t.follow->pullBack(), 3);
    *over = !*over;
    t.ride(18, 4);
    runstate::reset();
    EXPECT_LT(t.follow->pullBack(), 0.05f);
    EXPECT_LT(t.follow->lookAhead(), 0.05f);
  }
  {  // Hidden for the end camera and shown again: a cut, so it opens close.
    Track t;
    t.ride(18, 3);
    ASSERT_GT(t.follow->pullBack(), 5);
    t.cam->setActive(false);
    t.ride(0, 1);
    t.cam->setActive(true);
    t.engine.frame(kDt);
    EXPECT_NEAR(t.follow->pullBack(), 0, 1e-3f);
    EXPECT_NEAR(t.behind(), 9, 1e-3f);
  }
}

namespace {
/// Every body of the scene, every frame: placement and velocities, as raw bytes.
struct BodyLog {
  std::vector<float> values;
  void add(sl::Object& o) {
    if (auto* rb = o.get<sl::Rigidbody>()) {
      glm::vec3 p = o.position(), v = rb->velocity(), w = rb->angularVelocity();
      glm::quat q = o.rotation();
      for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z}) values.push_back(f);
    }
    for (auto* c : o.children()) add(*c);
  }
};

struct CameraRun {
  BodyLog bodies;
  float maxLead = 0, maxPull = 0;
};

/// The test track ridden hard: full throttle over the big ramp, leaning back in the air,
/// then a crash; with the framing on or off.
CameraRun rideTestTrack(bool framing) {
  feel::ScratchAssets a;
  feel::Ride r(a, "RideTest");
  CameraRun out;
  EXPECT_TRUE(r.ok()) << r.error();
  if (!r.ok()) return out;
  auto* follow = r.engine().scene().findFirst<SmoothFollow>();
  EXPECT_NE(follow, nullptr);
  if (!follow) return out;
  if (!framing) {
    follow->lookAheadTime = 0;
    follow->pullBackPerSpeed = follow->climbPullBack = follow->airPullBack = 0;
  }
  r.hold(sl::Key::Up);
  for (int f = 0; f < 60 * 9; ++f) {
    if (f == 60 * 5) r.hold(sl::Key::Left);
    if (f == 60 * 6) r.release(sl::Key::Left);
    if (f == 60 * 7) BikeController::crash = true;
    r.step();
    for (auto* root : r.engine().scene().roots()) out.bodies.add(*root);
    out.maxLead = std::max(out.maxLead, std::abs(follow->lookAhead()));
    out.maxPull = std::max(out.maxPull, follow->pullBack());
  }
  return out;
}
}  // namespace

TEST(CameraFraming, TheSameRideWithAndWithoutIt) {
  CameraRun on = rideTestTrack(true), off = rideTestTrack(false);
  EXPECT_GT(on.maxLead, 4.f) << "the framing was at work";
  EXPECT_GT(on.maxPull, 4.f);
  EXPECT_EQ(off.maxLead, 0.f);
  EXPECT_EQ(off.maxPull, 0.f);
  ASSERT_EQ(on.bodies.values.size(), off.bodies.values.size());
  ASSERT_GT(on.bodies.values.size(), 1000u);
  EXPECT_EQ(std::memcmp(on.bodies.values.data(), off.bodies.values.data(), on.bodies.values.size() * sizeof(float)), 0)
      << "every body, every frame, bit for bit";
}
