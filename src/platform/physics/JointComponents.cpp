// Hinge and configurable joint components over the world's hinges and 6-dof joints. The
// world measures a joint's state as its body b relative to a; the component makes the
// connected body a and its own body b, so angles and targets read as "this object relative
// to the connected body", the way the game's rigs are written.
#include <algorithm>

#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sl {

// Clearing the flag first lets every enabling report anew a joint that cannot be made. After that
// the physics system is in charge of making it.
void Joint::onEnable() {
  reported_ = false;
  scene().system<PhysicsSystem>().join(*this);
}

// system_ is null for a joint that has not joined a system, and such a joint has nothing to leave.
// onDestroy relies on the same test.
void Joint::onDisable() {
  if (system_) system_->leave(*this);
}

void Joint::onDestroy() {
  if (system_) system_->leave(*this);
}

// A joint can have joined the system while its id is still empty, waiting for its bodies. Testing
// both makes this the one guard that angle() and setTargetPosition() need.
phys::World* Joint::madeIn() const { return system_ && id_ ? &system_->world() : nullptr; }

// The 1 in w lets the object's translation apply; the object's scale stretches the anchor offset
// too.
glm::vec3 Joint::worldAnchor() const { return glm::vec3(object().worldMatrix() * glm::vec4(anchor, 1.0f)); }

// --- HingeJoint --------------------------------------------------------------------------------

phys::JointId HingeJoint::create(phys::World& w, Rigidbody& a, Rigidbody* b) {
  phys::HingeDesc d;
  // An empty BodyId stands for the world, so a hinge without a connected body is held in place
  // there.
  d.a = b ? b->bodyId() : phys::BodyId{};
  d.b = a.bodyId();
  d.anchor = worldAnchor();
  // Cutting the matrix down to 3x3 drops the translation, which must not affect a direction. Scale
  // may change the length, hence the normalising below.
  const glm::vec3 dir = glm::mat3(object().worldMatrix()) * axis;
  // A zero axis, or one flattened by a zero scale, has no direction and would normalise to NaN, so
  // world z takes its place.
  d.axis = glm::dot(dir, dir) > 0 ? glm::normalize(dir) : glm::vec3(0, 0, 1);
  d.useLimits = useLimits;
  d.minAngle = minAngle;
  d.maxAngle = maxAngle;
  d.useSpring = useSpring;
  d.stiffness = spring;
  d.damping = damper;
  d.targetAngle = targetAngle;
  // The world stores this as a bare pointer, so it is good for no longer than the component lives.
  d.user = this;
  // These copies record what the world was given, so that sync() passes on later edits and nothing
  // else.
  appliedLimits_ = useLimits;
  appliedMin_ = minAngle;
  appliedMax_ = maxAngle;
  appliedTarget_ = targetAngle;
  return w.addHinge(d);
}

// Compares the public fields with the applied copies and sends the differences. The world's
// setters wake both bodies, so sending unchanged values at each step would keep a resting pair
// from ever sleeping.
void HingeJoint::sync(phys::World& w) {
  if (useLimits != appliedLimits_ || minAngle != appliedMin_ || maxAngle != appliedMax_) {
    w.setHingeLimits(jointId(), useLimits, minAngle, maxAngle);
    appliedLimits_ = useLimits;
    appliedMin_ = minAngle;
    appliedMax_ = maxAngle;
  }
  // A target changed while useSpring is off stays pending, because appliedTarget_ keeps the old
  // value. Turning useSpring on later does not add a spring: setHingeTarget ignores a hinge that
  // was made without one.
  if (useSpring && targetAngle != appliedTarget_) {
    w.setHingeTarget(jointId(), targetAngle);
    appliedTarget_ = targetAngle;
  }
}

// Reads 0 until the joint is made, the same value as at rest.
float HingeJoint::angle() const {
  phys::World* w = madeIn();
  return w ? w->hingeAngle(jointId()) : 0.0f;
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
  // connectedBody and anchor are inherited, so their plain member pointers have a type that points
  // into Joint. The casts turn them into pointers into HingeJoint, the type being described.
  t.field("connectedBody", static_cast<Ref<Rigidbody> HingeJoint::*>(&HingeJoint::connectedBody))
      .field("anchor", static_cast<glm::vec3 HingeJoint::*>(&HingeJoint::anchor))
      .field("axis", &HingeJoint::axis)
      .field("useLimits", &HingeJoint::useLimits)
      .field("minAngle", &HingeJoint::minAngle)
      .field("maxAngle", &HingeJoint::maxAngle)
      .field("useSpring", &HingeJoint::useSpring)
      .field("spring", &HingeJoint::spring)
      .field("damper", &HingeJoint::damper)
      .field("targetAngle", &HingeJoint::targetAngle);
}

// --- ConfigurableJoint ---------------------------------------------------------------------------

phys::Motion ConfigurableJoint::motionFromName(const std::string& name) {
  // The match is exact and case-sensitive: "Locked" throws.
  if (name == "locked") return phys::Motion::Locked;
  if (name == "limited") return phys::Motion::Limited;
  if (name == "free") return phys::Motion::Free;
  throw SceneError("unknown motion \"" + name + "\" (use \"locked\", \"limited\" or \"free\")");
}

phys::JointId ConfigurableJoint::create(phys::World& w, Rigidbody& a, Rigidbody* b) {
  phys::SixDofDesc d;
  d.a = b ? b->bodyId() : phys::BodyId{};
  d.b = a.bodyId();
  d.anchor = worldAnchor();
  // The connected body's axes as it stands now; they turn with it from here on.
  d.frame = b ? glm::normalize(b->object().rotation()) : glm::quat(1, 0, 0, 0);
  const std::string* linear[3] = {&xMotion, &yMotion, &zMotion};
  const std::string* angular[3] = {&angularXMotion, &angularYMotion, &angularZMotion};
  // The y angle is the middle one of the three and must stay within 90 degrees either way, so a
  // limit of 120 becomes 90. The x and z limits pass through.
  const float limits[3] = {angularXLimit, std::min(angularYLimit, 90.0f), angularZLimit};
  for (int i = 0; i < 3; ++i) {
    // A name that fails leaves its motion at the descriptor's Locked, so the joint is still made
    // and the error goes to the log.
    try {
      d.linear[size_t(i)] = motionFromName(*linear[i]);
      d.angular[size_t(i)] = motionFromName(*angular[i]);
    } catch (const SceneError& e) {
      log::error(object().path(), ": ConfigurableJoint: ", e.what(), "; the axis stays locked");
    }
    const bool linearMoves = d.linear[size_t(i)] != phys::Motion::Locked;
    const bool angularMoves = d.angular[size_t(i)] != phys::Motion::Locked;
    // The limits are filled in for all axes, but setAxis() reads them just for Limited ones.
    d.linearLower[i] = -linearLimit;
    d.linearUpper[i] = linearLimit;
    d.angularLower[i] = -limits[i];
    d.angularUpper[i] = limits[i];
    // Springs go only to axes that can move. With xMotion "free", yMotion "locked" and
    // positionSpring 500, x gets 500 and y gets 0, which leaves its spring off.
    d.linearStiffness[i] = linearMoves ? positionSpring : 0.0f;
    d.linearDamping[i] = linearMoves ? positionDamper : 0.0f;
    d.angularStiffness[i] = angularMoves ? angularSpring : 0.0f;
    d.angularDamping[i] = angularMoves ? angularDamper : 0.0f;
  }
  // targetAngles is left at zero, so the angular springs pull back to the orientation the bodies
  // had at creation.
  d.targetPosition = targetPosition;
  d.user = this;
  appliedTarget_ = targetPosition;
  return w.addSixDof(d);
}

void ConfigurableJoint::sync(phys::World& w) {
  if (targetPosition == appliedTarget_) return;
  w.setTargetPosition(jointId(), targetPosition);
  appliedTarget_ = targetPosition;
}

// Sends the target at once when the joint exists, without waiting for the next sync. Before that
// the field alone is enough, as create() reads it.
void ConfigurableJoint::setTargetPosition(const glm::vec3& t) {
  targetPosition = t;
  if (phys::World* w = madeIn()) sync(*w);
}

void ConfigurableJoint::describe(TypeBuilder<ConfigurableJoint>& t) {
  using J = ConfigurableJoint;
  t.field("connectedBody", static_cast<Ref<Rigidbody> J::*>(&J::connectedBody))
      .field("anchor", static_cast<glm::vec3 J::*>(&J::anchor))
      .field("xMotion", &J::xMotion)
      .field("yMotion", &J::yMotion)
      .field("zMotion", &J::zMotion)
      .field("angularXMotion", &J::angularXMotion)
      .field("angularYMotion", &J::angularYMotion)
      .field("angularZMotion", &J::angularZMotion)
      .field("linearLimit", &J::linearLimit)
      .field("angularXLimit", &J::angularXLimit)
      .field("angularYLimit", &J::angularYLimit)
      .field("angularZLimit", &J::angularZLimit)
      .field("positionSpring", &J::positionSpring)
      .field("positionDamper", &J::positionDamper)
      .field("angularSpring", &J::angularSpring)
      .field("angularDamper", &J::angularDamper)
      .field("targetPosition", &J::targetPosition)
      .check([](const J& j) {
        // Checks the six names by parsing them and puts the field in front of the message, so
        // yMotion "loose" reports: yMotion: unknown motion "loose". create() keeps its own catch
        // because code can still change these public strings afterwards.
        const std::pair<const char*, const std::string*> motions[] = {
            {"xMotion", &j.xMotion}, {"yMotion", &j.yMotion}, {"zMotion", &j.zMotion},
            {"angularXMotion", &j.angularXMotion}, {"angularYMotion", &j.angularYMotion},
            {"angularZMotion", &j.angularZMotion}};
        for (auto& [field, value] : motions) {
          try {
            motionFromName(*value);
          } catch (const SceneError& e) {
            throw SceneError(std::string(field) + ": " + e.what());
          }
        }
      });
}

SL_REGISTER(HingeJoint);
SL_REGISTER(ConfigurableJoint);

}  // namespace sl
