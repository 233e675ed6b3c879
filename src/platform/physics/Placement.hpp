#pragma once
// Where scene objects and their collider shapes stand, as physics poses (engine-internal).
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sl::physics {

/// The object's world position and rotation (its scale stays with the shapes).
inline phys::Pose placementOf(const Object& o) { return {o.position(), glm::normalize(o.rotation())}; }

/// Length of each local axis in the world: the scale shapes take on.
inline glm::vec3 lossyScale(const Object& o) {
  const glm::mat4& m = o.worldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

/// A world pose seen from `frame`.
inline phys::Pose relativeTo(const phys::Pose& frame, const phys::Pose& p) {
  const glm::quat inv = glm::conjugate(frame.rotation);
  return {inv * (p.position - frame.position), glm::normalize(inv * p.rotation)};
}

/// Equal within float noise (a micrometre, a few microradians).
inline bool samePose(const phys::Pose& a, const phys::Pose& b) {
  const glm::vec3 d = a.position - b.position;
  const float turn = std::min(glm::length(a.rotation - b.rotation), glm::length(a.rotation + b.rotation));
  return glm::dot(d, d) < 1e-12f && turn < 1e-6f;
}

/// The collider's shape pose: relative to its owner body's frame, or in the world if static.
inline phys::Pose shapePose(const Collider& c, const Rigidbody* owner) {
  const Object& o = c.object();
  const phys::Pose world{glm::vec3(o.worldMatrix() * glm::vec4(c.center, 1.0f)), glm::normalize(o.rotation())};
  return owner ? relativeTo(placementOf(owner->object()), world) : world;
}

}  // namespace sl::physics
