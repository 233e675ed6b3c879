/*
 * Small inline copies of vectors, quaternions and whole poses between the two libraries, with no
 * change of axes or units.
 */
#pragma once
// glm <-> Bullet conversions (engine-internal: only the physics sources include Bullet).
#include <LinearMath/btTransform.h>

#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
// Bullet's constructor takes w last and glm's takes it first; mixing them up would give another
// rotation.
inline btQuaternion toBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline Pose toPose(const btTransform& t) { return Pose{toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

}  // namespace sl::phys
