#include "platform/app/WebProbe.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiPart.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {
sl::Engine* gEngine = nullptr;
std::string gAnswer;  // the last answer, alive until the next question
}  // namespace

namespace sl {
void installWebProbe(Engine& engine) { gEngine = &engine; }
}  // namespace sl

extern "C" {

/// {"x": X, "y": Y} in page pixels: the middle of the enabled control on an object named `name`
/// in the latest layout, or "null". Found by sampling the canvas every 6 reference px, so it
/// answers what a finger there would press, overlaps included.
EMSCRIPTEN_KEEPALIVE const char* stuntline_button(const char* name) {
  gAnswer = "null";
  if (!gEngine || !name) return gAnswer.c_str();
  auto* ui = gEngine->scene().findSystem<sl::UiSystem>();
  if (!ui) return gAnswer.c_str();
  const sl::gfx::UiCanvas& canvas = ui->canvas();
  glm::vec2 sum{0};
  int hits = 0;
  for (float y = 3; y < canvas.size.y; y += 6)
    for (float x = 3; x < canvas.size.x; x += 6)
      if (sl::UiControl* c = ui->controlAt({x, y}); c && c->object().name() == name) {
        sum += glm::vec2(x, y);
        ++hits;
      }
  if (hits == 0) return gAnswer.c_str();
  const glm::vec2 page = sum / float(hits) * canvas.scale;
  gAnswer = nlohmann::json{{"x", page.x}, {"y", page.y}}.dump();
  return gAnswer.c_str();
}

/// {"x": X, "y": Y, "z": Z, "pitch": P, "active": A}: the world position of the object at `path`
/// (e.g. "Bike1/body") and how far its +x axis points up, in degrees; "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* stuntline_position(const char* path) {
  gAnswer = "null";
  sl::Object* o = gEngine && path ? gEngine->scene().findPath(path) : nullptr;
  if (!o) return gAnswer.c_str();
  const glm::vec3 p = o->position();
  const glm::vec3 ahead = o->right();
  const float pitch = glm::degrees(std::atan2(ahead.y, std::hypot(ahead.x, ahead.z)));
  gAnswer = nlohmann::json{{"x", p.x}, {"y", p.y}, {"z", p.z}, {"pitch", pitch}, {"active", o->activeInHierarchy()}}
                .dump();
  return gAnswer.c_str();
}

/// Seconds of game time since the running scene loaded (what input scripts count in).
EMSCRIPTEN_KEEPALIVE double stuntline_scene_time() { return gEngine ? gEngine->time().sceneTime() : 0.0; }

/// The touches the game holds this frame: [{"id", "x", "y", "phase"}], at the 1280x720 reference.
EMSCRIPTEN_KEEPALIVE const char* stuntline_touches() {
  nlohmann::json j = nlohmann::json::array();
  if (gEngine)
    for (const sl::Touch& t : gEngine->input().touches())
      j.push_back({{"id", t.id}, {"x", t.position.x}, {"y", t.position.y}, {"phase", int(t.phase)}});
  gAnswer = j.dump();
  return gAnswer.c_str();
}

/// The tilt the bike reads: the device's acceleration along its x axis, in g.
EMSCRIPTEN_KEEPALIVE double stuntline_tilt() { return gEngine ? gEngine->input().acceleration().x : 0.0; }

/// The running scene's name.
EMSCRIPTEN_KEEPALIVE const char* stuntline_scene() {
  gAnswer = gEngine ? gEngine->scene().name() : "";
  return gAnswer.c_str();
}

/// Every saved key and value, as a JSON object.
EMSCRIPTEN_KEEPALIVE const char* stuntline_saved() {
  nlohmann::json j = nlohmann::json::object();
  if (gEngine)
    for (const sl::StoreEntry& e : gEngine->store().entries()) {
      if (e.type == sl::ValueType::Int) j[e.key] = e.intValue;
      else j[e.key] = e.floatValue;
    }
  gAnswer = j.dump();
  return gAnswer.c_str();
}
}

#else

namespace sl {
void installWebProbe(Engine&) {}
}  // namespace sl

#endif
