#pragma once
// How a rigid body starts out. Everything here can be changed later through the world.
#include <cstdint>

#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

/// Unity's default cap on spin; wheels raise it.
constexpr float kDefaultMaxAngularVelocity = 7.0f;  // rad/s

struct BodyDesc {
  Pose pose;                     // of the body frame (colliders and anchors are relative to it)
  float mass = 1.0f;             // kg; 0 makes a static body
  glm::vec3 centerOfMass{0.0f};  // in the body frame, m
  // Drag follows Unity: each game step of h seconds scales velocity by 1 / (1 + drag * h).
  float drag = 0.0f;          // 1/s
  float angularDrag = 0.05f;  // 1/s
  bool useGravity = true;
  bool kinematic = false;   // moved only from outside (setKinematicTarget / teleport)
  bool canSleep = true;     // false: never deactivated (the player's bike)
  bool continuous = false;  // swept collision against tunnelling at high speed
  float maxAngularVelocity = kDefaultMaxAngularVelocity;  // rad/s, holds after every sub-step
  Freeze freeze = Freeze::None;
  glm::vec3 linearVelocity{0.0f};   // m/s
  glm::vec3 angularVelocity{0.0f};  // rad/s, world axes
  void* user = nullptr;             // handed back in contacts and hits
  uint64_t userId = 0;
};

}  // namespace sl::phys
