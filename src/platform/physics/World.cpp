// World construction, stepping and the pair filter.
#include <algorithm>
#include <cmath>

#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

// Bullet's user info holds the Impl pointer given to setInternalTickCallback in the constructor,
// which lets the plain callbacks below reach it.
World::Impl& implOf(btDynamicsWorld* w) { return *static_cast<World::Impl*>(w->getWorldUserInfo()); }

void preTick(btDynamicsWorld* w, btScalar) { implOf(w).beforeSubStep(); }
void postTick(btDynamicsWorld* w, btScalar) { implOf(w).afterSubStep(); }

}  // namespace

bool World::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl->shouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
}

World::Impl::Impl(const WorldConfig& c) : config(c) {
  installGlobalHooks();
  // Zero, negative and NaN fall back to 5 ms, because step() divides by this value.
  if (!(config.subStep > 0.0f)) config.subStep = 0.005f;
  dispatcher.setNearCallback(&World::Impl::nearCallback);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(toBt(config.gravity));
  // Static geometry never moves by itself: only active objects need their bounds refreshed.
  world.setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = std::max(1, config.solverIterations);
  // A fixed constraint order keeps equal runs equal; random order would change how the solver
  // converges.
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // The last argument picks the callback run before each sub-step (true) or after it (false). Both
  // calls pass the same user pointer, as the world has only one.
  world.setInternalTickCallback(preTick, this, true);
  world.setInternalTickCallback(postTick, this, false);
  // The revision is stored with the masks so syncLayers can tell cheaply that nothing has changed.
  layerRevision = layers::revision();
  for (int i = 0; i < layers::kCount; ++i) layerMasks[i] = layers::collisionMask(i);
}

// Joints go first because constraints refer to rigid bodies, which must still be there when a
// constraint is removed.
World::Impl::~Impl() {
  // Bullet's world destructor walks whatever is still in it; take everything out first.
  joints.forEach([&](uint32_t, JointRec& j) {
    if (j.inWorld) world.removeConstraint(j.constraint.get());
    j.inWorld = false;
  });
  colliders.forEach([&](uint32_t, ColliderRec& c) {
    if (c.inWorld) world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  });
  bodies.forEach([&](uint32_t, BodyRec& b) {
    if (b.inWorld) world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  });
}

// Maps a Bullet object and child index to a collider slot. For a compound body with solids {7, 9},
// part 1 gives 9 and part -1 gives kNone. This needs the compound's children in the same order as
// solids.
uint32_t World::Impl::colliderOf(const btCollisionObject* obj, int part) const {
  const uint32_t slot = uint32_t(obj->getUserIndex());
  switch (obj->getUserIndex2()) {
    case kObjectCollider:
      return slot;
    case kObjectBody: {
      const BodyRec& b = bodies.at(slot);
      if (b.solids.empty()) return kNone;
      // With a single shape the part is ignored; it may be -1 or a triangle index.
      if (!b.usesCompound) return b.solids[0];
      return part >= 0 && size_t(part) < b.solids.size() ? b.solids[size_t(part)] : kNone;
    }
    default:
      return kNone;
  }
}

// Returns null for a collider attached to no body, which the pair filter treats as static
// geometry.
const BodyRec* World::Impl::bodyOfObject(const btCollisionObject* obj) const {
  const uint32_t slot = uint32_t(obj->getUserIndex());
  if (obj->getUserIndex2() == kObjectBody) return &bodies.at(slot);
  if (obj->getUserIndex2() == kObjectCollider) {
    const ColliderRec& c = colliders.at(slot);
    return c.body ? &bodies.at(c.body.slot) : nullptr;
  }
  return nullptr;
}

// The full rule for two colliders: layers, ignored pairs, shared body, then whether something
// moves. Both shouldPair and nearCallback use it, so a change here affects pairing and contact
// filtering alike.
bool World::Impl::mayTouch(uint32_t a, uint32_t b) const {
  const ColliderRec& ca = colliders.at(a);
  const ColliderRec& cb = colliders.at(b);
  if ((layerMasks[ca.layer] & layers::bit(cb.layer)) == 0) return false;
  // The binary search needs ignoredPairs kept sorted by key.
  if (!ignoredPairs.empty() && std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), pairKey(a, b)))
    return false;
  const BodyRec* ba = ca.body ? &bodies.at(ca.body.slot) : nullptr;
  const BodyRec* bb = cb.body ? &bodies.at(cb.body.slot) : nullptr;
  if (ba && ba == bb) return false;
  // Triggers report anything that moves through them; solids need someone to push.
  if (ca.trigger || cb.trigger) return (ba && ba->moves()) || (bb && bb->moves());
  return (ba && ba->isDynamic()) || (bb && bb->isDynamic());
}

bool World::Impl::jointed(const BodyRec& a, const BodyRec& b) const {
  const uint32_t sa = uint32_t(a.rb->getUserIndex()), sb = uint32_t(b.rb->getUserIndex());
  for (uint32_t j : a.joints) {
    const JointRec& r = joints.at(j);
    // A joint with an empty end is not between two bodies, so it cannot exclude a pair.
    if (r.collideConnected || !r.a || !r.b) continue;
    if ((r.a.slot == sa && r.b.slot == sb) || (r.a.slot == sb && r.b.slot == sa)) return true;
  }
  return false;
}

bool World::Impl::shouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
  if (o0->getUserPointer() != this || o1->getUserPointer() != this) return false;
  const BodyRec* b0 = bodyOfObject(o0);
  const BodyRec* b1 = bodyOfObject(o1);
  if (!b0 && !b1) return false;
  // Keeps a body from pairing with a trigger that rides on it.
  if (b0 == b1) return false;
  // A joint keeps its bodies from colliding (unless told otherwise); triggers still see them.
  const bool solids = o0->getUserIndex2() == kObjectBody && o1->getUserIndex2() == kObjectBody;
  if (solids && jointed(*b0, *b1)) return false;
  auto each = [&](const btCollisionObject* o, auto&& f) {
    if (o->getUserIndex2() == kObjectBody) {
      for (uint32_t s : bodies.at(uint32_t(o->getUserIndex())).solids)
        if (f(s)) return true;
      return false;
    }
    return f(uint32_t(o->getUserIndex()));
  };
  // The pair is kept as soon as one combination of colliders may touch; nearCallback later removes
  // contacts of combinations that may not.
  return each(o0, [&](uint32_t c0) { return each(o1, [&](uint32_t c1) { return mayTouch(c0, c1); }); });
}

void World::Impl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                               const btDispatcherInfo& info) {
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
  // There is no algorithm when the dispatcher made none for the pair, so there are no contacts to
  // filter.
  if (!pair.m_algorithm) return;
  Impl& w = *static_cast<Dispatcher&>(d).impl;
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // A body of several colliders pairs as a whole; drop the points of collider pairs that
  // were told to ignore each other (layers or ignoreCollision) before the solver sees them.
  auto multi = [&](const btCollisionObject* o) {
    return o->getUserIndex2() == kObjectBody && w.bodies.at(uint32_t(o->getUserIndex())).solids.size() > 1;
  };
  // With one collider on each side, the pair filter has already judged the only combination.
  if (!multi(o0) && !multi(o1)) return;
  w.scratchManifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(w.scratchManifolds);
  for (int i = 0; i < w.scratchManifolds.size(); ++i) {
    btPersistentManifold* m = w.scratchManifolds[i];
    // Goes backwards because removing a point moves the last one into its place. Removing point 1
    // of four moves point 3 there, which has already been checked.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      const uint32_t c0 = w.colliderOf(m->getBody0(), p.m_index0);
      const uint32_t c1 = w.colliderOf(m->getBody1(), p.m_index1);
      if (c0 == kNone || c1 == kNone || !w.mayTouch(c0, c1)) m->removeContactPoint(j);
    }
  }
}

void World::Impl::refresh(btCollisionObject* obj) {
  // Renewing the proxy drops the object's old pairs and finds them afresh through the filter. An
  // object without a proxy has none to renew.
  if (obj && obj->getBroadphaseHandle()) world.refreshBroadphaseProxy(obj);
}

void World::Impl::syncLayers() {
  const uint64_t rev = layers::revision();
  if (rev == layerRevision) return;
  layerRevision = rev;
  uint32_t changed = 0;
  for (int i = 0; i < layers::kCount; ++i) {
    const uint32_t m = layers::collisionMask(i);
    // Marks the layer itself and those whose bit flipped. If layer 1 stops colliding with layer 3,
    // bits 1 and 3 are both set.
    if (m != layerMasks[i]) changed |= layers::bit(i) | (m ^ layerMasks[i]);
    layerMasks[i] = m;
  }
  if (!changed) return;
  // Pairs already in the broadphase were judged under the old matrix: rebuild the proxies of
  // everything on a changed layer so the pair filter judges them again.
  bodies.forEach([&](uint32_t, BodyRec& b) {
    if (!b.inWorld) return;
    for (uint32_t s : b.solids)
      if (changed & layers::bit(colliders.at(s).layer)) {
        refresh(b.rb.get());
        // Leaves the lambda for this body only; one refresh covers all its solids.
        return;
      }
  });
  colliders.forEach([&](uint32_t, ColliderRec& c) {
    if (c.inWorld && (changed & layers::bit(c.layer))) refresh(c.object.get());
  });
}

// Caches what each sub-step walks, in slot order so that runs repeat. The lists hold raw pointers
// and slots, so listsDirty must be set whenever bodies or their colliders change.
void World::Impl::rebuildLists() {
  dynamicBodies.clear();
  kinematicBodies.clear();
  followers.clear();
  bodies.forEach([&](uint32_t slot, BodyRec& b) {
    if (!b.inWorld) return;
    if (b.isDynamic()) {
      const float m = b.maxAngularVelocity;
      // The cap is stored squared, so afterSubStep needs a square root only when a body is too
      // fast.
      dynamicBodies.push_back({b.rb.get(), slot, m * m});
    } else if (b.kinematic) {
      kinematicBodies.push_back(slot);
    }
    for (uint32_t c : b.colliders)
      if (colliders.at(c).object && colliders.at(c).inWorld) followers.push_back(c);
  });
  listsDirty = false;
}

void World::Impl::beforeSubStep() {
  // The share of the step done at the end of this sub-step: with four sub-steps it is 0.25, 0.5,
  // 0.75, then exactly 1, so the body lands on its target.
  const btScalar t = btScalar(subIndex + 1) / btScalar(subCount);
  for (uint32_t slot : kinematicBodies) {
    BodyRec& b = bodies.at(slot);
    btRigidBody& rb = *b.rb;
    // Without a target the body stands still; leftover velocity would go on pushing whatever
    // touches it.
    if (!b.hasTarget) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    const btTransform to = toBt(b.target) * b.comOffset();
    btTransform now;
    now.setOrigin(lerp(b.targetFrom.getOrigin(), to.getOrigin(), t));
    now.setRotation(b.targetFrom.getRotation().slerp(to.getRotation(), t));
    rb.setWorldTransform(now);
    btVector3 lin, ang;
    // Velocity covers the whole move over the whole step, so it is the same in each sub-step and
    // contacts feel a steady motion.
    btTransformUtil::calculateVelocity(b.targetFrom, to, stepLength, lin, ang);
    rb.setLinearVelocity(lin);
    rb.setAngularVelocity(ang);
  }
  // Runs after the kinematic bodies have moved, so colliders riding on them take the new pose.
  for (uint32_t slot : followers) {
    ColliderRec& c = colliders.at(slot);
    const BodyRec& b = bodies.at(c.body.slot);
    c.object->setWorldTransform(b.rb->getWorldTransform() * b.comOffset().inverse() * toBt(c.local));
  }
  for (const Spinner& s : dynamicBodies) {
    BodyRec& b = bodies.at(s.slot);
    // Keeps the velocities from before the solver changes them in this sub-step.
    b.stepLinear = s.rb->getLinearVelocity();
    b.stepAngular = s.rb->getAngularVelocity();
  }
}

void World::Impl::afterSubStep() {
  // Here, after the sub-step has integrated, so the cap holds whenever anyone looks.
  for (const Spinner& s : dynamicBodies) {
    const btVector3 w = s.rb->getAngularVelocity();
    const btScalar sq = w.length2();
    // Scales the spin without turning its axis. With a cap of 7, a spin of 14 gives sqrt(49 / 196)
    // = 0.5 and comes back to 7.
    if (sq > s.maxSq) s.rb->setAngularVelocity(w * btSqrt(s.maxSq / sq));
  }
  sampleContacts();
  // Advanced last, so contacts are sampled under the index of the sub-step just finished.
  ++subIndex;
}

// --- World -------------------------------------------------------------------------------

World::World(const WorldConfig& config) : impl_(std::make_unique<Impl>(config)) {}
World::~World() = default;
// Moving a World moves only the pointer to Impl. Bullet's callbacks and user pointers hold the
// address of Impl, which stays the same.
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

void World::setGravity(glm::vec3 g) {
  Impl& w = *impl_;
  w.config.gravity = g;
  w.world.setGravity(toBt(g));
  // Bullet skips sleeping bodies; they must not wake up under the old gravity.
  w.bodies.forEach([&](uint32_t, BodyRec& b) { w.applyBodyGravity(b); });
}

glm::vec3 World::gravity() const { return impl_->config.gravity; }

void World::setSubStep(float seconds) {
  if (seconds > 0.0f) impl_->config.subStep = seconds;
}

float World::subStep() const { return impl_->config.subStep; }

void World::step(float h) {
  if (!(h > 0.0f)) return;
  Impl& w = *impl_;
  w.syncLayers();
  if (w.listsDirty) w.rebuildLists();
  // Rounds to the nearest count, at least one, then stretches or shrinks the sub-step to fill h
  // exactly. With 0.005 configured, h = 0.018 gives 3.6, so four sub-steps of 0.0045.
  const int n = std::max(1, int(std::lround(h / w.config.subStep)));
  const float sub = h / float(n);
  // Damping is set for a given step length, so it is worked out again only when h differs from
  // last time. Motors below do the same with the sub-step.
  if (h != w.dampingStep) {
    w.dampingStep = h;
    w.bodies.forEach([&](uint32_t, BodyRec& b) { w.applyDamping(b); });
  }
  if (sub != w.motorSubStep) {
    w.motorSubStep = sub;
    w.joints.forEach([&](uint32_t, JointRec& j) { w.applyMotor(j); });
  }
  w.subCount = n;
  w.subIndex = 0;
  w.stepLength = h;
  for (uint32_t slot : w.kinematicBodies) {
    BodyRec& b = w.bodies.at(slot);
    // Taken once, before any sub-step moves the body, because beforeSubStep interpolates from this
    // fixed start.
    if (b.hasTarget) b.targetFrom = b.rb->getWorldTransform();
  }
  w.samples.clear();
  // Half a sub-step of slack so rounding can never lose the last sub-step; the clamp to n
  // and the clock reset below make sure nothing is carried into the next call.
  w.world.resetClock();
  // For four sub-steps of 0.005 this passes 0.0225, which is 4.5 sub-steps and is cut to 4.
  w.world.stepSimulation(sub * float(n) + sub * 0.5f, n, sub);
  w.world.resetClock();
  for (uint32_t slot : w.kinematicBodies) {
    BodyRec& b = w.bodies.at(slot);
    // A target lasts for one step; unless a new one is set, the body rests during the next.
    b.hasTarget = false;
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  }
  // Triggers riding on bodies catch up with the last sub-step, for queries between steps.
  for (uint32_t slot : w.followers) {
    ColliderRec& c = w.colliders.at(slot);
    const BodyRec& b = w.bodies.at(c.body.slot);
    c.object->setWorldTransform(b.rb->getWorldTransform() * b.comOffset().inverse() * toBt(c.local));
    // The bounding box must follow the new transform, or ray casts would look for the trigger
    // where it was.
    w.world.updateSingleAabb(c.object.get());
  }
  w.buildEvents();
  w.time += double(h);
}

double World::time() const { return impl_->time; }
const std::vector<ContactEvent>& World::events() const { return impl_->events; }
void World::setReportStay(bool on) { impl_->reportStay = on; }

// Layer rules are shared and not held by this world; step() picks up a change through syncLayers.
void World::ignoreLayerCollision(int a, int b, bool ignore) { layers::ignoreCollision(a, b, ignore); }
bool World::layerCollisionIgnored(int a, int b) { return layers::collisionIgnored(a, b); }

}  // namespace sl::phys
