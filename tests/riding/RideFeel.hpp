#pragma once
// Headless rides that measure how the bike feels: acceleration, a back flip off the big
// ramp, a table-top landing without input, a nose-first landing. The feel tool prints
// them and the feel tests hold them to tolerances.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/TempAssets.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"

#ifndef SL_SOURCE_ASSETS
#define SL_SOURCE_ASSETS "assets"
#endif

namespace feel {

inline std::filesystem::path sourceAssets() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

/// An assets folder holding the game's prefabs, the test track and any extra scene.
class ScratchAssets {
 public:
  ScratchAssets() {
    std::filesystem::remove(dir_.root() / "prefabs");  // the game's own prefabs take its place
    std::filesystem::create_directory_symlink(std::filesystem::absolute(sourceAssets() / "prefabs"),
                                              dir_.root() / "prefabs");
    std::filesystem::copy_file(sourceAssets() / "scenes" / "RideTest.json", dir_.root() / "scenes" / "RideTest.json");
  }
  void writeScene(const std::string& name, const std::string& json) const { dir_.write("scenes/" + name + ".json", json); }
  const std::filesystem::path& root() const { return dir_.root(); }

 private:
  sltest::TempAssets dir_;
};

/// Flat ground as far as the eye can see, one bike on it.
inline std::string flatScene(const char* bike = "Bike1") {
  return std::string(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "MenuManager"}]},
    {"name": "Ground", "tag": "Ground", "components": [
      {"type": "MeshCollider", "profile": [[-50, 0], [3000, 0]], "bottom": -2, "depth": 5, "friction": 1.0}]},
    {"name": "Bike", "prefab": ")") + bike + R"(", "position": [0, 0, 0]}]})";
}

class Ride {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  Ride(const ScratchAssets& assets, const std::string& scene) : engine_(sl::EngineConfig{assets.root()}) {
    // Each ride starts as a fresh program would: run state and the layer table as at launch.
    runstate::reset();
    sl::phys::layers::reset();
    ok_ = engine_.loadSceneNow(scene);
    if (!ok_) return;
    engine_.frame(kDt);
    bike_ = engine_.scene().findFirst<BikeController>();
    body_ = bike_ ? sl::live(bike_->body) : nullptr;
  }
  ~Ride() { runstate::reset(); }
  bool ok() const { return ok_ && body_; }
  const std::string& error() const { return engine_.lastError(); }

  sl::Engine& engine() { return engine_; }
  BikeController& bike() { return *bike_; }
  sl::Rigidbody& body() { return *body_; }
  double time() const { return engine_.time().sceneTime(); }
  float x() const { return body_->object().position().x; }
  float speed() const { return body_->velocity().x; }
  /// The body's pitch in (-180, 180]: positive with the front up.
  float pitch() const { return sl::deltaAngle(0, body_->object().eulerAngles().z); }
  float spin() const { return body_->angularVelocity().z; }  // rad/s, positive lifting the front

  void hold(sl::Key k) { engine_.input().keyDown(k); }
  void release(sl::Key k) { engine_.input().keyUp(k); }
  void step() { engine_.frame(kDt); }
  void run(double seconds) {
    for (double end = time() + seconds; time() < end;) step();
  }

  /// Moves every body of the bike and rider by `dx` and gives them one velocity.
  void place(glm::vec3 offset, float pitchDeg, glm::vec3 velocity) {
    sl::Object& root = bike_->object();
    glm::vec3 pivot = body_->object().position();
    glm::quat turn = sl::angleAxis(pitchDeg, {0, 0, 1});
    std::vector<sl::Rigidbody*> bodies;
    collect(root, bodies);
    for (auto* rb : bodies) {
      sl::Object& o = rb->object();
      glm::vec3 p = pivot + turn * (o.position() - pivot) + offset;
      o.setPlacement(p, turn * o.rotation());
      rb->setVelocity(velocity);
      rb->setAngularVelocity({0, 0, 0});
    }
    for (auto* w : {sl::live(bike_->rearWheel), sl::live(bike_->frontWheel)})
      if (w) w->setAngularVelocity({0, 0, -velocity.x / 0.36f});
  }

 private:
  static void collect(sl::Object& o, std::vector<sl::Rigidbody*>& out) {
    if (auto* rb = o.get<sl::Rigidbody>()) out.push_back(rb);
    for (auto* c : o.children()) collect(*c, out);
  }
  sl::Engine engine_;
  bool ok_ = false;
  BikeController* bike_ = nullptr;
  sl::Rigidbody* body_ = nullptr;
};

struct Acceleration {
  double timeTo10 = -1;  // seconds from rest to 10 m/s
  double topSpeed = 0;   // m/s after 12 s of full throttle
  double wheelLimitSpeed = 0;  // what the wheel's spin limit allows: limit * radius
};

inline Acceleration acceleration(const ScratchAssets& a) {
  a.writeScene("Flat", flatScene());
  Ride r(a, "Flat");
  Acceleration out;
  if (!r.ok()) return out;
  r.run(0.5);  // settle on the suspension
  double t0 = r.time();
  r.hold(sl::Key::Up);
  while (r.time() - t0 < 12) {
    r.step();
    if (out.timeTo10 < 0 && r.speed() >= 10) out.timeTo10 = r.time() - t0;
    out.topSpeed = std::max(out.topSpeed, double(r.speed()));
  }
  out.wheelLimitSpeed = double(sl::live(r.bike().rearWheel)->getMaxAngularVelocity()) * 0.36;
  return out;
}

struct BackFlip {
  double takeoffSpeed = 0;  // m/s leaving the big ramp
  double rotation = 0;      // degrees turned nose-up between takeoff and landing
  double airtime = 0;
  bool landedOnWheels = false;
  bool crashed = false;
  int flips = 0;  // back-flip bursts the bike fired
  double leanAt = 0, checkAt = 0, handsOffAt = 0;  // game seconds of the three key changes
};

/// Full throttle down the test track, then over the big ramp's gap the way a player flips:
/// lean back until the turn passes `kLetGo` degrees, then lean forward to check the spin
/// and let go once the bike comes round to level for the landing.
inline BackFlip backFlip(const ScratchAssets& a, double kLetGo = 150) {
  Ride r(a, "RideTest");
  BackFlip out;
  if (!r.ok()) return out;
  r.hold(sl::Key::Up);
  while (r.time() < 30 && r.x() < 159.9f) r.step();
  out.takeoffSpeed = r.speed();
  r.release(sl::Key::Up);
  r.hold(sl::Key::Left);
  double start = r.time();
  out.leanAt = start;
  int phase = 0;  // 0 leaning back, 1 checking the spin, 2 hands off
  bool airborne = false;
  while (r.time() - start < 6) {
    r.step();
    out.rotation += double(r.spin()) * Ride::kDt * 180.0 / M_PI;
    if (r.bike().inAir) airborne = true;
    if (phase == 0 && out.rotation > kLetGo) {
      r.release(sl::Key::Left);
      r.hold(sl::Key::Right);
      out.checkAt = r.time();
      phase = 1;
    }
    if (phase == 1 && out.rotation > 330) {
      r.release(sl::Key::Right);
      out.handsOffAt = r.time();
      phase = 2;
    }
    if (airborne && !r.bike().inAir && r.time() - start > 0.4) break;  // wheels back on something
  }
  r.release(sl::Key::Left);
  r.release(sl::Key::Right);
  out.airtime = r.time() - start;
  r.run(1.5);
  out.crashed = BikeController::crashed || BikeController::crash;
  out.landedOnWheels = !out.crashed && std::abs(r.pitch()) < 50;
  out.flips = BikeController::flipcount;
  return out;
}

struct TableTop {
  double maxTilt = 0;   // degrees from level, largest seen
  double finalPitch = 0;
  bool upright = false;
};

/// Rolls at the table-top at 11 m/s with no input at all.
inline TableTop tableTop(const ScratchAssets& a, float speed = 11.f) {
  Ride r(a, "RideTest");
  TableTop out;
  if (!r.ok()) return out;
  r.place({266 - r.x(), 0, 0}, 0, {speed, 0, 0});
  while (r.time() < 6 && r.x() < 320) {
    r.step();
    out.maxTilt = std::max(out.maxTilt, double(std::abs(r.pitch())));
  }
  r.run(1);
  out.finalPitch = r.pitch();
  out.upright = std::abs(out.finalPitch) < 20 && !BikeController::crashed && !BikeController::crash;
  return out;
}

struct NoseLanding {
  double lowestPitch = 0;  // degrees: most nose-down seen (negative)
  bool wentOver = false;   // turned past 90 degrees nose-down
};

/// Drops the bike nose-first onto flat ground at speed, no input.
inline NoseLanding noseLanding(const ScratchAssets& a) {
  a.writeScene("Flat", flatScene());
  Ride r(a, "Flat");
  NoseLanding out;
  if (!r.ok()) return out;
  r.place({0, 2.6f, 0}, -65, {17, -3, 0});
  for (int i = 0; i < 240; ++i) {
    r.step();
    out.lowestPitch = std::min(out.lowestPitch, double(r.pitch()));
    if (r.pitch() < -90 || r.pitch() > 150) out.wentOver = true;
  }
  return out;
}

}  // namespace feel
