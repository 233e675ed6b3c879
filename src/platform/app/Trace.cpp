/*
 * Prints one named object's motion on a 0.1 s grid of scene time, restarting the grid when the
 * engine's scene changes.
 */
#include "platform/app/Trace.hpp"

#include <cstdio>

#include "platform/core/Engine.hpp"

namespace sl {

void Tracer::sample(Engine& engine) {
  if (name_.empty()) return;
  if (scene_ != &engine.scene()) { scene_ = &engine.scene(); next_ = 0; }
  double t = engine.time().sceneTime();
  if (t + 1e-9 < next_) return;
  // Missed ticks are skipped: at t = 0.37 with next_ at 0.1, one line is printed and next_ becomes
  // 0.4.
  next_ += 0.1;
  while (next_ <= t) next_ += 0.1;
  Object* o = engine.scene().find(name_);
  if (!o) return;
  glm::vec3 p = o->position();
  glm::vec3 v = velocityOf ? velocityOf(*o) : glm::vec3(0);
  std::printf("trace %.2f %.4f %.4f %.4f %.4f %.4f %.4f %.2f\n", t, p.x, p.y, p.z, v.x, v.y, v.z, o->eulerAngles().z);
  std::fflush(stdout);
}

}  // namespace sl
