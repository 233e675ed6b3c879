// Joints: hinges (Bullet's hinge, or a sprung 6-dof when the hinge has a spring) and the
// configurable 6-dof joint (btGeneric6DofSpring2Constraint).
#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/physics/WorldImpl.hpp"

namespace sl::phys {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Bullet measures joint angles (its hinge's, and every angle of its 6-dof) as a relative to
// b; ours are b relative to a. Angles, limits, targets and rates all flip.
constexpr btScalar kHingeSign = -1;

// The null id maps to Bullet's shared fixed body, so a constraint has two bodies even when one
// side is the world. Only the slot is used here, so a stale handle goes unnoticed; run checkBodies
// first.
btRigidBody& rigidOf(World::Impl& w, BodyId id) {
  return id ? *w.bodies.at(id.slot).rb : btTypedConstraint::getFixedBody();
}

// A world frame whose `axis` column (0 = x, 2 = z) points along dir.
btTransform frameAlong(glm::vec3 anchor, glm::vec3 dir, int axis) {
  const btVector3 from = axis == 0 ? btVector3(1, 0, 0) : btVector3(0, 0, 1);
  btVector3 to = toBt(dir);
  // A direction shorter than about 1e-6 cannot be normalised reliably. Falling back to the frame's
  // own axis gives an unrotated frame.
  if (to.length2() < 1e-12f) to = from;
  to.normalize();
  // The shortest arc fixes where the axis points but leaves the twist about it arbitrary. That
  // does no harm, as both bodies get their local frame from this one and the angle therefore
  // starts at 0.
  return btTransform(shortestArcQuat(from, to), toBt(anchor));
}

// The joint frame as seen from a body (the world's fixed body sits at the origin).
btTransform localFrame(btRigidBody& rb, const btTransform& world) {
  // Both bodies convert the same world frame, so the two local frames coincide at creation, and
  // that is the rest state. For an unrotated body at x = 2 and a frame at x = 5, the local origin
  // is x = 3.
  return rb.getCenterOfMassTransform().inverse() * world;
}

// Has to pass before rigidOf() and addJoint(), which index by slot without looking at the handle's
// validity. needB is set for the 6-dof joint, whose b may not be the world.
bool checkBodies(World::Impl& w, BodyId a, BodyId b, bool needB) {
  if ((a && !w.body(a)) || (b && !w.body(b))) {
    log::error("physics: joint on a stale body handle");
    return false;
  }
  if ((!a && !b) || a == b || (needB && !b)) {
    log::error("physics: a joint needs two different bodies (or one body and the world)");
    return false;
  }
  return true;
}

// Indices 0 to 2 are linear axes in metres, 3 to 5 angular ones in radians. Bullet reads equal
// limits as locked and lower above upper as free, so a Limited pair is sorted first: 30 and -30
// passed as they are would free the axis.
void setAxis(btGeneric6DofSpring2Constraint& c, int index, Motion m, btScalar lo, btScalar hi) {
  switch (m) {
    case Motion::Locked:
      c.setLimit(index, 0, 0);
      break;
    case Motion::Limited:
      c.setLimit(index, std::min(lo, hi), std::max(lo, hi));
      break;
    case Motion::Free:
      c.setLimit(index, 1, -1);
      break;  // lower above upper: no limit
  }
}

// Damping alone is enough to switch the spring on, which gives a damper without a pull. The target
// must already be in Bullet's units and sign: metres for index 0 to 2, flipped radians for 3 to 5.
void setSpring(btGeneric6DofSpring2Constraint& c, int index, float stiffness, float damping, float target) {
  const bool on = stiffness > 0.0f || damping > 0.0f;
  c.enableSpring(index, on);
  if (!on) return;
  c.setStiffness(index, std::max(0.0f, stiffness));
  c.setDamping(index, std::max(0.0f, damping));
  c.setEquilibriumPoint(index, target);
}

}  // namespace

void World::Impl::updateJointPresence(uint32_t slot) {
  JointRec& j = joints.at(slot);
  // A constraint may be in Bullet's world only while both its bodies are, and the fixed world
  // counts as present. Comparing with inWorld makes repeated calls harmless, so a constraint is
  // not added or removed twice.
  auto present = [&](BodyId id) { return !id || bodies.at(id.slot).inWorld; };
  const bool want = present(j.a) && present(j.b);
  if (want == j.inWorld) return;
  if (want)
    world.addConstraint(j.constraint.get(), !j.collideConnected && j.a && j.b);
  else
    world.removeConstraint(j.constraint.get());
  j.inWorld = want;
}

void World::Impl::applyMotor(JointRec& j) {
  if (j.kind == JointKind::Hinge) {
    // Bullet's hinge motor takes an impulse per sub-step.
    const float sub = motorSubStep > 0.0f ? motorSubStep : config.subStep;
    // Torque times sub-step gives the impulse: 60 N·m over 0.01 s is 0.6 N·m·s. When the sub-step
    // length changes this has to run again, or the motor's strength changes with it.
    static_cast<btHingeConstraint*>(j.constraint.get())
        ->enableAngularMotor(j.motorOn, kHingeSign * j.motorRate, j.motorTorque * sub);
  } else if (j.kind == JointKind::SpringHinge) {
    // The 6-dof motor takes the torque itself, so no sub-step factor here. Index 3 is the rotation
    // about x, the hinge axis of this kind.
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    c->enableMotor(3, j.motorOn);
    c->setTargetVelocity(3, kHingeSign * j.motorRate);
    c->setMaxMotorForce(3, j.motorTorque);
  }
}

namespace {

// Stores the record first, because the body lists and updateJointPresence() work with its slot.
// removeJoint() undoes these steps.
JointId addJoint(World::Impl& w, JointRec&& rec) {
  const JointId id = w.joints.insert<JointId>(std::move(rec));
  JointRec& j = w.joints.at(id.slot);
  if (j.a) w.bodies.at(j.a.slot).joints.push_back(id.slot);
  if (j.b) w.bodies.at(j.b.slot).joints.push_back(id.slot);
  w.updateJointPresence(id.slot);
  // A sleeping body would not respond to its new joint, so both are woken.
  for (BodyId body : {j.a, j.b})
    if (body) w.bodies.at(body.slot).rb->activate(true);
  // Jointed bodies stop colliding: let the broadphase drop their pair now.
  if (j.a && j.b && !j.collideConnected) w.refresh(w.bodies.at(j.a.slot).rb.get());
  return id;
}

}  // namespace

JointId World::addHinge(const HingeDesc& d) {
  Impl& w = *impl_;
  if (!checkBodies(w, d.a, d.b, false)) return {};
  btRigidBody& ra = rigidOf(w, d.a);
  btRigidBody& rb = rigidOf(w, d.b);
  JointRec rec;
  rec.a = d.a;
  rec.b = d.b;
  rec.collideConnected = d.collideConnected;
  rec.user = d.user;
  rec.userId = d.userId;
  // The descriptor's degrees become radians here, still as b relative to a; the sign flips where
  // they are handed to Bullet.
  const btScalar lo = d.minAngle * kDegToRad, hi = d.maxAngle * kDegToRad;
  if (!d.useSpring) {
    // Bullet's hinge turns about the frame's z axis.
    const btTransform frame = frameAlong(d.anchor, d.axis, 2);
    auto c = std::make_unique<btHingeConstraint>(ra, rb, localFrame(ra, frame), localFrame(rb, frame));
    // Negating a range swaps its ends: -30 to 90 degrees becomes -90 to 30. Taking min and max
    // also puts right a pair given in reverse. Without this call Bullet's hinge turns freely.
    if (d.useLimits) c->setLimit(std::min(-hi, -lo), std::max(-hi, -lo));
    rec.kind = JointKind::Hinge;
    rec.constraint = std::move(c);
  } else {
    // A hinge that springs toward an angle: all held but the rotation about x.
    const btTransform frame = frameAlong(d.anchor, d.axis, 0);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, localFrame(ra, frame),
                                                              localFrame(rb, frame));
    // Locks the three linear axes and the rotations about y and z, leaving index 3 as the one
    // degree of freedom.
    for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
    c->setLimit(4, 0, 0);
    c->setLimit(5, 0, 0);
    if (d.useLimits)
      c->setLimit(3, std::min(-hi, -lo), std::max(-hi, -lo));
    else
      c->setLimit(3, 1, -1);
    // The tiny floor keeps the spring enabled when stiffness and damping are both 0, since
    // setSpring() would otherwise return before setting the target. A target of 45 degrees goes in
    // as about -0.785 rad.
    setSpring(*c, 3, std::max(d.stiffness, 1e-6f), d.damping, kHingeSign * d.targetAngle * kDegToRad);
    rec.kind = JointKind::SpringHinge;
    rec.constraint = std::move(c);
  }
  return addJoint(w, std::move(rec));
}

JointId World::addSixDof(const SixDofDesc& d) {
  Impl& w = *impl_;
  if (!checkBodies(w, d.a, d.b, true)) return {};
  btRigidBody& ra = rigidOf(w, d.a);
  btRigidBody& rb = rigidOf(w, d.b);
  const btTransform frame(toBt(d.frame), toBt(d.anchor));
  auto c =
      std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, localFrame(ra, frame), localFrame(rb, frame));
  for (int i = 0; i < 3; ++i) {
    setAxis(*c, i, d.linear[size_t(i)], d.linearLower[i], d.linearUpper[i]);
    // The flipped upper limit goes in as the lower one: -10 to 40 degrees becomes -40 to 10. The
    // linear values above keep their sign, as Bullet already measures them as b's anchor in a's
    // frame.
    setAxis(*c, i + 3, d.angular[size_t(i)], kHingeSign * d.angularUpper[i] * kDegToRad,
            kHingeSign * d.angularLower[i] * kDegToRad);
    setSpring(*c, i, d.linearStiffness[i], d.linearDamping[i], d.targetPosition[i]);
    setSpring(*c, i + 3, d.angularStiffness[i], d.angularDamping[i],
              kHingeSign * d.targetAngles[i] * kDegToRad);
  }
  JointRec rec;
  rec.kind = JointKind::SixDof;
  rec.a = d.a;
  rec.b = d.b;
  rec.collideConnected = d.collideConnected;
  // Kept so that targetPosition() can answer without asking the constraint.
  rec.target = d.targetPosition;
  rec.user = d.user;
  rec.userId = d.userId;
  rec.constraint = std::move(c);
  return addJoint(w, std::move(rec));
}

void World::removeJoint(JointId id) {
  Impl& w = *impl_;
  JointRec* j = w.joint(id);
  if (!j) return;
  // The record owns the constraint, so Bullet must let go of it before the record is erased below.
  if (j->inWorld) w.world.removeConstraint(j->constraint.get());
  j->inWorld = false;
  // Worked out now because j points into the record and is dead after the erase; the copy of a
  // further down is there for the same reason.
  const bool kept = j->a && j->b && !j->collideConnected;
  for (BodyId body : {j->a, j->b}) {
    if (!body) continue;
    BodyRec& b = w.bodies.at(body.slot);
    // The body's list holds bare slots, so an entry left behind could later refer to another joint
    // in the same slot.
    std::erase(b.joints, id.slot);
    // A resting body that the joint held up must wake to start falling.
    if (b.isDynamic()) b.rb->activate(true);
  }
  const BodyId a = j->a;
  w.joints.erase(id);
  // The pair filter kept the two apart; now they may collide, even if neither moves.
  if (kept) w.refresh(w.bodies.at(a.slot).rb.get());
}

bool World::isValid(JointId id) const { return impl_->joint(id) != nullptr; }

void World::setUser(JointId id, void* user, uint64_t userId) {
  // A stale id is ignored here, and the two getters below answer it with null and 0.
  if (JointRec* j = impl_->joint(id)) {
    j->user = user;
    j->userId = userId;
  }
}

void* World::user(JointId id) const {
  const JointRec* j = impl_->joint(id);
  return j ? j->user : nullptr;
}

uint64_t World::userId(JointId id) const {
  const JointRec* j = impl_->joint(id);
  return j ? j->userId : 0;
}

// A stale id and a 6-dof joint both read 0, so 0 alone does not prove a hinge at rest.
float World::hingeAngle(JointId id) const {
  const JointRec* j = impl_->joint(id);
  if (!j) return 0.0f;
  if (j->kind == JointKind::Hinge)
    return kHingeSign * static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * kRadToDeg;
  if (j->kind == JointKind::SpringHinge) {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    // The 6-dof constraint caches its angles. Recomputing them from the bodies' current placement
    // keeps the reading from lagging behind. getAngle() counts angular axes from 0, so this 0 is
    // the axis that setLimit calls 3.
    c->calculateTransforms();
    return kHingeSign * c->getAngle(0) * kRadToDeg;
  }
  return 0.0f;
}

void World::setHingeLimits(JointId id, bool use, float minDeg, float maxDeg) {
  JointRec* j = impl_->joint(id);
  if (!j) return;
  // Sorted before the flip, so -hi is not above -lo below; a reversed pair would read as no limit,
  // which is what 1, -1 asks for on purpose.
  const btScalar lo = std::min(minDeg, maxDeg) * kDegToRad, hi = std::max(minDeg, maxDeg) * kDegToRad;
  if (j->kind == JointKind::Hinge) {
    auto* c = static_cast<btHingeConstraint*>(j->constraint.get());
    if (use)
      c->setLimit(-hi, -lo);
    else
      c->setLimit(1, -1);
  } else if (j->kind == JointKind::SpringHinge) {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
    if (use)
      c->setLimit(3, -hi, -lo);
    else
      c->setLimit(3, 1, -1);
  }
  for (BodyId body : {j->a, j->b})
    if (body) impl_->bodies.at(body.slot).rb->activate(true);
}

// The settings are stored in the record so that applyMotor() can be run again from them.
// targetRate is passed on without conversion and so is in rad/s, b relative to a; a negative
// torque counts as 0.
void World::setHingeMotor(JointId id, bool on, float targetRate, float maxTorque) {
  JointRec* j = impl_->joint(id);
  if (!j || j->kind == JointKind::SixDof) return;
  j->motorOn = on;
  j->motorRate = targetRate;
  j->motorTorque = std::max(0.0f, maxTorque);
  impl_->applyMotor(*j);
  for (BodyId body : {j->a, j->b})
    if (body) impl_->bodies.at(body.slot).rb->activate(true);
}

// Moves the spring's rest angle and wakes the bodies, as sleeping ones would not follow it. A
// plain hinge has no spring, so the call does nothing there.
void World::setHingeTarget(JointId id, float degrees) {
  JointRec* j = impl_->joint(id);
  if (!j || j->kind != JointKind::SpringHinge) return;
  static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get())
      ->setEquilibriumPoint(3, kHingeSign * degrees * kDegToRad);
  for (BodyId body : {j->a, j->b})
    if (body) impl_->bodies.at(body.slot).rb->activate(true);
}

void World::setTargetPosition(JointId id, glm::vec3 target) {
  JointRec* j = impl_->joint(id);
  if (!j || j->kind != JointKind::SixDof) return;
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
  // Linear targets keep their sign, unlike the angles in setTargetAngles(). An axis whose spring
  // is off stores the point but is not pulled toward it.
  for (int i = 0; i < 3; ++i) c->setEquilibriumPoint(i, target[i]);
  j->target = target;
  for (BodyId body : {j->a, j->b})
    if (body) impl_->bodies.at(body.slot).rb->activate(true);
}

// This is the target last set, not where the body is; relativePosition() measures that.
glm::vec3 World::targetPosition(JointId id) const {
  const JointRec* j = impl_->joint(id);
  return j ? j->target : glm::vec3(0.0f);
}

void World::setTargetAngles(JointId id, glm::vec3 degrees) {
  JointRec* j = impl_->joint(id);
  if (!j || j->kind != JointKind::SixDof) return;
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get());
  // Angular axes start at index 3, so a y target of 90 degrees goes to index 4 as about -1.571
  // rad.
  for (int i = 0; i < 3; ++i) c->setEquilibriumPoint(i + 3, kHingeSign * degrees[i] * kDegToRad);
  for (BodyId body : {j->a, j->b})
    if (body) impl_->bodies.at(body.slot).rb->activate(true);
}

namespace {

// World transforms of the two joint frames.
void jointFrames(const JointRec& j, btTransform& fa, btTransform& fb) {
  const btTypedConstraint& c = *j.constraint;
  const btTransform ta = c.getRigidBodyA().getCenterOfMassTransform();
  const btTransform tb = c.getRigidBodyB().getCenterOfMassTransform();
  // The kind decides which cast is valid: SpringHinge and SixDof are both built on the 6-dof
  // constraint, Hinge is not. The stored frames are relative to each body's centre of mass, hence
  // the multiplication.
  if (j.kind == JointKind::Hinge) {
    auto& h = static_cast<const btHingeConstraint&>(c);
    fa = ta * h.getAFrame();
    fb = tb * h.getBFrame();
  } else {
    auto& g = static_cast<const btGeneric6DofSpring2Constraint&>(c);
    fa = ta * g.getFrameOffsetA();
    fb = tb * g.getFrameOffsetB();
  }
}

}  // namespace

// Zero at creation, where the two frames coincide. On locked linear axes it shows how far the
// joint is pulled apart; on free or limited ones it includes permitted travel.
float World::anchorSeparation(JointId id) const {
  const JointRec* j = impl_->joint(id);
  if (!j) return 0.0f;
  btTransform fa, fb;
  jointFrames(*j, fa, fb);
  return (fb.getOrigin() - fa.getOrigin()).length();
}

glm::vec3 World::relativePosition(JointId id) const {
  const JointRec* j = impl_->joint(id);
  if (!j) return glm::vec3(0.0f);
  btTransform fa, fb;
  jointFrames(*j, fa, fb);
  // Expresses b's anchor in a's joint frame, the same space as targetPosition. With a's unrotated
  // frame at (1, 0, 0) and b's anchor at (1, 2, 0), the result is (0, 2, 0).
  return toGlm(fa.invXform(fb.getOrigin()));
}

}  // namespace sl::phys
