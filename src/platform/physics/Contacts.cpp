// Contact bookkeeping: which collider pairs touch, turned into begin/end events per step,
// and the process-wide Bullet hooks for surfaces.
#include <algorithm>

#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

// Solids touch when the solver pushed on them, or when they are this close: Bullet makes
// contact points a little before surfaces meet and acts on them (a ball bounces off a point
// that is still 1 cm away), and a resting body must not flicker in and out of contact.
// Triggers only count real overlap.
constexpr btScalar kTouchSlop = 0.005f;

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// The surface of the collider behind one side of a contact point.
void surfaceOf(const btCollisionObject* o, int index, btScalar& friction, btScalar& restitution) {
  friction = o->getFriction();
  restitution = o->getRestitution();
  if (o->getUserIndex2() != kObjectBody || !o->getUserPointer()) return;
  const auto& w = *static_cast<const World::Impl*>(o->getUserPointer());
  const uint32_t c = w.colliderOf(o, index);
  if (c == kNone) return;
  friction = w.colliders.at(c).friction;
  restitution = w.colliders.at(c).bounciness;
}

bool isMesh(const btCollisionObjectWrapper* w) {
  return w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Called by Bullet for objects flagged CF_CUSTOM_MATERIAL_CALLBACK: meshes (to stop wheels
// bumping on the inner edges between triangles) and bodies whose colliders differ in surface.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (isMesh(w1))
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  else if (isMesh(w0))
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  btScalar f0, r0, f1, r1;
  surfaceOf(w0->getCollisionObject(), index0, f0, r0);
  surfaceOf(w1->getCollisionObject(), index1, f1, r1);
  cp.m_combinedFriction = (f0 + f1) * btScalar(0.5);
  cp.m_combinedRestitution = (r0 + r1) * btScalar(0.5);
  return true;
}

}  // namespace

void installGlobalHooks() {
  // Surfaces combine by averaging (Unity's default), so a bouncy ball still bounces on a
  // dead floor. These are process-wide and the same for every world.
  gCalculateCombinedFrictionCallback = averageFriction;
  gCalculateCombinedRestitutionCallback = averageRestitution;
  gContactAddedCallback = contactAdded;
}

void World::Impl::sampleContacts() {
  auto velocityAt = [&](const BodyRec* b, const btVector3& p) {
    if (!b) return btVector3(0, 0, 0);
    const btRigidBody& rb = *b->rb;
    const btVector3 r = p - rb.getCenterOfMassPosition();
    // Dynamic bodies: the velocity they came in with, before this sub-step's contacts.
    if (b->isDynamic()) return b->stepLinear + b->stepAngular.cross(r);
    return rb.getLinearVelocity() + rb.getAngularVelocity().cross(r);
  };
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->getUserPointer() != this || o1->getUserPointer() != this) continue;
    Touch* last = nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      const uint32_t c0 = colliderOf(o0, p.m_index0);
      const uint32_t c1 = colliderOf(o1, p.m_index1);
      if (c0 == kNone || c1 == kNone) continue;
      const uint64_t key = pairKey(c0, c1);
      if (last && last->key == key) {
        last->impulse += p.getAppliedImpulse();
        continue;
      }
      const bool trigger = colliders.at(c0).trigger || colliders.at(c1).trigger;
      const bool touches =
          trigger ? p.getDistance() <= 0 : p.getDistance() <= kTouchSlop || p.getAppliedImpulse() > 0;
      if (!touches) continue;
      const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
      const btVector3 rel = velocityAt(bodyOfObject(o0), at) - velocityAt(bodyOfObject(o1), at);
      // Bullet's normal points from body 1 to body 0; events put the lower slot first.
      const btScalar flip = c0 < c1 ? 1 : -1;
      Touch t;
      t.key = key;
      t.a = std::min(c0, c1);
      t.b = std::max(c0, c1);
      t.trigger = trigger;
      t.point = toGlm(at);
      t.normal = toGlm(p.m_normalWorldOnB * flip);
      t.relativeVelocity = toGlm(rel * flip);
      t.impulse = trigger ? 0.0f : p.getAppliedImpulse();
      samples.push_back(t);
      last = &samples.back();
    }
  }
}

ContactSide World::Impl::side(uint32_t slot) const {
  const ColliderRec& c = colliders.at(slot);
  ContactSide s;
  s.collider = colliders.handle<ColliderId>(slot);
  s.body = c.body;
  s.user = c.user;
  s.userId = c.userId;
  if (c.body) {
    const BodyRec& b = bodies.at(c.body.slot);
    s.bodyUser = b.user;
    s.bodyUserId = b.userId;
  }
  return s;
}

void World::Impl::buildEvents() {
  // One entry per pair: the first sub-step it touched in gives the geometry, the hardest
  // sub-step the impulse. A pair that touched at any sub-step touched during the step.
  std::stable_sort(samples.begin(), samples.end(),
                   [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touching.clear();
  for (const Touch& s : samples) {
    if (!touching.empty() && touching.back().key == s.key)
      touching.back().impulse = std::max(touching.back().impulse, s.impulse);
    else
      touching.push_back(s);
  }
  events.clear();
  auto emit = [&](const Touch& t, ContactKind solid, ContactKind trig) {
    ContactEvent e;
    e.kind = t.trigger ? trig : solid;
    e.a = side(t.a);
    e.b = side(t.b);
    e.point = t.point;
    e.normal = t.normal;
    e.relativeVelocity = t.relativeVelocity;
    e.impulse = t.impulse;
    events.push_back(e);
  };
  size_t i = 0, j = 0;
  while (i < touching.size() || j < previous.size()) {
    if (j == previous.size() || (i < touching.size() && touching[i].key < previous[j].key)) {
      emit(touching[i++], ContactKind::CollisionEnter, ContactKind::TriggerEnter);
    } else if (i == touching.size() || previous[j].key < touching[i].key) {
      emit(previous[j++], ContactKind::CollisionExit, ContactKind::TriggerExit);
    } else {
      // A pair that changed from trigger to solid was forgotten on the change, so both
      // entries here are of the same kind.
      if (reportStay) emit(touching[i], ContactKind::CollisionStay, ContactKind::TriggerStay);
      ++i;
      ++j;
    }
  }
  previous.swap(touching);
}

}  // namespace sl::phys
