/*
 * Converts between quaternions, Euler angles in degrees and direction vectors, and interpolates
 * angles and vectors. Both Euler conversions rely on the same order, yaw times pitch times roll,
 * so a change to one must be matched in the other. Angle differences go through wrap360, so the
 * inputs may be several turns apart.
 */
#include "platform/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace sl {

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat quatFromEuler(const glm::vec3& d) {
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

float wrap360(float a) {
  float r = std::fmod(a, 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative remainder such as -0.000001 plus 360 rounds to exactly 360 in float, which
  // would fall outside the range.
  if (r >= 360.f) r -= 360.f;
  return r;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
  // R = Ry(yaw) * Rx(pitch) * Rz(roll). With column-major m[col][row]:
  // R[1][2] (row 1, col 2) = -sin(pitch); R[0][2] = sin(yaw)cos(pitch); R[2][2] = cos(yaw)cos(pitch);
  // R[1][0] = cos(pitch)sin(roll); R[1][1] = cos(pitch)cos(roll).
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  auto R = [&](int row, int col) { return m[col][row]; };
  float sp = -R(1, 2);
  // Rounding can push the sine just past 1, where asin gives NaN.
  sp = std::clamp(sp, -1.f, 1.f);
  float pitch, yaw, roll;
  if (std::fabs(sp) > 0.99999f) {
    // Gimbal lock: fold roll into yaw.
    pitch = std::asin(sp);
    roll = 0;
    // With roll at zero these two entries are -sin(yaw) and cos(yaw).
    yaw = std::atan2(-R(2, 0), R(0, 0));
  } else {
    pitch = std::asin(sp);
    yaw = std::atan2(R(0, 2), R(2, 2));
    roll = std::atan2(R(1, 0), R(1, 1));
  }
  return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  // Up is parallel to forward here, so z stands in, and x if forward lies along z too.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float deltaAngle(float a, float b) {
  float d = wrap360(b - a);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (d > 180.f) d -= 360.f;
  return d;
}

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }

glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace sl
