// Rigid bodies: creation, shape assembly, mass, drag, constraints, forces.
#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>

#include "platform/core/Log.hpp"
#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

// Bullet damps as v *= (1 - d)^dt per sub-step; this d gives Unity's v *= 1 / (1 + drag·h)
// over a whole game step of h seconds, however many sub-steps make it up.
btScalar bulletDamping(float drag, float h) {
  // Written as negated comparisons so that NaN also ends here, with no damping.
  if (!(drag > 0.0f) || !(h > 0.0f)) return 0;
  // Solves (1 - d)^h = 1 / (1 + drag·h) for d. With drag 1 and h 0.02, d = 1 - 1.02^-50, about
  // 0.63, and 0.37^0.02 gives back 1 / 1.02. Doubles are used because the large exponent magnifies
  // rounding errors.
  const double d = 1.0 - std::pow(1.0 + double(drag) * h, -1.0 / h);
  return btScalar(std::clamp(d, 0.0, 1.0));
}

// Compares exactly. A pose that is off by a rounding error only sends rebuildBody down the
// compound path, which handles any pose.
bool isIdentity(const Pose& p) {
  return p.position == glm::vec3(0.0f) && p.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// Splits the mass over the solid colliders by volume, asks Bullet for each part's own inertia and
// adds them up about the centre of mass. The result has a small floor per axis, because Bullet
// reads a zero component as an axis that cannot be turned.
glm::vec3 computeInertia(const World::Impl& w, const BodyRec& b) {
  // A solid ball has 2/5·m·r², which is 0.1·m for r = 0.5. This stands in when there is no solid
  // shape to measure.
  if (b.solids.empty()) return glm::vec3(0.1f * b.mass);  // a 0.5 m ball's worth
  float total = 0.0f;
  for (uint32_t s : b.solids) total += w.colliders.at(s).volume;
  glm::mat3 sum(0.0f);
  for (uint32_t s : b.solids) {
    const ColliderRec& c = w.colliders.at(s);
    // If no part has volume the mass is shared equally, which avoids dividing by zero.
    const float share = total > 0.0f ? c.volume / total : 1.0f / float(b.solids.size());
    const float m = b.mass * share;
    btVector3 local;
    c.shape->calculateLocalInertia(m, local);
    const glm::mat3 r = glm::mat3_cast(c.local.rotation);
    const glm::mat3 diag(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z()));
    // Rotate each part's inertia into the body axes, then shift it to the centre of mass.
    const glm::vec3 d = c.local.position - b.com;
    // The parallel axis theorem: a 2 kg part 1 m up the y axis adds 2 to x and z and nothing to y.
    const glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    sum += r * diag * glm::transpose(r) + shift;
  }
  // Bullet keeps a diagonal tensor; products of inertia are dropped.
  return glm::max(glm::vec3(sum[0][0], sum[1][1], sum[2][2]), glm::vec3(1e-6f * b.mass));
}

// Bullet's transform sits at the centre of mass, so the offset is undone to get the body frame
// that callers work with.
Pose World::Impl::bodyPose(const BodyRec& b) const {
  return toPose(b.rb->getWorldTransform() * b.comOffset().inverse());
}

// The flag matters as well as the value: without it, Bullet would put the world's gravity back on
// a dynamic body when it is added to the world. Bullet turns the acceleration into a force using
// the current mass, so the mass has to be set before this runs.
void World::Impl::applyBodyGravity(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  if (b.isDynamic() && b.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(world.getGravity());
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Makes the Bullet body kinematic, static or dynamic, in that order of precedence. A kinematic
// body gets zero mass in Bullet while b.mass keeps its value, so switching back to dynamic
// restores it.
void World::Impl::applyBodyType(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  // Read before setMassProps, which sets the static flag itself for zero mass. Each branch then
  // writes back these cleared flags plus at most the one it needs.
  const int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body is kept active, so Bullet does not put it to sleep between moves.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else if (b.mass <= 0.0f) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    rb.forceActivationState(ACTIVE_TAG);  // Bullet puts static bodies to sleep as they are added
  } else {
    rb.setMassProps(b.mass, toBt(b.inertia));
    rb.setCollisionFlags(flags);
    // The forced call is needed because Bullet's plain setActivationState does not leave
    // DISABLE_DEACTIVATION.
    rb.forceActivationState(b.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
  // setMassProps changes only the local inertia; this brings the world-space one into line.
  rb.updateInertiaTensor();
  applyBodyGravity(b);
}

// The damping constant depends on the game step's length, so it has to be worked out again when
// dampingStep changes. Until a positive step is known, 0.02 s is assumed.
void World::Impl::applyDamping(BodyRec& b) {
  const float h = dampingStep > 0.0f ? dampingStep : 0.02f;
  b.rb->setDamping(bulletDamping(b.drag, h), bulletDamping(b.angularDrag, h));
}

// Turns the mask into factors of 0 or 1 per axis. With PositionZ frozen the linear factor is (1,
// 1, 0), and a velocity of (3, 2, 1) becomes (3, 2, 0).
void World::Impl::applyFreeze(BodyRec& b) {
  auto keep = [&](Freeze f) { return has(b.freeze, f) ? btScalar(0) : btScalar(1); };
  const btVector3 lin(keep(Freeze::PositionX), keep(Freeze::PositionY), keep(Freeze::PositionZ));
  const btVector3 ang(keep(Freeze::RotationX), keep(Freeze::RotationY), keep(Freeze::RotationZ));
  btRigidBody& rb = *b.rb;
  rb.setLinearFactor(lin);
  rb.setAngularFactor(ang);
  // A frozen axis stops at once, not just stops changing.
  rb.setLinearVelocity(rb.getLinearVelocity() * lin);
  rb.setAngularVelocity(rb.getAngularVelocity() * ang);
}

void World::Impl::applyCcd(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  // A zero motion threshold turns Bullet's swept test off.
  if (!b.continuous || b.solids.empty()) {
    rb.setCcdMotionThreshold(0);
    rb.setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 centre;
  btScalar radius;
  // Sizes come from the current shape, so this must run again after the shape changes. With a
  // bounding radius of 1 m, a move of more than 0.5 m in a sub-step is swept with a 0.4 m sphere.
  rb.getCollisionShape()->getBoundingSphere(centre, radius);
  rb.setCcdMotionThreshold(radius * 0.5f);
  rb.setCcdSweptSphereRadius(radius * 0.4f);
}

// The body takes the first solid's friction and bounciness. If another solid differs, the callback
// flag is set as well; otherwise it is cleared, so bodies with one surface skip the lookup.
void World::Impl::applyMaterials(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  bool mixed = false;
  if (!b.solids.empty()) {
    const ColliderRec& first = colliders.at(b.solids[0]);
    rb.setFriction(first.friction);
    rb.setRestitution(first.bounciness);
    for (uint32_t s : b.solids) {
      const ColliderRec& c = colliders.at(s);
      mixed = mixed || c.friction != first.friction || c.bounciness != first.bounciness;
    }
  }
  // Different surfaces on one body are looked up per contact point (see the contact hook).
  const int flag = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  rb.setCollisionFlags(mixed ? rb.getCollisionFlags() | flag : rb.getCollisionFlags() & ~flag);
}

// Moves the colliders that have a Bullet object of their own to where the body frame puts them.
// Colliders without one are passed over.
void World::Impl::syncFollowers(const BodyRec& b) {
  const btTransform frame = b.rb->getWorldTransform() * b.comOffset().inverse();
  for (uint32_t s : b.colliders) {
    ColliderRec& c = colliders.at(s);
    if (!c.object) continue;
    c.object->setWorldTransform(frame * toBt(c.local));
    if (c.inWorld) world.updateSingleAabb(c.object.get());
  }
}

// Does nothing if the body is already in the world, so repeated calls are harmless.
void World::Impl::addBodyToWorld(uint32_t slot) {
  BodyRec& b = bodies.at(slot);
  if (b.inWorld) return;
  world.addRigidBody(b.rb.get());
  b.inWorld = true;
  // Followers are placed before they are added below, so they do not enter the world at an old
  // position.
  syncFollowers(b);
  for (uint32_t s : b.colliders) {
    ColliderRec& c = colliders.at(s);
    if (c.object && c.enabled && !c.inWorld) addColliderObject(s);
  }
  for (uint32_t j : b.joints) updateJointPresence(j);
  listsDirty = true;
}

// Undoes addBodyToWorld in reverse order: joints, then collider objects, then the body. Bullet
// expects constraints to be gone before a body they refer to is removed.
void World::Impl::removeBodyFromWorld(uint32_t slot) {
  BodyRec& b = bodies.at(slot);
  if (!b.inWorld) return;
  // Cleared before the joints are updated, so they find the body already marked as out.
  b.inWorld = false;
  for (uint32_t j : b.joints) updateJointPresence(j);
  for (uint32_t s : b.colliders)
    if (colliders.at(s).inWorld) removeColliderObject(s);
  world.removeRigidBody(b.rb.get());
  listsDirty = true;
}

// Builds the Bullet shape again from the enabled, non-trigger colliders and applies every setting
// of the record to it. The body leaves the world first, because Bullet files it by kind and
// collision shape as it is added. pose is the body frame, not the centre of mass.
void World::Impl::rebuildBody(uint32_t slot, const Pose& pose) {
  BodyRec& b = bodies.at(slot);
  removeBodyFromWorld(slot);
  b.solids.clear();
  for (uint32_t s : b.colliders) {
    ColliderRec& c = colliders.at(s);
    // child is the collider's index within the body's shape; -1 means it has no part in it.
    c.child = -1;
    if (c.enabled && !c.trigger) b.solids.push_back(s);
  }
  std::unique_ptr<btCompoundShape> compound;
  // Used when there are no solids, so the Bullet body still has a valid shape.
  btCollisionShape* shape = &emptyShape;
  b.usesCompound = false;
  // A single collider sitting exactly on the centre of mass can be used directly, which saves a
  // compound around it.
  if (b.solids.size() == 1 && b.com == glm::vec3(0.0f) && isIdentity(colliders.at(b.solids[0]).local)) {
    ColliderRec& c = colliders.at(b.solids[0]);
    c.child = 0;
    shape = c.shape.get();
  } else if (!b.solids.empty()) {
    compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    // Children are placed relative to the centre of mass: with com (0, 1, 0), a collider at (0, 3,
    // 0) goes to (0, 2, 0).
    const btTransform toCom = b.comOffset().inverse();
    for (size_t i = 0; i < b.solids.size(); ++i) {
      ColliderRec& c = colliders.at(b.solids[i]);
      c.child = int(i);
      // The compound holds plain pointers; the shapes stay owned by the collider records and must
      // outlive it.
      compound->addChildShape(toCom * toBt(c.local), c.shape.get());
    }
    shape = compound.get();
    b.usesCompound = true;
  }
  // The body gets its new shape before the next line frees the old compound, so it does not point
  // at a deleted shape.
  b.rb->setCollisionShape(shape);
  b.compound = std::move(compound);
  // Comes before applyBodyType, which hands b.inertia to Bullet. A tensor set by the caller is
  // kept.
  if (!b.customInertia) b.inertia = computeInertia(*this, b);
  applyBodyType(b);
  applyMaterials(b);
  applyDamping(b);
  applyFreeze(b);
  applyCcd(b);
  const btTransform t = toBt(pose) * b.comOffset();
  b.rb->setWorldTransform(t);
  // Without this, Bullet could interpolate from the old place to the new one.
  b.rb->setInterpolationWorldTransform(t);
  // The world-space inertia depends on the rotation just set.
  b.rb->updateInertiaTensor();
  if (b.enabled) addBodyToWorld(slot);
  listsDirty = true;
}

// --- World: bodies -------------------------------------------------------------------------

namespace {
// Shared by the calls that change a body: true, with a warning, when the handle lookup gave null.
// The getters skip this and quietly return a default.
bool staleBody(const void* rec) {
  if (!rec) log::warn("physics: call on a stale body handle");
  return !rec;
}
}  // namespace

// Copies the description into a record, then lets rebuildBody do the real set-up. Negative mass
// and drag are raised to 0, and a mass of 0 makes the body static.
BodyId World::createBody(const BodyDesc& d) {
  Impl& w = *impl_;
  BodyRec rec;
  rec.mass = std::max(0.0f, d.mass);
  rec.com = d.centerOfMass;
  rec.drag = std::max(0.0f, d.drag);
  rec.angularDrag = std::max(0.0f, d.angularDrag);
  rec.maxAngularVelocity = std::max(0.0f, d.maxAngularVelocity);
  rec.freeze = d.freeze;
  rec.useGravity = d.useGravity;
  rec.kinematic = d.kinematic;
  rec.canSleep = d.canSleep;
  rec.continuous = d.continuous;
  rec.user = d.user;
  rec.userId = d.userId;
  // Zero mass and the empty shape are placeholders until rebuildBody runs. There is no motion
  // state, so poses are read straight from the Bullet body.
  rec.rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &w.emptyShape));
  const BodyId id = w.bodies.insert<BodyId>(std::move(rec));
  // rec has been moved from, so the stored record is looked up by its slot.
  BodyRec& b = w.bodies.at(id.slot);
  b.rb->setUserPointer(&w);
  // The slot and the kind tag lead from a Bullet object back to its record.
  b.rb->setUserIndex(int(id.slot));
  b.rb->setUserIndex2(kObjectBody);
  b.rb->setSleepingThresholds(0.1f, 0.1f);
  if (!w.config.gyroscopic) b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  w.rebuildBody(id.slot, d.pose);
  // Velocities are multiplied by the factors that applyFreeze set during the rebuild, so frozen
  // axes start at rest.
  b.rb->setLinearVelocity(toBt(d.linearVelocity) * b.rb->getLinearFactor());
  b.rb->setAngularVelocity(toBt(d.angularVelocity) * b.rb->getAngularFactor());
  return id;
}

// Takes things down in order: joints, world presence, attached colliders, then the record. A stale
// handle is ignored without a warning.
void World::destroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (!b) return;
  // Both loops walk copies, so they do not depend on what the removal calls do to the body's own
  // lists.
  const std::vector<uint32_t> joints = b->joints;
  for (uint32_t j : joints) removeJoint(w.joints.handle<JointId>(j));
  w.removeBodyFromWorld(id.slot);
  const std::vector<uint32_t> attached = b->colliders;
  for (uint32_t s : attached) {
    w.forgetTouches(s);
    // A key packs two collider slots, one in each 32-bit half. Pairs naming this slot are dropped,
    // or a later collider in the same slot would inherit them.
    std::erase_if(w.ignoredPairs, [&](uint64_t k) { return uint32_t(k >> 32) == s || uint32_t(k) == s; });
    w.colliders.erase(w.colliders.handle<ColliderId>(s));
  }
  w.bodies.erase(id);
  w.listsDirty = true;
}

bool World::isValid(BodyId id) const { return impl_->body(id) != nullptr; }

void World::setEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b) || b->enabled == enabled) return;
  b->enabled = enabled;
  if (enabled) {
    w.addBodyToWorld(id.slot);
  } else {
    // Touches are forgotten while the colliders are still in the world, before the body and its
    // followers leave.
    for (uint32_t s : b->colliders) w.forgetTouches(s);
    w.removeBodyFromWorld(id.slot);
  }
}

bool World::isEnabled(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->enabled;
}

void World::setUser(BodyId id, void* user, uint64_t userId) {
  if (BodyRec* b = impl_->body(id)) {
    b->user = user;
    b->userId = userId;
  }
}

void* World::user(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->user : nullptr;
}

uint64_t World::userId(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->userId : 0;
}

// Goes through a full rebuild because a change to or from 0 turns the body static or dynamic. Pose
// and velocities are read first, and the velocities are written back afterwards.
void World::setMass(BodyId id, float kg) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b)) return;
  const Pose p = w.bodyPose(*b);
  const btVector3 v = b->rb->getLinearVelocity(), av = b->rb->getAngularVelocity();
  b->mass = std::max(0.0f, kg);
  w.rebuildBody(id.slot, p);
  b->rb->setLinearVelocity(v);
  b->rb->setAngularVelocity(av);
}

float World::mass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->mass : 0.0f;
}

void World::setCenterOfMass(BodyId id, glm::vec3 local) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b)) return;
  // Must be read before com changes: the body frame then stays put while Bullet's origin moves to
  // the new centre of mass.
  const Pose p = w.bodyPose(*b);
  const btVector3 v = b->rb->getLinearVelocity(), av = b->rb->getAngularVelocity();
  b->com = local;
  w.rebuildBody(id.slot, p);
  b->rb->setLinearVelocity(v);
  b->rb->setAngularVelocity(av);
}

glm::vec3 World::centerOfMass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->com : glm::vec3(0.0f);
}

// The given tensor survives later rebuilds until resetInertiaTensor is called. Negative components
// become 0, which Bullet treats as no rotation about that axis. For a static or kinematic body the
// value is only stored, and applyBodyType uses it once the body is dynamic.
void World::setInertiaTensor(BodyId id, glm::vec3 diagonal) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b)) return;
  b->customInertia = true;
  b->inertia = glm::max(diagonal, glm::vec3(0.0f));
  if (b->isDynamic()) {
    b->rb->setMassProps(b->mass, toBt(b->inertia));
    b->rb->updateInertiaTensor();
  }
}

// Goes back to the inertia worked out from the current solids, and lets later rebuilds recompute
// it.
void World::resetInertiaTensor(BodyId id) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b)) return;
  b->customInertia = false;
  b->inertia = computeInertia(w, *b);
  if (b->isDynamic()) {
    b->rb->setMassProps(b->mass, toBt(b->inertia));
    b->rb->updateInertiaTensor();
  }
}

glm::vec3 World::inertiaTensor(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->inertia : glm::vec3(0.0f);
}

void World::setDrag(BodyId id, float drag) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->drag = std::max(0.0f, drag);
  impl_->applyDamping(*b);
}

float World::drag(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->drag : 0.0f;
}

void World::setAngularDrag(BodyId id, float drag) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->angularDrag = std::max(0.0f, drag);
  impl_->applyDamping(*b);
}

float World::angularDrag(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->angularDrag : 0.0f;
}

void World::setUseGravity(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->useGravity = on;
  impl_->applyBodyGravity(*b);
  // A sleeping body would otherwise hang in place after gravity is switched on.
  b->rb->activate(true);
}

bool World::useGravity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->useGravity;
}

// Needs a rebuild because Bullet treats kinematic and dynamic bodies differently from the moment
// they are added. A pending target is dropped.
void World::setKinematic(BodyId id, bool on) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b) || b->kinematic == on) return;
  const Pose p = w.bodyPose(*b);
  b->kinematic = on;
  b->hasTarget = false;
  w.rebuildBody(id.slot, p);
}

bool World::isKinematic(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->kinematic;
}

// Only stores the target; nothing moves here, and a later call replaces an earlier one.
void World::setKinematicTarget(BodyId id, const Pose& target) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  if (!b->kinematic) {
    log::warn("physics: setKinematicTarget on a body that is not kinematic");
    return;
  }
  b->hasTarget = true;
  b->target = target;
}

void World::setContinuous(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->continuous = on;
  impl_->applyCcd(*b);
}

// Puts the body at the pose at once, with no sweep in between, and leaves its velocities alone.
void World::teleport(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  BodyRec* b = w.body(id);
  if (staleBody(b)) return;
  const btTransform t = toBt(pose) * b->comOffset();
  btRigidBody& rb = *b->rb;
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  rb.updateInertiaTensor();
  // A target set earlier would otherwise still be pending after the jump.
  b->hasTarget = false;
  // The bounding box is refreshed here, so queries made before the next step find the body at its
  // new place.
  if (b->inWorld) w.world.updateSingleAabb(&rb);
  w.syncFollowers(*b);
  if (b->isDynamic()) rb.activate(true);
}

Pose World::pose(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? impl_->bodyPose(*b) : Pose{};
}

glm::vec3 World::position(BodyId id) const { return pose(id).position; }
glm::quat World::rotation(BodyId id) const { return pose(id).rotation; }

glm::vec3 World::worldCenterOfMass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? toGlm(b->rb->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

void World::setLinearVelocity(BodyId id, glm::vec3 v) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  // Components along frozen axes are multiplied by 0, so a caller cannot move a frozen axis this
  // way.
  b->rb->setLinearVelocity(toBt(v) * b->rb->getLinearFactor());
  if (b->isDynamic()) b->rb->activate(true);
}

glm::vec3 World::linearVelocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

// Here w is the angular velocity, not the world implementation as in other methods.
void World::setAngularVelocity(BodyId id, glm::vec3 w) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->rb->setAngularVelocity(toBt(w) * b->rb->getAngularFactor());
  if (b->isDynamic()) b->rb->activate(true);
}

glm::vec3 World::angularVelocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

// Adds the spin's share to the linear velocity, v + ω × r, with r measured from the centre of
// mass. With v (1, 0, 0), ω (0, 0, 2) and r (0, 1, 0) the result is (-1, 0, 0).
glm::vec3 World::pointVelocity(BodyId id, glm::vec3 worldPoint) const {
  const BodyRec* b = impl_->body(id);
  if (!b) return glm::vec3(0.0f);
  return toGlm(b->rb->getVelocityInLocalPoint(toBt(worldPoint) - b->rb->getCenterOfMassPosition()));
}

// Stores the cap and marks the lists dirty; the current spin is not cut here.
void World::setMaxAngularVelocity(BodyId id, float radPerSec) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->maxAngularVelocity = std::max(0.0f, radPerSec);
  impl_->listsDirty = true;
}

float World::maxAngularVelocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->maxAngularVelocity : 0.0f;
}

namespace {
// The common gate for forces and impulses: it gives null for a stale handle or a body that is not
// dynamic, and wakes the others so the push takes effect. Callers do nothing on null.
btRigidBody* pushable(World::Impl& w, BodyId id) {
  BodyRec* b = w.body(id);
  if (staleBody(b) || !b->isDynamic()) return nullptr;
  b->rb->activate(true);
  return b->rb.get();
}
}  // namespace

void World::addForce(BodyId id, glm::vec3 force) {
  if (btRigidBody* rb = pushable(*impl_, id)) rb->applyCentralForce(toBt(force));
}

// Bullet wants the lever arm from the centre of mass in world axes, not the world point itself.
void World::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint) {
  if (btRigidBody* rb = pushable(*impl_, id))
    rb->applyForce(toBt(force), toBt(worldPoint) - rb->getCenterOfMassPosition());
}

void World::addTorque(BodyId id, glm::vec3 torque) {
  if (btRigidBody* rb = pushable(*impl_, id)) rb->applyTorque(toBt(torque));
}

// An impulse changes the velocity at once, by 2 m/s for 4 N·s on 2 kg, whereas a force is gathered
// up and acts over the step.
void World::addImpulse(BodyId id, glm::vec3 impulse) {
  if (btRigidBody* rb = pushable(*impl_, id)) rb->applyCentralImpulse(toBt(impulse));
}

void World::addImpulseAtPosition(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
  if (btRigidBody* rb = pushable(*impl_, id))
    rb->applyImpulse(toBt(impulse), toBt(worldPoint) - rb->getCenterOfMassPosition());
}

void World::addAngularImpulse(BodyId id, glm::vec3 impulse) {
  if (btRigidBody* rb = pushable(*impl_, id)) rb->applyTorqueImpulse(toBt(impulse));
}

// Freezing an axis zeroes its velocity, and lifting the freeze later does not bring it back.
void World::setFreeze(BodyId id, Freeze mask) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->freeze = mask;
  impl_->applyFreeze(*b);
  if (b->isDynamic()) b->rb->activate(true);
}

Freeze World::freeze(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->freeze : Freeze::None;
}

void World::setSleepingAllowed(BodyId id, bool allowed) {
  BodyRec* b = impl_->body(id);
  if (staleBody(b)) return;
  b->canSleep = allowed;
  // Forced, since a plain change of state would not take the body out of DISABLE_DEACTIVATION.
  if (b->isDynamic()) b->rb->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

bool World::isSleeping(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void World::wakeUp(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (b && b->isDynamic()) b->rb->activate(true);
}

}  // namespace sl::phys
