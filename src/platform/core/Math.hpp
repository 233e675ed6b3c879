#pragma once
// Rotation helpers shared by the whole engine. Angles in the API are degrees.
// Euler angles compose as yaw (y) of pitch (x) of roll (z): q = qy * qx * qz,
// and read back in [0, 360) so that y is the heading and, for a body turning
// only about z, z is its angle.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

/// Orientation from euler angles in degrees (x pitch, y yaw, z roll), yaw of pitch of roll.
glm::quat quatFromEuler(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), inverse of quatFromEuler.
glm::vec3 eulerFromQuat(const glm::quat& q);
/// Rotation by `degrees` about `axis` (need not be unit length).
glm::quat angleAxis(float degrees, const glm::vec3& axis);
/// Orientation whose +z looks along `forward`, with +y as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
/// Wraps an angle into [0, 360).
float wrap360(float degrees);
/// Signed shortest difference from a to b, in (-180, 180].
float deltaAngle(float a, float b);
/// Interpolates angles the shorter way round; t is clamped to 0..1.
float lerpAngle(float a, float b, float t);
/// Linear interpolation with t clamped to 0..1.
float lerpClamped(float a, float b, float t);
glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t);
float clamp01(float t);

}  // namespace sl
