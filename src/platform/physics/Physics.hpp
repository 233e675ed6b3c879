#pragma once
// Scene-level physics queries and collision filters for behaviours.
//
//   if (auto hit = sl::physics::raycast(scene(), wheel.position(), {0, -1, 0}, 1.0f))
//     grounded = hit->object->compareTag("Ground");
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Layers.hpp"
#include "platform/physics/Layers.hpp"

namespace sl {

class Collider;
class Object;
class Scene;

/// The first collider a ray met.
struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's object
  glm::vec3 point{0};
  glm::vec3 normal{0};       // unit, facing back toward the ray's origin side
  float distance = 0;        // from the origin, m
};

namespace physics {

/// Every layer but "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = phys::layers::kDefaultRaycastMask;

/// Bit mask of one layer index (sl::layers), for layer masks.
constexpr uint32_t layerBit(int layer) { return phys::layers::bit(layer); }

/// First collider along the ray (direction need not be unit) within maxDistance metres, on the
/// layers of layerMask. A collider the ray starts inside is not reported.
std::optional<RaycastHit> raycast(Scene& scene, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
/// Makes two colliders of one scene ignore (or touch again) each other, from the next step;
/// it holds while both components exist, also across disabling and enabling.
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
/// Makes two layers ignore (or touch again) each other in every scene; it outlives scenes.
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
/// True if the two layers ignore each other.
bool getIgnoreLayerCollision(int layerA, int layerB);

}  // namespace physics
}  // namespace sl
