// The scene's physics: making components in the world in scene order, the step, contact
// hooks and writing poses back.
#include "platform/physics/PhysicsSystem.hpp"

#include <algorithm>

#include "platform/app/Trace.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Placement.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sl {
namespace {

// Keeps one scene's components and its physics world in step. Components enter lists as raw
// pointers through join(), which sets pending_; sync() then makes bodies, colliders and joints in
// that order and stores the world handles in the components. physicsStep() drops empty entries,
// syncs, sends changed fields, steps the world, delivers contacts and writes poses back. Leaving
// puts nullptr in the lists instead of erasing, so loops by index survive hooks that disable
// things, and compact() closes the gaps at the next step. bySlot_ leads from a world handle back
// to its component.
phys::WorldConfig sceneWorld() {
  phys::WorldConfig c;
  c.subStep = PhysicsSystem::kSubStep;
  return c;
}

// Drops bit 0 of the mask and moves bits 1 to 6 down to Freeze's bits 0 to 5: 0x70 becomes 0x38,
// which is RotationX, RotationY and RotationZ.
phys::Freeze freezeOf(uint32_t mask) { return phys::Freeze(uint8_t((mask >> 1) & 0x3f)); }

// Number of ancestors: 0 for an object without a parent, 2 for a grandchild. compact() sorts by
// it.
int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// Volume and centre (shape space) of a solid, for the automatic centre of mass.
float volumeOf(const phys::ColliderDesc& d, glm::vec3& centre) {
  constexpr float kPi = 3.14159265358979f;
  centre = glm::vec3(0);
  switch (d.type) {
    case phys::ShapeType::Box:
      return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
    case phys::ShapeType::Sphere:
      return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case phys::ShapeType::Capsule: {
      // Height includes both round caps. Height 2 and radius 0.5 leave a straight part of 1, so
      // the volume is about 1.31; a height below the diameter is clamped and gives a plain sphere.
      const float straight = std::max(0.0f, d.height - 2.0f * d.radius);
      return kPi * d.radius * d.radius * (straight + 4.0f / 3.0f * d.radius);
    }
    case phys::ShapeType::Cylinder:
      return kPi * d.radius * d.radius * d.height;
    case phys::ShapeType::ConvexHull: {
      if (d.points.empty()) return 0;
      glm::vec3 lo = d.points[0], hi = d.points[0];
      for (const glm::vec3& p : d.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
      // Hull points need not surround the shape's origin, so this is the one case that returns a
      // centre other than zero.
      centre = (lo + hi) * 0.5f;
      const glm::vec3 s = hi - lo;
      return 0.5f * s.x * s.y * s.z;  // a hull fills about half its box
    }
    case phys::ShapeType::TriangleMesh:
      return 0;
  }
  return 0;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(&scene), world_(sceneWorld()) {
  // The --trace line reads an object's velocity through physics; one hook serves every scene.
  static const bool traced = [] {
    Tracer::velocityOf = [](Object& o) {
      const Rigidbody* rb = o.get<Rigidbody>();
      return rb ? rb->velocity() : glm::vec3(0);
    };
    return true;
  }();
  (void)traced;
}

PhysicsSystem::~PhysicsSystem() {
  // Components kept across a scene load outlive this world: they let go of it here.
  for (Rigidbody* rb : bodies_)
    if (rb) rb->system_ = nullptr, rb->body_ = {};
  for (Collider* c : colliders_)
    if (c) c->system_ = nullptr, c->id_ = {}, c->owner_ = nullptr;
  for (Joint* j : joints_)
    if (j) j->system_ = nullptr, j->id_ = {}, j->bodyA_ = j->bodyB_ = nullptr;
  // Layer rules set during the scene (the bike's ignores, a crash lifting one) end with it:
  // the next scene's world starts from the same matrix as in a fresh program.
  phys::layers::resetCollisions();
}

// --- joining and leaving -----------------------------------------------------------------------

void PhysicsSystem::join(Rigidbody& rb) {
  // Joining twice is harmless: a second entry in the list would have the component visited twice
  // in each pass.
  if (rb.system_ == this) return;
  rb.system_ = this;
  bodies_.push_back(&rb);
  pending_ = true;
  orderDirty_ = true;
}

void PhysicsSystem::leave(Rigidbody& rb) {
  if (rb.system_ != this) return;
  dropBody(rb);
  // The entry is emptied, not erased, because this can run from a contact hook while a loop is
  // using the indices.
  std::replace(bodies_.begin(), bodies_.end(), &rb, static_cast<Rigidbody*>(nullptr));
  // writeOrder_ holds its own copies of the pointers, and writeBack() runs after the hooks, so a
  // departed body must go from here too.
  std::replace(writeOrder_.begin(), writeOrder_.end(), &rb, static_cast<Rigidbody*>(nullptr));
  rb.system_ = nullptr;
  pending_ = true;  // its colliders go static, or to a body further up
}

void PhysicsSystem::join(Collider& c) {
  if (c.system_ == this) return;
  c.system_ = this;
  colliders_.push_back(&c);
  pending_ = true;
}

void PhysicsSystem::leave(Collider& c) {
  if (c.system_ != this) return;
  dropCollider(c);
  std::replace(colliders_.begin(), colliders_.end(), &c, static_cast<Collider*>(nullptr));
  c.system_ = nullptr;
}

void PhysicsSystem::forget(Collider& c) {
  // Ignored pairs outlast leave(), so disabling a collider keeps them. They hold raw pointers and
  // must be removed here before the component is gone.
  std::erase_if(ignored_, [&](const IgnoredPair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsSystem::join(Joint& j) {
  if (j.system_ == this) return;
  j.system_ = this;
  joints_.push_back(&j);
  pending_ = true;
}

void PhysicsSystem::leave(Joint& j) {
  if (j.system_ != this) return;
  dropJoint(j);
  std::replace(joints_.begin(), joints_.end(), &j, static_cast<Joint*>(nullptr));
  j.system_ = nullptr;
}

void PhysicsSystem::setIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  // A pair has no order: (a, b) and (b, a) are the same rule, so it is stored at most once.
  auto same = [&](const IgnoredPair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); };
  auto it = std::find_if(ignored_.begin(), ignored_.end(), same);
  if (ignore && it == ignored_.end()) ignored_.push_back({&a, &b});
  if (!ignore && it != ignored_.end()) ignored_.erase(it);
  // The rule is recorded even when one side is not in the world yet; adopt() applies it once both
  // are.
  if (a.system_ == this && b.system_ == this && a.id_ && b.id_) world_.ignoreCollision(a.id_, b.id_, ignore);
}

// --- making things in the world ---------------------------------------------------------------

void PhysicsSystem::sync() {
  if (!pending_) return;
  // Cleared before the work, so that whatever has to wait below can set it again for the next
  // sync().
  pending_ = false;
  bool made = false;
  // Bodies come first because makeBody() also makes the colliders that belong to them. The loop
  // after it handles what is left: static colliders, and those that joined a body already in the
  // world.
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody* rb = bodies_[i]; rb && !rb->body_) {
      makeBody(*rb);
      made = true;
    }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!c || c->id_ || c->failed_) continue;
    Rigidbody* owner = c->attachedRigidbody();
    if (owner && (owner->system_ != this || !owner->body_)) {
      pending_ = true;  // its body joins later in this activation
      continue;
    }
    makeCollider(*c, owner);
  }
  // Joints come last since they need their bodies. One that fails without having been reported
  // keeps pending_ set and is tried again; a reported one is passed over from then on.
  for (size_t i = 0; i < joints_.size(); ++i)
    if (Joint* j = joints_[i]; j && !j->id_ && !j->reported_ && !makeJoint(*j)) pending_ = pending_ || !j->reported_;
  if (made) orderDirty_ = true;
}

void PhysicsSystem::makeBody(Rigidbody& rb) {
  // The body's colliders: on its object and below, up to the next Rigidbody down.
  scratch_.clear();
  for (Collider* c : colliders_)
    if (c && !c->failed_ && c->attachedRigidbody() == &rb) scratch_.push_back(c);
  for (Collider* c : scratch_)
    if (c->id_) dropCollider(*c);  // was static, or on a body further up

  const Object& o = rb.object();
  phys::BodyDesc d;
  d.pose = physics::placementOf(o);
  d.mass = rb.mass;
  d.drag = rb.drag;
  d.angularDrag = rb.angularDrag;
  d.useGravity = rb.useGravity;
  d.kinematic = rb.isKinematic;
  d.canSleep = !rb.neverSleep;
  d.continuous = rb.continuous;
  d.maxAngularVelocity = rb.maxAngularVelocity;
  d.freeze = freezeOf(rb.mask_);
  d.linearVelocity = rb.startVelocity_;
  d.angularVelocity = rb.startAngular_;
  d.user = &rb;

  // Shapes are described before the body exists because its description needs their combined
  // centre of mass. Both vectors run parallel to scratch_.
  std::vector<phys::ColliderDesc> shapes(scratch_.size());
  std::vector<bool> good(scratch_.size());
  glm::vec3 weighted(0);
  float volume = 0;
  for (size_t i = 0; i < scratch_.size(); ++i) {
    good[i] = scratch_[i]->makeDesc(&rb, shapes[i]);
    if (!good[i] || shapes[i].trigger) continue;
    glm::vec3 centre;
    const float v = volumeOf(shapes[i], centre);
    // Sums each solid's centre, moved into the body's frame, weighted by volume. A volume of 1 at
    // x = 0 and one of 3 at x = 2 give 6 / 4 = 1.5. Triggers do not count, and with no volume at
    // all the centre is the body's origin.
    weighted += v * (shapes[i].local.position + shapes[i].local.rotation * centre);
    volume += v;
  }
  d.centerOfMass = !rb.automaticCenterOfMass ? rb.centerOfMass : volume > 0 ? weighted / volume : glm::vec3(0);

  rb.body_ = world_.createBody(d);
  // The start velocities are used up by this body; left in place, they would be applied again if
  // the body were remade.
  rb.startVelocity_ = rb.startAngular_ = glm::vec3(0);
  // Records what the world was given, so applyFields() sends only later changes.
  rb.applied_ = {rb.mass, rb.drag, rb.angularDrag, rb.maxAngularVelocity,
                 rb.useGravity, rb.isKinematic, rb.neverSleep, rb.continuous};
  for (size_t i = 0; i < scratch_.size(); ++i) {
    Collider& c = *scratch_[i];
    if (!good[i]) {
      c.failed_ = true;
      log::error(c.object().path(), ": ", c.type().name, ": bad shape size; the collider is left out");
      continue;
    }
    const phys::ColliderId id = world_.addCollider(rb.body_, shapes[i]);
    if (!id) {
      c.failed_ = true;
      log::error(c.object().path(), ": ", c.type().name, ": refused by physics; the collider is left out");
      continue;
    }
    adopt(c, id, &rb, shapes[i].local);
  }
}

void PhysicsSystem::makeCollider(Collider& c, Rigidbody* owner) {
  phys::ColliderDesc d;
  phys::ColliderId id;
  // A null body handle makes the collider static.
  if (c.makeDesc(owner, d)) id = world_.addCollider(owner ? owner->body_ : phys::BodyId{}, d);
  if (!id) {
    // Marks the collider so that sync() and makeBody() pass over it, instead of trying and logging
    // the same error each time.
    c.failed_ = true;
    log::error(c.object().path(), ": ", c.type().name,
               owner && d.type == phys::ShapeType::TriangleMesh ? ": a mesh collider must be static (not under a Rigidbody)"
                                                               : ": bad shape size",
               "; the collider is left out");
    return;
  }
  adopt(c, id, owner, d.local);
}

void PhysicsSystem::adopt(Collider& c, phys::ColliderId id, Rigidbody* owner, const phys::Pose& local) {
  c.id_ = id;
  c.owner_ = owner;
  c.local_ = local;
  c.applied_ = {c.isTrigger, c.friction, c.bounciness, c.object().layer()};
  // The table grows to fit the slot: slot 7 needs a size of at least 8. New entries in between
  // stay nullptr.
  if (bySlot_.size() <= id.slot) bySlot_.resize(id.slot + 1, nullptr);
  bySlot_[id.slot] = &c;
  // Pairs told to ignore each other before this collider was in the world.
  for (const IgnoredPair& p : ignored_) {
    Collider* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
    if (other && other->system_ == this && other->id_) world_.ignoreCollision(c.id_, other->id_, true);
  }
}

void PhysicsSystem::dropCollider(Collider& c) {
  if (!c.id_) return;
  // The entry is cleared only if it still names this collider, as the slot may have passed to
  // another one.
  if (c.id_.slot < bySlot_.size() && bySlot_[c.id_.slot] == &c) bySlot_[c.id_.slot] = nullptr;
  if (world_.isValid(c.id_)) world_.removeCollider(c.id_);
  c.id_ = {};
  c.owner_ = nullptr;
}

void PhysicsSystem::dropBody(Rigidbody& rb) {
  if (!rb.body_) return;
  // The world takes the body's colliders and joints with it; their components wait to be
  // made again (a collider may go static, a joint waits for its body to come back).
  for (Collider* c : colliders_)
    if (c && c->owner_ == &rb) {
      // Only the component's side is cleared here, with no removeCollider() call, since
      // destroyBody() below takes the shapes out.
      if (c->id_.slot < bySlot_.size() && bySlot_[c->id_.slot] == c) bySlot_[c->id_.slot] = nullptr;
      c->id_ = {};
      c->owner_ = nullptr;
      pending_ = true;
    }
  for (Joint* j : joints_)
    if (j && j->id_ && (j->bodyA_ == &rb || j->bodyB_ == &rb)) {
      j->id_ = {};
      j->bodyA_ = j->bodyB_ = nullptr;
      pending_ = true;
    }
  world_.destroyBody(rb.body_);
  rb.body_ = {};
}

bool PhysicsSystem::makeJoint(Joint& j) {
  // There are two kinds of failure. giveUp() logs once and sets reported_, which ends the retries;
  // a plain false means that a body is not there yet, and sync() tries again.
  auto giveUp = [&](const char* why) {
    log::warn(j.object().path(), ": ", j.type().name, ": ", why);
    j.reported_ = true;
    return false;
  };
  Rigidbody* a = nullptr;
  for (auto& c : j.object().components())
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) {
      a = rb;
      break;
    }
  if (!a) return giveUp("needs an enabled Rigidbody on its object");
  if (a->system_ != this || !a->body_) return false;
  // An empty reference means the world; one that has expired named a body that is gone.
  const bool named = j.connectedBody.owner_before(Ref<Rigidbody>{}) || Ref<Rigidbody>{}.owner_before(j.connectedBody);
  Rigidbody* b = j.connectedBody.lock().get();
  if (named && !b) return false;
  if (b == a) return giveUp("is connected to its own body");
  if (b && (b->system_ != this || !b->body_)) return false;
  const phys::JointId id = j.create(world_, *a, b);
  if (!id) return giveUp("was refused by physics");
  j.id_ = id;
  // dropBody() finds the joints that go with a body through these two pointers; bodyB_ stays null
  // for a joint to the world.
  j.bodyA_ = a;
  j.bodyB_ = b;
  return true;
}

void PhysicsSystem::dropJoint(Joint& j) {
  if (j.id_ && world_.isValid(j.id_)) world_.removeJoint(j.id_);
  j.id_ = {};
  j.bodyA_ = j.bodyB_ = nullptr;
}

// --- the step ------------------------------------------------------------------------------------

void PhysicsSystem::compact() {
  // Erasing shifts indices, so this runs at the start of a step, before the loops that call hooks.
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  std::erase(joints_, nullptr);
  if (!orderDirty_) return;
  orderDirty_ = false;
  // Taken from bodies_ after the gaps are closed. It includes bodies that have joined but are not
  // made yet, so those sync() makes right afterwards are already in order for this step's
  // writeBack().
  writeOrder_ = bodies_;
  // Parents first: a child body's pose is written after the body it hangs from moved it.
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const Rigidbody* x, const Rigidbody* y) { return depthOf(x->object()) < depthOf(y->object()); });
}

// Behaviours change plain public fields, and this compares them with the applied_ copies once per
// step. Each assignment inside a call updates the copy and passes the value on, so an unchanged
// field costs one comparison and no world call.
void PhysicsSystem::applyFields() {
  for (Rigidbody* rb : bodies_) {
    if (!rb || !rb->body_) continue;
    Rigidbody::Applied& a = rb->applied_;
    const phys::BodyId id = rb->body_;
    if (rb->mass != a.mass) world_.setMass(id, a.mass = rb->mass);
    if (rb->drag != a.drag) world_.setDrag(id, a.drag = rb->drag);
    if (rb->angularDrag != a.angularDrag) world_.setAngularDrag(id, a.angularDrag = rb->angularDrag);
    if (rb->useGravity != a.useGravity) world_.setUseGravity(id, a.useGravity = rb->useGravity);
    if (rb->isKinematic != a.isKinematic) world_.setKinematic(id, a.isKinematic = rb->isKinematic);
    if (rb->maxAngularVelocity != a.maxAngularVelocity)
      world_.setMaxAngularVelocity(id, a.maxAngularVelocity = rb->maxAngularVelocity);
    // The world's flag has the opposite sense: neverSleep = true is sent as sleeping not allowed.
    if (rb->neverSleep != a.neverSleep) world_.setSleepingAllowed(id, !(a.neverSleep = rb->neverSleep));
    if (rb->continuous != a.continuous) world_.setContinuous(id, a.continuous = rb->continuous);
  }
  for (Collider* c : colliders_) {
    if (!c || !c->id_) continue;
    Collider::Applied& a = c->applied_;
    if (c->isTrigger != a.isTrigger) world_.setTrigger(c->id_, a.isTrigger = c->isTrigger);
    if (c->friction != a.friction) world_.setFriction(c->id_, a.friction = c->friction);
    if (c->bounciness != a.bounciness) world_.setBounciness(c->id_, a.bounciness = c->bounciness);
    // The layer belongs to the object, not the collider, so a change of it is picked up here as
    // well.
    if (c->object().layer() != a.layer) world_.setLayer(c->id_, a.layer = c->object().layer());
  }
  for (Joint* j : joints_)
    if (j && j->id_) j->sync(world_);
}

void PhysicsSystem::physicsStep(float h) {
  compact();
  sync();
  applyFields();
  // compact() has just removed the empty entries, so rb is not tested for null. Targets are set
  // after applyFields(), when the world already knows which bodies have turned kinematic.
  for (Rigidbody* rb : bodies_)
    if (rb->body_ && rb->isKinematic) world_.setKinematicTarget(rb->body_, physics::placementOf(rb->object()));
  world_.step(h);
  dispatch();
  writeBack();
}

Collider* PhysicsSystem::colliderOf(phys::ColliderId id) const {
  if (!id || id.slot >= bySlot_.size()) return nullptr;
  Collider* c = bySlot_[id.slot];
  // Comparing the whole handle includes the generation, so an old handle with slot 4, generation 2
  // does not find the collider now in slot 4 under generation 3.
  return c && c->id_ == id ? c : nullptr;
}

void PhysicsSystem::dispatch() {
  // The world's event list stays as it is until the next step, whatever the hooks do; the
  // colliders behind it are looked up again before every call.
  const std::vector<phys::ContactEvent>& events = world_.events();
  for (size_t i = 0; i < events.size(); ++i) {
    const phys::ContactEvent& e = events[i];
    Contact kind;
    switch (e.kind) {
      case phys::ContactKind::TriggerEnter: kind = Contact::TriggerEnter; break;
      case phys::ContactKind::TriggerExit: kind = Contact::TriggerExit; break;
      case phys::ContactKind::CollisionEnter: kind = Contact::CollisionEnter; break;
      // Stay events and collision exits have no hook here and are skipped.
      default: continue;
    }
    // Each side gets its own call, a first. If a hook on that side removes a collider, the second
    // call finds it gone and delivers nothing.
    deliver(kind, e, true);
    deliver(kind, e, false);
  }
}

void PhysicsSystem::deliver(Contact kind, const phys::ContactEvent& e, bool sideA) {
  const phys::ColliderId selfId = sideA ? e.a.collider : e.b.collider;
  const phys::ColliderId otherId = sideA ? e.b.collider : e.a.collider;
  // Both colliders still in the world, neither object on its way out.
  auto live = [&](Collider*& self, Collider*& other) {
    self = colliderOf(selfId);
    other = colliderOf(otherId);
    return self && other && !self->object().destroyed() && !other->object().destroyed();
  };
  Collider *self = nullptr, *other = nullptr;
  if (!live(self, other)) return;
  // Both the collider's own object and its body's object hear of the contact. When they are the
  // same object the second entry is cleared, or its hooks would run twice.
  Object* targets[2] = {&self->object(), self->owner_ ? &self->owner_->object() : nullptr};
  if (targets[1] == targets[0]) targets[1] = nullptr;
  Collision hit;
  hit.point = e.point;
  // Seen from this side: the normal points from the other collider toward this one, and the
  // velocity is the other's relative to this one.
  hit.normal = sideA ? e.normal : -e.normal;
  // The event holds a's velocity minus b's. If a moves at 3 m/s along x and b rests, the event
  // says +3; side a is told -3, the way b approaches it, and side b is told +3.
  hit.relativeVelocity = sideA ? -e.relativeVelocity : e.relativeVelocity;
  for (Object* o : targets) {
    if (!o) continue;
    // The size is read again on each pass, because a hook may add or remove components on this
    // very object.
    for (size_t k = 0; k < o->components().size(); ++k) {
      if (!live(self, other)) return;
      std::shared_ptr<Component> keep = o->components()[k];  // a hook may remove it
      auto* b = dynamic_cast<Behaviour*>(keep.get());
      if (!b || !b->isActiveAndEnabled()) continue;
      switch (kind) {
        case Contact::TriggerEnter: b->onTriggerEnter(*other); break;
        case Contact::TriggerExit: b->onTriggerExit(*other); break;
        case Contact::CollisionEnter:
          hit.collider = other;
          hit.other = &other->object();
          b->onCollisionEnter(hit);
          break;
      }
    }
  }
}

void PhysicsSystem::writeBack() {
  for (size_t i = 0; i < writeOrder_.size(); ++i) {
    Rigidbody* rb = writeOrder_[i];
    // Kinematic bodies follow their objects, so writing them back would reverse that flow. The
    // applied_ values are tested because the world stepped with them, while a hook may have
    // changed the public fields since. The negated comparison also skips a mass that is not a
    // number.
    if (!rb || !rb->body_ || rb->applied_.isKinematic || !(rb->applied_.mass > 0)) continue;
    const phys::Pose p = world_.pose(rb->body_);
    rb->object().setWorldFromPhysics(p.position, p.rotation);
  }
}

// --- reading ------------------------------------------------------------------------------------

void PhysicsSystem::debugLines(std::vector<phys::DebugLine>& out, uint32_t what) {
  // Brings in components that joined since the last step, so they are drawn even when no step has
  // run.
  sync();
  world_.debugLines(out, what);
}

// Counts bodies that exist in the world: emptied entries and components still waiting for sync()
// are left out. The two counts below work the same way.
size_t PhysicsSystem::bodyCount() const {
  return size_t(std::count_if(bodies_.begin(), bodies_.end(), [](const Rigidbody* rb) { return rb && rb->body_; }));
}

size_t PhysicsSystem::colliderCount() const {
  return size_t(std::count_if(colliders_.begin(), colliders_.end(), [](const Collider* c) { return c && c->id_; }));
}

size_t PhysicsSystem::jointCount() const {
  return size_t(std::count_if(joints_.begin(), joints_.end(), [](const Joint* j) { return j && j->id_; }));
}

}  // namespace sl
