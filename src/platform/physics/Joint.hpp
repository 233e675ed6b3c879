#pragma once
// How joints are made. Anchors and axes are given in world space at creation: the joint
// takes the bodies' placement at that moment as its rest state.
#include <array>
#include <cstdint>

#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

/// A hinge between a and b (either may be null for the world, not both).
struct HingeDesc {
  BodyId a, b;
  glm::vec3 anchor{0.0f};            // world, m
  glm::vec3 axis{0.0f, 0.0f, 1.0f};  // world, any length
  bool useLimits = false;
  float minAngle = -90.0f;        // degrees, b relative to a about the axis
  float maxAngle = 90.0f;         // degrees
  bool useSpring = false;         // pulls the hinge angle toward targetAngle
  float stiffness = 0.0f;         // N·m/rad
  float damping = 0.0f;           // N·m·s/rad
  float targetAngle = 0.0f;       // degrees
  bool collideConnected = false;  // let a and b collide with each other
  void* user = nullptr;
  uint64_t userId = 0;
};

/// How one degree of freedom of a configurable joint may move.
enum class Motion : uint8_t { Locked, Limited, Free };

/// A configurable 6-dof joint. Its anchor frame sits on a (or the world when a is null) and
/// the connected body b (required) is held, limited or sprung relative to that frame.
struct SixDofDesc {
  BodyId a, b;
  glm::vec3 anchor{0.0f};                   // world, m
  glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};  // world orientation of the anchor axes
  std::array<Motion, 3> linear{Motion::Locked, Motion::Locked, Motion::Locked};
  std::array<Motion, 3> angular{Motion::Locked, Motion::Locked, Motion::Locked};
  glm::vec3 linearLower{0.0f}, linearUpper{0.0f};    // m, for Limited axes
  glm::vec3 angularLower{0.0f}, angularUpper{0.0f};  // degrees; y must stay within ±90
  glm::vec3 linearStiffness{0.0f};                   // N/m per axis; 0 = no spring
  glm::vec3 linearDamping{0.0f};                     // N·s/m
  glm::vec3 angularStiffness{0.0f};                  // N·m/rad per axis
  glm::vec3 angularDamping{0.0f};                    // N·m·s/rad
  glm::vec3 targetPosition{0.0f};                    // of b's anchor in the anchor frame, m
  glm::vec3 targetAngles{0.0f};                      // of b relative to the frame, degrees, x-y-z
  bool collideConnected = false;
  void* user = nullptr;
  uint64_t userId = 0;
};

}  // namespace sl::phys
