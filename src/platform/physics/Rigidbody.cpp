// The Rigidbody component: scene fields, run-time calls, and joining the scene's physics.
#include "platform/physics/Rigidbody.hpp"

#include <array>

#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Placement.hpp"

namespace sl {
namespace {

struct ConstraintName {
  const char* name;
  uint32_t mask;
};

// Groups first: the names a mask is written back with.
constexpr std::array<ConstraintName, 9> kConstraintNames{{
    {"freezeAll", FreezeAll},
    {"freezePosition", FreezePosition},
    {"freezeRotation", FreezeRotation},
    {"freezePositionX", FreezePositionX},
    {"freezePositionY", FreezePositionY},
    {"freezePositionZ", FreezePositionZ},
    {"freezeRotationX", FreezeRotationX},
    {"freezeRotationY", FreezeRotationY},
    {"freezeRotationZ", FreezeRotationZ},
}};

// Takes names greedily and clears the bits each one covers, so no axis is named twice.
// FreezePosition with FreezeRotationX fails freezeAll, matches freezePosition, and the one bit
// left gives freezeRotationX. Bits outside the table give no name.
std::vector<std::string> namesOf(uint32_t mask) {
  std::vector<std::string> out;
  for (const ConstraintName& c : kConstraintNames)
    if ((mask & c.mask) == c.mask) {
      out.emplace_back(c.name);
      mask &= ~c.mask;
    }
  return out;
}

}  // namespace

// Joins the masks of all names, so order, repeats and overlapping groups do not matter, and an
// empty list gives None. The first unknown name throws.
uint32_t Rigidbody::constraintsFromNames(const std::vector<std::string>& names) {
  uint32_t mask = None;
  for (const std::string& n : names) {
    const ConstraintName* found = nullptr;
    for (const ConstraintName& c : kConstraintNames)
      if (n == c.name) found = &c;
    if (!found)
      throw SceneError("constraints: unknown constraint \"" + n +
                       "\" (use freezePositionX/Y/Z, freezeRotationX/Y/Z, freezePosition, freezeRotation "
                       "or freezeAll)");
    mask |= found->mask;
  }
  return mask;
}

// Makes the body on demand: if the component has joined but has no body yet, the system is synced
// first and body_ checked again. A non-null result therefore means body_ is set, which the callers
// below rely on.
phys::World* Rigidbody::world() const {
  if (!system_) return nullptr;
  if (!body_) system_->sync();
  return body_ ? &system_->world() : nullptr;
}

glm::vec3 Rigidbody::velocity() const {
  if (phys::World* w = world()) return w->linearVelocity(body_);
  return startVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  // Without a body the value is kept in startVelocity_, which velocity() also reads, so a set
  // value can be read back either way.
  if (phys::World* w = world()) w->setLinearVelocity(body_, v);
  else startVelocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (phys::World* w = world()) return w->angularVelocity(body_);
  return startAngular_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
  if (phys::World* w = world()) w->setAngularVelocity(body_, v);
  else startAngular_ = v;
}

void Rigidbody::addForce(const glm::vec3& f) {
  // Unlike velocities, forces, torques and impulses are not stored: with no body the call does
  // nothing.
  if (phys::World* w = world()) w->addForce(body_, f);
}

void Rigidbody::addTorque(const glm::vec3& t) {
  if (phys::World* w = world()) w->addTorque(body_, t);
}

void Rigidbody::addImpulse(const glm::vec3& j) {
  if (phys::World* w = world()) w->addImpulse(body_, j);
}

void Rigidbody::addImpulseAtPosition(const glm::vec3& j, const glm::vec3& worldPoint) {
  if (phys::World* w = world()) w->addImpulseAtPosition(body_, j, worldPoint);
}

void Rigidbody::addAngularImpulse(const glm::vec3& j) {
  if (phys::World* w = world()) w->addAngularImpulse(body_, j);
}

uint32_t Rigidbody::getConstraints() const { return mask_; }

void Rigidbody::setConstraints(uint32_t mask) {
  // Drops bits that name no axis, so mask_, the names and the body agree.
  mask_ = mask & FreezeAll;
  constraints = namesOf(mask_);
  // Constraints start at bit 1 and phys::Freeze at bit 0, hence the shift: FreezePositionY goes
  // from 4 to 2, and FreezeAll from 0x7E to 0x3F, which fits the byte.
  if (phys::World* w = world()) w->setFreeze(body_, phys::Freeze(uint8_t(mask_ >> 1)));
}

void Rigidbody::setMaxAngularVelocity(float radPerSec) {
  maxAngularVelocity = radPerSec;
  if (phys::World* w = world()) {
    w->setMaxAngularVelocity(body_, radPerSec);
    // Recording the value as applied keeps it from looking like a field change still to be passed
    // on.
    applied_.maxAngularVelocity = radPerSec;
  }
}

float Rigidbody::getMaxAngularVelocity() const { return maxAngularVelocity; }

void Rigidbody::setKinematic(bool on) {
  isKinematic = on;
  if (phys::World* w = world()) {
    w->setKinematic(body_, on);
    applied_.isKinematic = on;
  }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (phys::World* w = world()) return w->worldCenterOfMass(body_);
  // Before there is a body the automatic centre is not known, so the object's origin stands in. A
  // manual centre turns with the object: (0,1,0) under a quarter turn about z adds (-1,0,0).
  return object().position() + object().rotation() * (automaticCenterOfMass ? glm::vec3(0) : centerOfMass);
}

glm::vec3 Rigidbody::bodyPosition() const {
  if (phys::World* w = world()) return w->position(body_);
  return object().position();
}

void Rigidbody::awake() {
  try {
    // If a name is unknown the assignment never happens: mask_ keeps its earlier value, the error
    // is logged and the component carries on.
    mask_ = constraintsFromNames(constraints);
  } catch (const SceneError& e) {
    log::error(object().path(), ": Rigidbody: ", e.what());
  }
}

void Rigidbody::onEnable() { scene().system<PhysicsSystem>().join(*this); }

void Rigidbody::onDisable() {
  if (system_) system_->leave(*this);
}

void Rigidbody::onDestroy() {
  if (system_) system_->leave(*this);
}

void Rigidbody::onPlacementSet() {
  // Tests body_ directly instead of calling world(), so moving an object does not force its body
  // to be made.
  if (system_ && body_) system_->world().teleport(body_, physics::placementOf(object()));
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass)
      .field("centerOfMass", &Rigidbody::centerOfMass)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .field("neverSleep", &Rigidbody::neverSleep)
      .field("continuous", &Rigidbody::continuous)
      .field("constraints", &Rigidbody::constraints)
      .check([](const Rigidbody& rb) {
        // Called only for its exception; the mask is thrown away.
        constraintsFromNames(rb.constraints);
        // No body weighs nothing or less; past a thousand tonnes the solver loses the rider.
        if (!(rb.mass > 0 && rb.mass <= 1e6f))
          throw SceneError(str("mass: must be above 0 and at most 1e6 kg, got ", rb.mass));
        // Written as negated comparisons so that NaN is refused too. If both values are bad, the
        // message names drag.
        if (!(rb.drag >= 0) || !(rb.angularDrag >= 0))
          throw SceneError(std::string(rb.drag >= 0 ? "angularDrag" : "drag") + ": must not be negative");
      });
}

SL_REGISTER(Rigidbody);

}  // namespace sl
