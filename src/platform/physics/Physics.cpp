// Scene-level ray casts and collision filters.
#include "platform/physics/Physics.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsSystem.hpp"

namespace sl::physics {

// Free functions over one scene's PhysicsSystem and the layer table shared by every scene. A ray
// cast first makes pending components, then queries the world and turns the handle it hit back
// into a component; the ignore calls pass their arguments on.
std::optional<RaycastHit> raycast(Scene& scene, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  uint32_t layerMask, bool hitTriggers) {
  PhysicsSystem& s = scene.system<PhysicsSystem>();
  s.sync();
  const auto hit = s.world().raycast(origin, direction, maxDistance, layerMask,
                                     hitTriggers ? phys::QueryTriggers::Hit : phys::QueryTriggers::Ignore);
  if (!hit) return std::nullopt;
  Collider* c = s.colliderOf(hit->collider);
  // The world reports handles, so a hit whose handle maps to no current component counts as a
  // miss.
  if (!c) return std::nullopt;
  return RaycastHit{c, &c->object(), hit->point, hit->normal, hit->distance};
}

void ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // Each scene has its own world, so a pair across two scenes has no system to hold it.
  if (&a.scene() != &b.scene()) {
    log::warn("physics: ignoreCollision between colliders of two scenes (", a.object().path(), ", ",
              b.object().path(), ")");
    return;
  }
  a.scene().system<PhysicsSystem>().setIgnored(a, b, ignore);
}

void ignoreLayerCollision(int layerA, int layerB, bool ignore) { phys::layers::ignoreCollision(layerA, layerB, ignore); }

bool getIgnoreLayerCollision(int layerA, int layerB) { return phys::layers::collisionIgnored(layerA, layerB); }

}  // namespace sl::physics
