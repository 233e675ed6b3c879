#pragma once
// Rides a level headless the way the game binary would (same set-up, same frame loop, input
// through an input script), either steered by a bot that reads the bike's state each frame
// and presses keys, or replaying a stored ride. What happened (finish, coins, fails, time,
// flips) comes from the rider's body trigger when the scene has one, else from a probe that
// watches the rider against the level's coins, finish and ground.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameSetUp.hpp"
#include "platform/app/CommandLine.hpp"
#include "platform/app/WorldPress.hpp"
#include "platform/audio/AudioLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "track/BodyTrigger.hpp"
#include "track/timer.hpp"

#ifndef SL_SOURCE_ASSETS
#define SL_SOURCE_ASSETS "assets"
#endif

namespace ridebot {

inline std::filesystem::path sourceAssets() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

/// How the bot rides one stretch of track (from x on, until the next zone).
struct Zone {
  float from = -1e9f;
  float speed = 18;  // m/s it holds on the ground there
  int flips = 0;     // back flips to turn on a jump that starts in this zone
};

/// The height of the solid track under x, read from the colliders' own fields once at the
/// start (mesh profiles and level boxes), never by asking physics: a query would make or
/// update bodies at other moments than the game does, and the replay would part from the ride.
class Terrain {
 public:
  void read(const sl::Scene& s) {
    lines_.clear();
    visit(s, [&](sl::Object& o) {
      if (!o.activeInHierarchy() || o.layer() == sl::phys::layers::kMotorcycle || o.layer() == sl::phys::layers::kRagdoll)
        return;
      const glm::mat4& m = o.worldMatrix();
      // Only what stands in the track's plane (z = 0): scenery far behind has colliders too.
      const float z = o.position().z;
      if (auto* c = o.get<sl::MeshCollider>();
          c && c->enabled() && !c->isTrigger && c->triangles.empty() && std::abs(z) < c->depth / 2) {
        std::vector<glm::vec2> line;
        for (auto& p : c->profile) {
          glm::vec4 w = m * glm::vec4(p.x, p.y, 0, 1);
          line.push_back({w.x, w.y});
        }
        lines_.push_back(std::move(line));
      }
      if (auto* b = o.get<sl::BoxCollider>(); b && b->enabled() && !b->isTrigger && o.up().y > 0.995f) {
        glm::vec3 c = glm::vec3(m * glm::vec4(b->center, 1));
        glm::vec3 half = b->size * o.localScale() * 0.5f;
        if (std::abs(c.z) > half.z) return;
        lines_.push_back({{c.x - half.x, c.y + half.y}, {c.x + half.x, c.y + half.y}});
      }
    });
  }
  float at(float x) const {
    float best = NAN;
    for (auto& l : lines_) {
      if (l.size() < 2 || x < l.front().x || x > l.back().x) continue;
      for (size_t i = 1; i < l.size(); ++i) {
        if (x > l[i].x) continue;
        float dx = l[i].x - l[i - 1].x;
        float y = dx <= 1e-6f ? std::max(l[i].y, l[i - 1].y) : l[i - 1].y + (l[i].y - l[i - 1].y) * (x - l[i - 1].x) / dx;
        if (!(best >= y)) best = y;
        break;
      }
    }
    return best;
  }

 private:
  template <class F> static void visit(const sl::Scene& s, F&& f) {
    std::vector<sl::Object*> stack(s.roots().begin(), s.roots().end());
    while (!stack.empty()) {
      sl::Object* o = stack.back();
      stack.pop_back();
      f(*o);
      for (auto* c : o->children()) stack.push_back(c);
    }
  }
  std::vector<std::vector<glm::vec2>> lines_;
};

struct Result {
  bool finished = false;
  int coins = 0;  // coins picked up (not the 50s)
  int fails = 0;
  int flips = 0;
  double time = 0;  // game seconds from the start to the finish
  float tmer = 0;   // the level timer at the finish (it starts at 1.0)
  float x = 0;      // the bike body's x at the end
  bool probe = true;  // from the probe (no body trigger in the scene)
  std::string why;    // how the ride ended
};

class Session {
 public:
  /// `beforeLoad` runs after the game's set-up, just before the scene loads (a saved checkpoint).
  Session(const std::string& scene, int level, const std::filesystem::path& assets = sourceAssets(),
          const std::function<void(sl::Engine&)>& beforeLoad = {})
      : engine_(config(assets)) {
    runstate::reset();
    sl::phys::layers::reset();
    sl::Options opt;
    opt.headless = true;
    opt.level = level;
    stuntline::setUpGame(engine_, opt);
    engine_.input().setWindowSize(opt.width, opt.height);
    audio_ = sl::installAudio(engine_, true);
    sl::installWorldPress(engine_);
    if (beforeLoad) beforeLoad(engine_);
    ok_ = engine_.loadSceneNow(scene);
  }
  ~Session() { runstate::reset(); }
  bool ok() const { return ok_; }
  const std::string& error() const { return engine_.lastError(); }
  sl::Engine& engine() { return engine_; }

  /// One frame exactly as the game's loop runs it: due script events, then the frame.
  void frame(sl::InputScript& script) {
    script.apply(engine_.time().sceneTime(), engine_.input(), engine_.service<sl::PointerTarget>());
    engine_.frame(kDt);
    watch();
    static const bool trace = std::getenv("RIDEBOT_TRACE") != nullptr;
    if (trace && engine_.time().frameCount() % 300 == 0 && body())
      std::printf("t %.2f x %.4f y %.4f\n", time(), body()->object().position().x, body()->object().position().y);
  }
  double time() const { return engine_.time().sceneTime(); }

  static constexpr double kDt = 1.0 / 60.0;

  // What the probe and the bot read.
  BikeController* bike() const { return engine_.scene().findFirst<BikeController>(); }
  sl::Rigidbody* body() const { auto* b = bike(); return b ? sl::live(b->body) : nullptr; }
  float pitch() const { return sl::deltaAngle(0, body()->object().eulerAngles().z); }
  /// Ground height under x (the first solid thing a ray from high above meets), or NAN.
  float groundY(float x) {
    if (!terrainRead_) { terrain_.read(engine_.scene()); terrainRead_ = true; }
    return terrain_.at(x);
  }

  Result result() const { return res_; }
  bool over() const { return over_; }

 private:
  static sl::EngineConfig config(const std::filesystem::path& assets) {
    sl::EngineConfig c;
    c.assets = assets;
    c.headless = true;
    c.seed = sl::Options{}.seed;
    return c;
  }

  void watch() {
    if (over_) return;
    auto* rb = body();
    if (!rb) return;
    sl::Scene& s = engine_.scene();
    float before = res_.x;  // a fail reloads the scene at once: where it happened is last frame's x
    res_.x = rb->object().position().x;
    res_.flips = BikeController::flipcount;
    if (s.findFirst<BodyTrigger>()) {
      res_.probe = false;
      res_.coins = BodyTrigger::Coinss / 50;
      res_.fails = BodyTrigger::mainfail;
      if (BodyTrigger::finish && !res_.finished) {
        res_.finished = true;
        res_.time = time();
        res_.tmer = timer::tmer;
      }
    } else {
      probe(s);
    }
    if (res_.finished && time() - res_.time > 1.0) { over_ = true; res_.why = "finished"; }
    if (res_.fails > 0) {
      over_ = true;
      char why[96];
      std::snprintf(why, sizeof why, "failed near x = %.0f at %.2f s", before, time());
      res_.why = why;
    }
  }

  void probe(sl::Scene& s) {
    sl::Object* root = &bike()->object();
    sl::Object* head = root->find("Rider/head");
    sl::Object* torso = root->find("Rider/torso");
    if (!torso) return;
    glm::vec3 t = torso->position();
    for (auto* c : s.findWithTag("Coin"))
      if (glm::distance(c->position(), t) < 1.1f) { s.destroy(*c); ++res_.coins; }
    if (auto* f = s.find("finishpoint"); f && !res_.finished && t.x >= f->position().x) {
      res_.finished = true;
      res_.time = time();
    }
    if (res_.finished) return;
    for (auto* part : {head, torso}) {
      if (!part) continue;
      glm::vec3 p = part->position();
      float g = groundY(p.x);
      if (std::isfinite(g) && p.y - g < 0.32f && p.y > g - 1.5f) { ++res_.fails; return; }
    }
    if (auto* k = s.find("Abyss"); k && t.y < k->position().y + 3) ++res_.fails;
  }

  mutable sl::Engine engine_;
  std::shared_ptr<sl::AudioLibrary> audio_;
  Terrain terrain_;
  bool terrainRead_ = false;
  bool ok_ = false;
  bool over_ = false;
  Result res_;
};

/// Replays a stored ride for up to `seconds` of game time.
inline Result replay(const std::string& scene, int level, const std::string& scriptText, double seconds = 200,
                     const std::filesystem::path& assets = sourceAssets()) {
  Session s(scene, level, assets);
  Result r;
  if (!s.ok()) { r.why = s.error(); return r; }
  sl::InputScript script;
  std::string err;
  if (!script.parse(scriptText, "ride", err)) { r.why = err; return r; }
  while (s.time() < seconds && !s.over()) s.frame(script);
  r = s.result();
  if (r.why.empty()) r.why = "out of time at x = " + std::to_string(int(r.x));
  return r;
}

/// The bot: holds the zone's speed, leans to match the ground's slope (or the slope where it
/// will land), turns the zone's back flips in the air. Writes its keys as an input script.
class Bot {
 public:
  explicit Bot(std::vector<Zone> zones, float speedScale = 1) : zones_(std::move(zones)), scale_(speedScale) {}

  Result ride(const std::string& scene, int level, double seconds = 200,
              const std::filesystem::path& assets = sourceAssets()) {
    Session s(scene, level, assets);
    Result r;
    if (!s.ok()) { r.why = s.error(); return r; }
    sl::InputScript none;
    while (s.time() < seconds && !s.over()) {
      if (s.engine().time().frameCount() > 0) decide(s);
      s.frame(none);
    }
    r = s.result();
    if (r.why.empty()) r.why = "out of time at x = " + std::to_string(int(r.x));
    return r;
  }
  const std::string& script() const { return text_; }

 private:
  const Zone& zoneAt(float x) const {
    const Zone* z = &zones_.front();
    for (auto& q : zones_)
      if (x >= q.from) z = &q;
    return *z;
  }
  static float slopeDeg(Session& s, float x, float span) {
    float a = s.groundY(x - span), b = s.groundY(x + span);
    if (!std::isfinite(a) || !std::isfinite(b)) return 0;
    return float(std::atan2(b - a, 2 * span) * 180 / M_PI);
  }
  // Presses or lets go of a key before this frame, as the script's event will on replay.
  void set(Session& s, sl::Key key, const char* name, bool& state, bool want) {
    if (state == want) return;
    state = want;
    if (want) s.engine().input().keyDown(key);
    else s.engine().input().keyUp(key);
    char line[64];
    std::snprintf(line, sizeof line, "%.4f key-%s %s\n", std::max(0.0, s.time() - 0.004), want ? "down" : "up", name);
    text_ += line;
  }

  void decide(Session& s) {
    auto* rb = s.body();
    auto* b = s.bike();
    if (!rb || !b) return;
    const float x = rb->object().position().x, vx = rb->velocity().x;
    const float pitch = s.pitch();
    const float spin = float(rb->angularVelocity().z * 180 / M_PI);  // deg/s, nose up
    const bool air = b->inAir;
    const Zone& z = zoneAt(x);
    if (air && !airborne_) {
      airborne_ = true;
      turned_ = 0;
      flipsWanted_ = z.flips;
    }
    if (!air && airborne_ && turned_ > -1e9) airborne_ = false;
    if (air) turned_ += spin * Session::kDt;

    float target = z.speed * scale_;
    set(s, sl::Key::Up, "up", up_, !air && vx < target);
    set(s, sl::Key::Down, "down", down_, !air && vx > target + 3);

    float want;  // the pitch to aim for
    if (!air) want = slopeDeg(s, x, 1.2f);
    else want = slopeDeg(s, x + std::max(2.f, vx * 0.45f), 1.5f);
    bool back = false, fwd = false;
    if (air && flipsWanted_ > 0 && turned_ < 360.0 * flipsWanted_ - 70) {
      back = true;  // keep turning the flip
    } else {
      float err = sl::deltaAngle(want, pitch) + spin * 0.22f;
      float band = air ? 6.f : 5.f;
      back = err < -band;
      fwd = err > band;
    }
    set(s, sl::Key::Left, "left", left_, back);
    set(s, sl::Key::Right, "right", right_, fwd);
  }

  std::vector<Zone> zones_;
  float scale_ = 1;
  std::string text_;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  // The flip in progress.
  bool airborne_ = false;
  double turned_ = 0;  // degrees turned nose-up since take-off
  int flipsWanted_ = 0;
  float takeoffX_ = 0;
};

}  // namespace ridebot
