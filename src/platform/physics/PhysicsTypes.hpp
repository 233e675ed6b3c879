#pragma once
// Small value types shared by the physics world: handles, poses, events, hits, debug lines.
// Units everywhere: metres, kilograms, seconds; angular rates in rad/s; angles in degrees.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sl::phys {

/// A generational handle: a default-constructed one is null; a handle of a destroyed thing
/// never becomes valid again (its slot may be reused under a new generation).
template <class Tag>
struct Handle {
  uint32_t slot = 0;
  uint32_t gen = 0;
  /// True unless null (it may still be stale: ask the world with isValid()).
  explicit operator bool() const { return gen != 0; }
  bool operator==(const Handle&) const = default;
};

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

/// A rigid placement: position in metres, rotation as a unit quaternion.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Which world axes of motion a body may not use (Bullet's linear and angular factors).
enum class Freeze : uint8_t {
  None = 0,
  PositionX = 1 << 0,
  PositionY = 1 << 1,
  PositionZ = 1 << 2,
  RotationX = 1 << 3,
  RotationY = 1 << 4,
  RotationZ = 1 << 5,
  Position = PositionX | PositionY | PositionZ,
  Rotation = RotationX | RotationY | RotationZ,
  All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) { return Freeze(uint8_t(a) | uint8_t(b)); }
constexpr Freeze operator&(Freeze a, Freeze b) { return Freeze(uint8_t(a) & uint8_t(b)); }
constexpr Freeze operator~(Freeze a) { return Freeze(~uint8_t(a) & uint8_t(Freeze::All)); }
/// True if any flag of `which` is set in `mask`.
constexpr bool has(Freeze mask, Freeze which) { return (uint8_t(mask) & uint8_t(which)) != 0; }

enum class ContactKind : uint8_t {
  CollisionEnter,
  CollisionStay,  // only when the world reports stays (World::setReportStay)
  CollisionExit,
  TriggerEnter,
  TriggerStay,  // only when the world reports stays
  TriggerExit,
};

/// One collider of a contact pair, with the user data of the collider and of its body.
struct ContactSide {
  ColliderId collider;
  BodyId body;  // null for a static collider
  void* user = nullptr;
  uint64_t userId = 0;
  void* bodyUser = nullptr;
  uint64_t bodyUserId = 0;
};

/// A change of touching state of two colliders during the last step. `a` has the lower slot.
/// For exits the geometry is the last one seen while touching.
struct ContactEvent {
  ContactKind kind = ContactKind::CollisionEnter;
  ContactSide a, b;
  glm::vec3 point{0.0f};             // world point between the two surfaces, m
  glm::vec3 normal{0.0f};            // unit, pointing from b towards a
  glm::vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b at the point, m/s
  float impulse = 0.0f;              // largest normal impulse of a sub-step, N·s (0 for triggers)
};

/// The first collider a ray met.
struct RayHit {
  ColliderId collider;
  BodyId body;  // null for a static collider
  void* user = nullptr;
  uint64_t userId = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, on the surface hit, facing the ray's origin side
  float distance = 0.0f;   // from the origin, m
};

/// Whether a query sees trigger colliders.
enum class QueryTriggers : uint8_t { Hit, Ignore };

/// One coloured line of the physics debug overlay (colour components 0..1).
struct DebugLine {
  glm::vec3 from{0.0f}, to{0.0f};
  glm::vec3 color{1.0f};
};

/// What the debug overlay draws; combine with |.
enum DebugDraw : uint32_t {
  DebugWireframe = 1 << 0,
  DebugContacts = 1 << 1,
  DebugAabbs = 1 << 2,
  DebugJoints = 1 << 3,
};

}  // namespace sl::phys
