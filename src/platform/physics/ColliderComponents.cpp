// Collider components: their shapes from scene fields and object scale, and how they join
// the scene's physics.
#include <algorithm>
#include <cmath>

#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Placement.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sl {
namespace {

// Anything but "x" or "y" gives Z, so bad text is not noticed here; checkDirection rejects it in
// the field checks.
phys::Axis axisOf(const std::string& direction) {
  if (direction == "x") return phys::Axis::X;
  if (direction == "y") return phys::Axis::Y;
  return phys::Axis::Z;
}

void checkDirection(const std::string& direction) {
  if (direction != "x" && direction != "y" && direction != "z")
    throw SceneError("direction: expected \"x\", \"y\" or \"z\", got \"" + direction + "\"");
}

// A round shape's radius follows the larger scale across its axis, its length the scale along it.
void roundScale(phys::Axis axis, const glm::vec3& s, float& across, float& along) {
  // The sign is dropped, so mirroring cannot give a negative size. For axis Y and scale (2, 3,
  // -4), across is 4 and along is 3.
  const glm::vec3 a = glm::abs(s);
  switch (axis) {
    case phys::Axis::X: across = std::max(a.y, a.z); along = a.x; break;
    case phys::Axis::Y: across = std::max(a.x, a.z); along = a.y; break;
    case phys::Axis::Z: across = std::max(a.x, a.y); along = a.z; break;
  }
}

}  // namespace

// --- Collider ----------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // Searches this object first and then its ancestors, so the nearest enabled Rigidbody wins. A
  // disabled one is passed over and the search goes on upwards.
  for (const Object* o = &object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
  // With no owner the collider counts as static geometry.
  return nullptr;
}

void Collider::onEnable() {
  // A shape that failed before gets a new chance each time the component is enabled.
  failed_ = false;
  scene().system<PhysicsSystem>().join(*this);
}

void Collider::onDisable() {
  if (system_) system_->leave(*this);
}

void Collider::onDestroy() {
  if (system_) system_->leave(*this);
  // Uses findSystem and tests the result, so destruction also works when the scene has no physics
  // system.
  if (auto* s = scene().findSystem<PhysicsSystem>()) s->forget(*this);
}

// Before the collider has joined there is nothing to move. Afterwards its pose relative to the
// owner, or in the world without one, is compared with the last one sent. Only the pose is passed
// on; the shape is not built again.
void Collider::onPlacementSet() {
  if (!system_ || !id_) return;
  const phys::Pose want = physics::shapePose(*this, owner_);
  // Moving a body's own object moves its colliders with it: nothing to redo then.
  if (physics::samePose(want, local_)) return;
  local_ = want;
  system_->world().setLocalPose(id_, want);
}

// False means there is no usable shape, and d should then not be used.
bool Collider::makeDesc(const Rigidbody* owner, phys::ColliderDesc& d) const {
  // Must come first: each shape() assigns a whole new description to d and would wipe out the
  // fields set below.
  if (!shape(d, physics::lossyScale(object()))) return false;
  d.local = physics::shapePose(*this, owner);
  d.friction = friction;
  d.bounciness = bounciness;
  d.trigger = isTrigger;
  d.layer = object().layer();
  // The description holds a non-const pointer, so the const of this method is cast away to hand
  // the component back in contacts and hits.
  d.user = const_cast<Collider*>(this);
  return true;
}

// Adds the fields shared by the collider types. The members belong to the base class, so each
// pointer is cast to T's own member type to match TypeBuilder<T>.
template <class T> void Collider::describeSurface(TypeBuilder<T>& t) {
  t.field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
      .field("friction", static_cast<float T::*>(&T::friction))
      .field("bounciness", static_cast<float T::*>(&T::bounciness))
      .field("center", static_cast<glm::vec3 T::*>(&T::center));
}

// --- shapes ------------------------------------------------------------------------------------

bool BoxCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  // Each side is scaled separately and made positive: size (1, 2, 1) with scale (-2, 1, 1) gives
  // (2, 2, 1).
  d = phys::ColliderDesc::boxSize(glm::abs(size * scale));
  return true;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeSurface(t);
  t.field("size", &BoxCollider::size);
}

bool SphereCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  const glm::vec3 a = glm::abs(scale);
  // A sphere cannot be stretched, so the largest scale counts: radius 0.5 with scale (1, 3, 2)
  // becomes 1.5.
  d = phys::ColliderDesc::sphere(radius * std::max({a.x, a.y, a.z}));
  return true;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeSurface(t);
  t.field("radius", &SphereCollider::radius);
}

// Radius and height scale separately. Along y, with radius 0.5, height 2 and scale (2, 3, 1), the
// capsule has radius 1 and height 6, caps included.
bool CapsuleCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  const phys::Axis axis = axisOf(direction);
  float across = 1, along = 1;
  roundScale(axis, scale, across, along);
  d = phys::ColliderDesc::capsule(radius * across, height * along, axis);
  return true;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeSurface(t);
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction)
      .check([](const CapsuleCollider& c) { checkDirection(c.direction); });
}

bool CylinderCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  const phys::Axis axis = axisOf(direction);
  float across = 1, along = 1;
  roundScale(axis, scale, across, along);
  d = phys::ColliderDesc::cylinder(radius * across, height * along, axis);
  return true;
}

void CylinderCollider::describe(TypeBuilder<CylinderCollider>& t) {
  describeSurface(t);
  t.field("radius", &CylinderCollider::radius)
      .field("height", &CylinderCollider::height)
      .field("direction", &CylinderCollider::direction)
      .check([](const CylinderCollider& c) { checkDirection(c.direction); });
}

// The sign of the scale is kept here: a mirrored set of points still has a proper hull, and their
// order does not matter.
bool ConvexHullCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  std::vector<glm::vec3> scaled;
  scaled.reserve(points.size());
  for (const glm::vec3& p : points) scaled.push_back(p * scale);
  d = phys::ColliderDesc::convexHull(std::move(scaled));
  return true;
}

void ConvexHullCollider::describe(TypeBuilder<ConvexHullCollider>& t) {
  describeSurface(t);
  t.field("points", &ConvexHullCollider::points);
}

// Builds from the listed triangles if there are some, otherwise from the extruded profile. Returns
// false when neither gives a whole set of triangles.
bool MeshCollider::shape(phys::ColliderDesc& d, const glm::vec3& scale) const {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  const bool listed = !triangles.empty();
  if (listed) {
    vertices = triangles;
    // Listed points are used in order, three per triangle, so each point is its own vertex and
    // none are shared.
    for (uint32_t i = 0; i < uint32_t(vertices.size()); ++i) indices.push_back(i);
    if (indices.size() % 3 != 0) return false;
  } else {
    physics::extrudeProfile(profile, bottom, depth, vertices, indices);
  }
  // Reached with no indices when the profile has fewer than two points.
  if (indices.empty()) return false;
  // Mirroring would turn the solid inside out; only the size of the scale counts.
  for (glm::vec3& v : vertices) v *= glm::abs(scale);
  d = phys::ColliderDesc::mesh(std::move(vertices), std::move(indices));
  d.closed = !listed;  // a listed surface may be open or wound either way
  return true;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeSurface(t);
  t.field("profile", &MeshCollider::profile)
      .field("bottom", &MeshCollider::bottom)
      .field("depth", &MeshCollider::depth)
      .field("triangles", &MeshCollider::triangles)
      .check([](const MeshCollider& m) {
        // Listed triangles take precedence over the profile, so its fields are not checked when
        // they are present.
        if (!m.triangles.empty()) {
          if (m.triangles.size() % 3 != 0) throw SceneError("triangles: needs three points per triangle");
          return;
        }
        if (m.profile.size() < 2) throw SceneError("profile: needs at least two [x, y] points");
        // Equal x values are allowed and make a vertical step in the profile.
        for (size_t i = 1; i < m.profile.size(); ++i)
          if (m.profile[i].x < m.profile[i - 1].x)
            throw SceneError("profile: x must not decrease (point " + std::to_string(i) + ")");
        // The negated comparison also rejects NaN, as does the one for depth.
        for (const glm::vec2& p : m.profile)
          if (!(p.y >= m.bottom)) throw SceneError("bottom: must not lie above a profile point");
        if (!(m.depth > 0)) throw SceneError("depth: must be positive");
      });
}

SL_REGISTER(BoxCollider);
SL_REGISTER(SphereCollider);
SL_REGISTER(CapsuleCollider);
SL_REGISTER(CylinderCollider);
SL_REGISTER(ConvexHullCollider);
SL_REGISTER(MeshCollider);

// --- the extruded profile ----------------------------------------------------------------------

namespace physics {

// Makes a closed slab between the profile line and a flat bottom, centred on z = 0. Each segment
// gives eight triangles and the two ends four more, so three points give 12 vertices and 20
// triangles. Old contents of both outputs are cleared, and they stay empty for fewer than two
// points.
void extrudeProfile(const std::vector<glm::vec2>& profile, float bottom, float depth,
                    std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  const size_t n = profile.size();
  if (n < 2) return;
  const float zf = depth * 0.5f, zb = -depth * 0.5f;
  // Four vertices per profile point: top front, top back, bottom front, bottom back.
  for (const glm::vec2& p : profile) {
    vertices.push_back({p.x, p.y, zf});
    vertices.push_back({p.x, p.y, zb});
    vertices.push_back({p.x, bottom, zf});
    vertices.push_back({p.x, bottom, zb});
  }
  // These four must match the order of the pushes above: the top back vertex of point 2 has index
  // 9.
  auto tf = [](size_t i) { return uint32_t(4 * i); };
  auto tb = [](size_t i) { return uint32_t(4 * i + 1); };
  auto bf = [](size_t i) { return uint32_t(4 * i + 2); };
  auto bb = [](size_t i) { return uint32_t(4 * i + 3); };
  auto tri = [&](uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); };
  // Counter-clockwise seen from outside, so rays from inside the slab pass out of it.
  for (size_t i = 0; i + 1 < n; ++i) {
    const size_t j = i + 1;
    // The order of corners sets the facing: from tf(i) along +x, then towards -z, the normal
    // points up.
    tri(tf(i), tf(j), tb(j));  // top
    tri(tf(i), tb(j), tb(i));
    tri(bf(i), bb(i), bb(j));  // bottom
    tri(bf(i), bb(j), bf(j));
    tri(bf(i), bf(j), tf(j));  // front (+z)
    tri(bf(i), tf(j), tf(i));
    tri(bb(i), tb(j), bb(j));  // back (-z)
    tri(bb(i), tb(i), tb(j));
  }
  const size_t e = n - 1;
  // Only the outer ends are capped. Neighbouring segments share their edge vertices, so there are
  // no walls inside the slab.
  tri(bb(0), bf(0), tf(0));  // left end (-x)
  tri(bb(0), tf(0), tb(0));
  tri(bb(e), tf(e), bf(e));  // right end (+x)
  tri(bb(e), tb(e), tf(e));
}

}  // namespace physics
}  // namespace sl
