// Ray casts and the debug overlay.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

// World placement of a collider's shape.
btTransform colliderTransform(const World::Impl& w, const ColliderRec& c) {
  // A collider with its own Bullet object already has a world transform there; the rest are parts
  // of a body's shape and must be placed through the body.
  if (c.object) return c.object->getWorldTransform();
  const BodyRec& b = w.bodies.at(c.body.slot);
  // The rigid body's transform sits at the centre of mass, so comOffset is undone before the local
  // placement applies. With an unrotated body at (0,2,0) and an offset of (0,0.5,0), Bullet holds
  // (0,2.5,0); the inverse returns to (0,2,0), and a local (1,0,0) ends at (1,2,0).
  return b.rb->getWorldTransform() * b.comOffset().inverse() * toBt(c.local);
}

// True if the world point lies inside a convex collider. Rays ignore the collider they start
// in, like common engines do: a ground probe from a wheel's centre must see the ground.
bool containsPoint(const World::Impl& w, const ColliderRec& c, const btVector3& worldPoint) {
  const btTransform t = colliderTransform(w, c);
  // In the shape's own frame the tests below need no rotation. Comparisons are strict, so a point
  // exactly on the surface counts as outside and a ray starting there can still hit.
  const btVector3 p = t.invXform(worldPoint);
  switch (c.type) {
    case ShapeType::Box: {
      const btVector3 h = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
      return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
    }
    case ShapeType::Sphere: {
      const btScalar r = static_cast<const btSphereShape&>(*c.shape).getRadius();
      return p.length2() < r * r;
    }
    case ShapeType::Capsule: {
      auto& s = static_cast<const btCapsuleShape&>(*c.shape);
      btVector3 q = p;
      const int up = s.getUpAxis();
      // Subtracting the nearest point of the core segment leaves the offset from it. With half
      // height 1 and radius 0.5, a point 1.3 up the axis leaves 0.3, and 0.09 < 0.25 puts it
      // inside the cap.
      q[up] -= std::clamp(p[up], -s.getHalfHeight(), s.getHalfHeight());
      return q.length2() < s.getRadius() * s.getRadius();
    }
    case ShapeType::Cylinder: {
      auto& s = static_cast<const btCylinderShape&>(*c.shape);
      const int up = s.getUpAxis();
      btVector3 radial = p;
      radial[up] = 0;
      const btScalar r = s.getRadius();
      return std::abs(p[up]) < s.getHalfExtentsWithMargin()[up] && radial.length2() < r * r;
    }
    case ShapeType::ConvexHull: {
      // The hull of the points themselves (its margin is a centimetre of skin).
      btGjkEpaSolver2::sResults res;
      const auto& hull = static_cast<const btConvexShape&>(*c.shape);
      return btGjkEpaSolver2::SignedDistance(worldPoint, 0, &hull, t, res) < 0;
    }
    case ShapeType::TriangleMesh:
      return false;  // closed meshes are handled per triangle
  }
  return false;
}

// Keeps the nearest accepted hit in two stages: needsCollision drops whole objects before their
// shapes are tested, then addSingleResult judges the collider that was really hit. It refers to
// the world, so it must not outlive it.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  ClosestRay(const World::Impl& w, uint32_t mask, bool triggers, btVector3 origin, btVector3 direction)
      : world(w), layerMask(mask), hitTriggers(triggers), from(origin), dir(direction) {}

  bool accepts(uint32_t c) const {
    if (c == kNone) return false;
    const ColliderRec& rec = world.colliders.at(c);
    return (layerMask & layers::bit(rec.layer)) != 0 && (hitTriggers || !rec.trigger);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user pointer marks objects of this world; without the check, a foreign user index would
    // be read as one of our slots.
    if (o->getUserPointer() != &world) return false;
    if (o->getUserIndex2() == kObjectBody) {
      // One acceptable solid lets the whole body through, since its parts share a proxy. The
      // others are refused later, in addSingleResult.
      for (uint32_t s : world.bodies.at(uint32_t(o->getUserIndex())).solids)
        if (accepts(s)) return true;
      return false;
    }
    return accepts(uint32_t(o->getUserIndex()));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a body of several colliders Bullet reports the child index as the triangle index.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const uint32_t c = world.colliderOf(r.m_collisionObject, part);
    // Returning the old fraction refuses a hit without shortening the ray, so colliders behind it
    // can still be found. On a tie the first one reported stays.
    if (!accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    if (startsInside(c, part)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    // A local normal needs only the object's rotation, as directions do not shift with position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  // The ray began inside this convex collider, or met a closed mesh's triangle from behind.
  bool startsInside(uint32_t c, int part) const {
    const ColliderRec& rec = world.colliders.at(c);
    // Convex shapes compare the ray's start with their volume; for meshes the direction against
    // the triangle's normal decides. A ray going (0,-1,0) meets a floor normal (0,1,0) with dot -1
    // and hits, while a normal of (0,-1,0) gives 1 and is passed through. Without a stored face
    // normal the hit counts from both sides.
    if (rec.type != ShapeType::TriangleMesh) return containsPoint(world, rec, from);
    return part >= 0 && size_t(part) < rec.faceNormals.size() &&
           glm::dot(rec.faceNormals[size_t(part)], toGlm(dir)) > 0.0f;
  }

  const World::Impl& world;
  uint32_t layerMask;
  bool hitTriggers;
  btVector3 from, dir;
  uint32_t collider = kNone;
  btVector3 normal{0, 0, 0};
};

// Collects Bullet's debug drawing as plain lines.
struct LineCollector : btIDebugDraw {
  explicit LineCollector(std::vector<DebugLine>& o, int m) : out(o), mode(m) {}

  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    // Appends only, so lines the caller already gathered stay in place.
    out.push_back(DebugLine{toGlm(from), toGlm(to), toGlm(color)});
  }
  void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int,
                        const btVector3& color) override {
    // A short tick along the normal plus a small cross, readable at any zoom.
    const btScalar s = 0.05f;
    drawLine(p, p + n * btScalar(0.2), color);
    drawLine(p - btVector3(s, 0, 0), p + btVector3(s, 0, 0), color);
    drawLine(p - btVector3(0, s, 0), p + btVector3(0, s, 0), color);
  }
  void reportErrorWarning(const char* text) override { log::warn("physics debug draw: ", text); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int m) override { mode = m; }
  // Bullet asks for this mode to decide which parts of the world to draw.
  int getDebugMode() const override { return mode; }

  std::vector<DebugLine>& out;
  int mode;
};

}  // namespace

std::optional<RayHit> World::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     uint32_t layerMask, QueryTriggers triggers) const {
  const Impl& w = *impl_;
  const float len = glm::length(direction);
  // The negated comparisons also refuse NaN. An infinite distance would give the ray no usable end
  // point.
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  ClosestRay cb(w, layerMask, triggers == QueryTriggers::Hit, from, toBt(dir));
  w.world.rayTest(from, to, cb);
  if (cb.collider == kNone) return std::nullopt;
  const ColliderRec& c = w.colliders.at(cb.collider);
  RayHit hit;
  hit.collider = w.colliders.handle<ColliderId>(cb.collider);
  hit.body = c.body;
  hit.user = c.user;
  hit.userId = c.userId;
  // The fraction runs along a segment of maxDistance, whatever the length of the direction passed
  // in: 0.25 of a 40 m ray is 10 m.
  hit.distance = float(cb.m_closestHitFraction) * maxDistance;
  hit.point = origin + dir * hit.distance;
  btVector3 n = cb.normal;
  // A zero normal is left as it is, because normalizing would divide by its length.
  if (n.length2() > 0) n.normalize();
  hit.normal = toGlm(n);
  return hit;
}

void World::debugLines(std::vector<DebugLine>& out, uint32_t what) {
  int mode = 0;
  if (what & DebugWireframe) mode |= btIDebugDraw::DBG_DrawWireframe;
  if (what & DebugContacts) mode |= btIDebugDraw::DBG_DrawContactPoints;
  if (what & DebugAabbs) mode |= btIDebugDraw::DBG_DrawAabb;
  if (what & DebugJoints) mode |= btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
  LineCollector collector(out, mode);
  // Only attached while drawing: Bullet reads global flags from a world's drawer when stepping.
  impl_->world.setDebugDrawer(&collector);
  impl_->world.debugDrawWorld();
  // The collector is a local, so the world must let go of it before this function returns.
  impl_->world.setDebugDrawer(nullptr);
}

std::vector<DebugLine> World::debugLines(uint32_t what) {
  std::vector<DebugLine> out;
  debugLines(out, what);
  return out;
}

}  // namespace sl::phys
