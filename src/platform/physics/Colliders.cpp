// Colliders: shapes, surfaces, triggers, static geometry and per-pair ignores.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Log.hpp"
#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

// Turns shape descriptions into Bullet shapes and keeps collider records, Bullet objects and
// owning bodies in step as colliders are added, changed and removed. A collider without a body has
// a static collision object of its own. A solid on a body is part of the body's compound, so shape
// changes go through rebuildBody, while a trigger on a body has a separate object that follows it.
// Setters write the record first and then update whichever object carries the collider. Steps that
// end contacts call forgetTouches while the slot is still valid.
constexpr float kPi = 3.14159265358979f;
// Hulls grow by their margin; keep it small so a hull is close to its points.
constexpr float kHullMargin = 0.01f;

// The strict comparisons also turn away NaN, because comparing with NaN is false.
bool positive(glm::vec3 v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }

}  // namespace

ColliderDesc ColliderDesc::box(glm::vec3 halfExtents) {
  ColliderDesc d;
  d.type = ShapeType::Box;
  d.halfExtents = halfExtents;
  return d;
}

ColliderDesc ColliderDesc::sphere(float r) {
  ColliderDesc d;
  d.type = ShapeType::Sphere;
  d.radius = r;
  return d;
}

ColliderDesc ColliderDesc::capsule(float r, float h, Axis axis) {
  ColliderDesc d;
  d.type = ShapeType::Capsule;
  d.radius = r;
  d.height = h;
  d.axis = axis;
  return d;
}

ColliderDesc ColliderDesc::cylinder(float r, float h, Axis axis) {
  ColliderDesc d;
  d.type = ShapeType::Cylinder;
  d.radius = r;
  d.height = h;
  d.axis = axis;
  return d;
}

ColliderDesc ColliderDesc::convexHull(std::vector<glm::vec3> points) {
  ColliderDesc d;
  d.type = ShapeType::ConvexHull;
  d.points = std::move(points);
  return d;
}

ColliderDesc ColliderDesc::mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  ColliderDesc d;
  d.type = ShapeType::TriangleMesh;
  d.points = std::move(vertices);
  d.indices = std::move(indices);
  return d;
}

// Works on a copy, so it chains onto the factories, as in box(e).at(p, q), and leaves the source
// description unchanged.
ColliderDesc ColliderDesc::at(glm::vec3 position, glm::quat rotation) const {
  ColliderDesc d = *this;
  d.local = Pose{position, rotation};
  return d;
}

// Each good case returns true by itself; a break means bad data and falls to the shared error at
// the end. A failed record may be partly filled, so the caller has to drop it, as addCollider
// does.
bool buildShape(const ColliderDesc& d, ColliderRec& rec) {
  rec.type = d.type;
  switch (d.type) {
    case ShapeType::Box:
      if (!positive(d.halfExtents)) break;
      rec.shape = std::make_unique<btBoxShape>(toBt(d.halfExtents));
      // The sides are twice the half extents, hence the 8: half extents (1, 0.5, 2) give a 2 x 1 x
      // 4 box of volume 8.
      rec.volume = 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
      return true;
    case ShapeType::Sphere:
      // Written as a negation so that NaN is refused too; radius <= 0 would let it pass.
      if (!(d.radius > 0.0f)) break;
      rec.shape = std::make_unique<btSphereShape>(d.radius);
      rec.volume = 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
      return true;
    case ShapeType::Capsule: {
      if (!(d.radius > 0.0f) || !(d.height > 0.0f)) break;
      // The height runs end to end like Unity's; Bullet counts only the straight part.
      const float straight = std::max(0.0f, d.height - 2.0f * d.radius);
      // Height 2 with radius 0.5 leaves a straight part of 1. Height 0.8 with the same radius
      // would leave -0.2, so it becomes 0 and the capsule is a sphere of diameter 1.
      if (d.axis == Axis::X)
        rec.shape = std::make_unique<btCapsuleShapeX>(d.radius, straight);
      else if (d.axis == Axis::Z)
        rec.shape = std::make_unique<btCapsuleShapeZ>(d.radius, straight);
      else
        rec.shape = std::make_unique<btCapsuleShape>(d.radius, straight);
      // A cylinder plus the two caps, which together make one sphere, with pi r squared factored
      // out. Radius 0.5 and straight part 1 give about 1.31.
      rec.volume = kPi * d.radius * d.radius * (straight + 4.0f / 3.0f * d.radius);
      return true;
    }
    case ShapeType::Cylinder: {
      if (!(d.radius > 0.0f) || !(d.height > 0.0f)) break;
      // Bullet's cylinders take half extents, so the height is halved and goes in the component of
      // the long axis; the radius fills the other two. The volume below still uses the full
      // height.
      const float r = d.radius, h = d.height * 0.5f;
      if (d.axis == Axis::X)
        rec.shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      else if (d.axis == Axis::Z)
        rec.shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      else
        rec.shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
      rec.volume = kPi * r * r * d.height;
      return true;
    }
    case ShapeType::ConvexHull: {
      if (d.points.size() < 4) break;
      auto hull = std::make_unique<btConvexHullShape>();
      // The bounds start inside out so that the first point sets both corners.
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (const glm::vec3& p : d.points) {
        // Passing false puts off the bounds update for each point; recalcLocalAabb does it once
        // after the loop.
        hull->addPoint(toBt(p), false);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      hull->optimizeConvexHull();
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      const glm::vec3 size = hi - lo;
      // Refuses points that are flat along x, y or z. The hull has not been moved into the record
      // yet, so it is simply freed here.
      if (!positive(size)) break;
      // A hull fills about half its box; only the share of a body's mass depends on it.
      rec.volume = 0.5f * size.x * size.y * size.z;
      rec.shape = std::move(hull);
      return true;
    }
    case ShapeType::TriangleMesh: {
      if (d.indices.empty() || d.indices.size() % 3 != 0) break;
      // Every index is checked before the loop below uses it to read points, and the
      // multiple-of-three test above keeps i + 2 inside the list.
      const bool inRange =
          std::all_of(d.indices.begin(), d.indices.end(), [&](uint32_t i) { return i < d.points.size(); });
      if (!inRange) break;
      // The first flag asks for 32-bit indices, the second for three-component vertices. The mesh
      // copies the triangles it is given, so the description need not outlive this call.
      rec.meshData = std::make_unique<btTriangleMesh>(true, false);
      rec.faceNormals.clear();
      for (size_t i = 0; i < d.indices.size(); i += 3) {
        const glm::vec3 &p0 = d.points[d.indices[i]], &p1 = d.points[d.indices[i + 1]],
                        &p2 = d.points[d.indices[i + 2]];
        rec.meshData->addTriangle(toBt(p0), toBt(p1), toBt(p2), false);
        // Normals go in triangle order, so indices 6, 7 and 8 make entry 2. They are not unit
        // length and follow the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). An open mesh
        // leaves the list empty.
        if (d.closed) rec.faceNormals.push_back(glm::cross(p1 - p0, p2 - p0));
      }
      // The shape only points at the triangle data, so the record has to own meshData for as long
      // as the shape lives.
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(rec.meshData.get(), true);
      rec.edgeInfo = std::make_unique<btTriangleInfoMap>();
      // This also attaches the map to the shape, where btAdjustInternalEdgeContacts looks it up
      // during contact callbacks. The map must therefore live as long as the shape.
      btGenerateInternalEdgeInfo(mesh.get(), rec.edgeInfo.get());
      rec.shape = std::move(mesh);
      rec.volume = 0.0f;
      return true;
    }
  }
  log::error("physics: collider shape ", int(d.type), " has bad dimensions or data");
  return false;
}

// Does nothing for a collider already in the world or one without its own object, so callers need
// not check. listsDirty is raised only on a real change.
void World::Impl::addColliderObject(uint32_t slot) {
  ColliderRec& c = colliders.at(slot);
  if (c.inWorld || !c.object) return;
  world.addCollisionObject(c.object.get());
  c.inWorld = true;
  listsDirty = true;
}

void World::Impl::removeColliderObject(uint32_t slot) {
  ColliderRec& c = colliders.at(slot);
  if (!c.inWorld) return;
  world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  listsDirty = true;
}

// Dropping the pairs from previous means buildEvents sends no exit event for them, and never looks
// up a slot that has since been erased. Call it before erasing the collider. A pair that touches
// again later counts as a new enter.
void World::Impl::forgetTouches(uint32_t slot) {
  // Whatever rested on it must notice it is gone: a sleeping body would hang in the air.
  for (const Touch& t : previous) {
    if (t.a != slot && t.b != slot) continue;
    const ColliderRec& other = colliders.at(t.a == slot ? t.b : t.a);
    // Only a collider on a body has something to wake; static geometry is skipped.
    if (other.body) {
      BodyRec& b = bodies.at(other.body.slot);
      if (b.isDynamic()) b.rb->activate(true);
    }
  }
  std::erase_if(previous, [&](const Touch& t) { return t.a == slot || t.b == slot; });
}

namespace {

// Static colliders stand still and sleep; triggers riding on a body follow it every
// sub-step and never sleep.
void makeObject(World::Impl& w, uint32_t slot) {
  ColliderRec& c = w.colliders.at(slot);
  // Assigning here destroys any earlier object, so that one must already be out of the world.
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  // Contact code finds its way back through these three values: sampleContacts skips objects whose
  // pointer is another world, and surfaceOf uses the second index to tell bodies from plain
  // colliders.
  o.setUserPointer(&w);
  o.setUserIndex(int(slot));
  o.setUserIndex2(kObjectCollider);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still finds contact points for such an object, which sampleContacts needs for trigger
  // events, but the solver does not push on them.
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Without this flag Bullet would not call contactAdded on the mesh's account, and inner triangle
  // edges would go uncorrected.
  if (c.type == ShapeType::TriangleMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  if (c.body) {
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // With no body, local is the pose in the world. A trigger on a body gets no transform here;
    // syncFollowers places it.
    o.setWorldTransform(toBt(c.local));
    o.forceActivationState(ISLAND_SLEEPING);
  }
}

// Gives the Bullet object that stands for the collider: its own, or else the rigid body it is part
// of. Null means that object is not in the world. A collider without its own object belongs to a
// body, so the body lookup holds.
btCollisionObject* objectOf(World::Impl& w, const ColliderRec& c) {
  if (c.object) return c.inWorld ? c.object.get() : nullptr;
  const BodyRec& b = w.bodies.at(c.body.slot);
  return b.inWorld ? b.rb.get() : nullptr;
}

bool staleCollider(const void* rec) {
  if (!rec) log::warn("physics: call on a stale collider handle");
  return !rec;
}

}  // namespace

ColliderId World::addCollider(BodyId bodyId, const ColliderDesc& d) {
  Impl& w = *impl_;
  BodyRec* b = nullptr;
  if (bodyId) {
    // An empty handle asks for static geometry, but a stale one is refused, so a collider meant
    // for a lost body does not turn into scenery.
    b = w.body(bodyId);
    if (!b) {
      log::warn("physics: addCollider on a stale body handle");
      return {};
    }
    if (d.type == ShapeType::TriangleMesh) {
      log::error("physics: triangle meshes are static geometry only (add them without a body)");
      return {};
    }
  }
  ColliderRec rec;
  // The last check that can refuse. Nothing has been stored yet, so a failed call leaves the world
  // as it was.
  if (!buildShape(d, rec)) return {};
  rec.body = b ? bodyId : BodyId{};
  rec.local = d.local;
  rec.friction = std::max(0.0f, d.friction);
  rec.bounciness = std::clamp(d.bounciness, 0.0f, 1.0f);
  rec.layer = std::clamp(d.layer, 0, layers::kCount - 1);
  rec.trigger = d.trigger;
  rec.user = d.user;
  rec.userId = d.userId;
  const ColliderId id = w.colliders.insert<ColliderId>(std::move(rec));
  if (!b) {
    makeObject(w, id.slot);
    w.addColliderObject(id.slot);
    return id;
  }
  // The pose is read before the collider list changes and handed to rebuildBody as the placement
  // to use.
  const Pose p = w.bodyPose(*b);
  b->colliders.push_back(id.slot);
  if (d.trigger) makeObject(w, id.slot);
  w.rebuildBody(bodyId.slot, p);
  return id;
}

void World::removeCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (!c) return;
  w.forgetTouches(id.slot);
  // Keys hold two slots, one in each 32-bit half, and nothing else. A key left behind would also
  // apply to a later collider given the same slot. Erasing keeps the rest sorted for the binary
  // searches.
  std::erase_if(w.ignoredPairs,
                [&](uint64_t k) { return uint32_t(k >> 32) == id.slot || uint32_t(k) == id.slot; });
  const BodyId owner = c->body;
  if (!owner) {
    // Erasing the record frees its object, so the object leaves the world first.
    w.removeColliderObject(id.slot);
    w.colliders.erase(id);
    return;
  }
  BodyRec& b = w.bodies.at(owner.slot);
  const Pose p = w.bodyPose(b);
  // Out of the world first: Bullet's pair cache still refers to the old shapes.
  w.removeBodyFromWorld(owner.slot);
  // The slot leaves the body's list before the record goes, so the rebuild does not meet an erased
  // collider.
  std::erase(b.colliders, id.slot);
  w.colliders.erase(id);
  w.rebuildBody(owner.slot, p);
}

bool World::isValid(ColliderId id) const { return impl_->collider(id) != nullptr; }

void World::setEnabled(ColliderId id, bool enabled) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c) || c->enabled == enabled) return;
  c->enabled = enabled;
  if (!enabled) w.forgetTouches(id.slot);
  if (!c->body) {
    if (enabled)
      w.addColliderObject(id.slot);
    else
      w.removeColliderObject(id.slot);
    return;
  }
  BodyRec& b = w.bodies.at(c->body.slot);
  // A trigger goes in or out by itself without touching the body's compound. If the body is out of
  // the world, enabling only sets the flag.
  if (c->object) {
    if (!enabled)
      w.removeColliderObject(id.slot);
    else if (b.inWorld) {
      // The trigger is put at the body's present pose before it enters the world.
      w.syncFollowers(b);
      w.addColliderObject(id.slot);
    }
    return;
  }
  w.rebuildBody(c->body.slot, w.bodyPose(b));
}

bool World::isEnabled(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->enabled;
}

BodyId World::body(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->body : BodyId{};
}

void World::setUser(ColliderId id, void* user, uint64_t userId) {
  if (ColliderRec* c = impl_->collider(id)) {
    c->user = user;
    c->userId = userId;
  }
}

void* World::user(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->user : nullptr;
}

uint64_t World::userId(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->userId : 0;
}

void World::setFriction(ColliderId id, float friction) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c)) return;
  c->friction = std::max(0.0f, friction);
  // Updates a static collider or trigger directly; a solid on a body has no object here and is
  // reached through applyMaterials.
  if (c->object) c->object->setFriction(c->friction);
  if (c->body) w.applyMaterials(w.bodies.at(c->body.slot));
}

float World::friction(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->friction : 0.0f;
}

void World::setBounciness(ColliderId id, float bounciness) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c)) return;
  c->bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (c->object) c->object->setRestitution(c->bounciness);
  if (c->body) w.applyMaterials(w.bodies.at(c->body.slot));
}

float World::bounciness(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->bounciness : 0.0f;
}

void World::setTrigger(ColliderId id, bool trigger) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c) || c->trigger == trigger) return;
  // Changing what a collider is ends its contacts quietly, like removing it.
  w.forgetTouches(id.slot);
  if (!c->body) {
    // The collision flags are set only in makeObject, so the object is taken out, made anew and
    // put back if enabled.
    w.removeColliderObject(id.slot);
    c->trigger = trigger;
    makeObject(w, id.slot);
    if (c->enabled) w.addColliderObject(id.slot);
    return;
  }
  BodyRec& b = w.bodies.at(c->body.slot);
  const Pose p = w.bodyPose(b);
  w.removeBodyFromWorld(c->body.slot);
  c->trigger = trigger;
  // On a body, having its own object is what marks a trigger: setEnabled, setLocalPose and
  // objectOf all branch on it. It must therefore change together with the flag.
  if (trigger)
    makeObject(w, id.slot);
  else
    c->object.reset();
  w.rebuildBody(c->body.slot, p);
}

bool World::isTrigger(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->trigger;
}

void World::setLayer(ColliderId id, int layer) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c)) return;
  c->layer = std::clamp(layer, 0, layers::kCount - 1);
  // For a solid on a body this refreshes the whole rigid body, since the collider has no object of
  // its own.
  w.refresh(objectOf(w, *c));
}

int World::layer(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->layer : 0;
}

void World::setLocalPose(ColliderId id, const Pose& local) {
  Impl& w = *impl_;
  ColliderRec* c = w.collider(id);
  if (staleCollider(c)) return;
  c->local = local;
  if (!c->body) {
    c->object->setWorldTransform(toBt(local));
    // Refreshes the bounds at once, so a query made before the next step finds the collider at its
    // new pose.
    if (c->inWorld) w.world.updateSingleAabb(c->object.get());
    return;
  }
  BodyRec& b = w.bodies.at(c->body.slot);
  // Moving a trigger only needs its object placed again, while a solid is baked into the compound
  // and needs a rebuild.
  if (c->object)
    w.syncFollowers(b);
  else
    w.rebuildBody(c->body.slot, w.bodyPose(b));
}

Pose World::localPose(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->local : Pose{};
}

Pose World::worldPose(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  if (!c) return Pose{};
  if (!c->body) return c->local;
  const BodyRec& b = impl_->bodies.at(c->body.slot);
  // The local pose is applied first, then the body's. A body at (10,0,0) turned 90 degrees about z
  // puts a local offset of (1,0,0) at (10,1,0).
  return toPose(toBt(impl_->bodyPose(b)) * toBt(c->local));
}

void World::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
  Impl& w = *impl_;
  ColliderRec* ca = w.collider(a);
  ColliderRec* cb = w.collider(b);
  if (staleCollider(ca) || staleCollider(cb) || a == b) return;
  const uint64_t key = pairKey(a.slot, b.slot);
  // ignoredPairs stays sorted and free of duplicates: lower_bound gives both the test for presence
  // and the place to insert. collisionIgnored relies on that order for its binary search.
  auto it = std::lower_bound(w.ignoredPairs.begin(), w.ignoredPairs.end(), key);
  const bool present = it != w.ignoredPairs.end() && *it == key;
  if (ignore == present) return;
  if (ignore)
    w.ignoredPairs.insert(it, key);
  else
    w.ignoredPairs.erase(it);
  // Let the broadphase judge this collider's pairs again: a dropped pair comes back, a
  // touching one goes.
  w.refresh(objectOf(w, *ca));
}

bool World::collisionIgnored(ColliderId a, ColliderId b) const {
  const Impl& w = *impl_;
  if (!w.collider(a) || !w.collider(b)) return false;
  return std::binary_search(w.ignoredPairs.begin(), w.ignoredPairs.end(), pairKey(a.slot, b.slot));
}

}  // namespace sl::phys
