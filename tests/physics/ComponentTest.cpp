// Rigid bodies and colliders on scene objects: falling, following, compounds, scale,
// frozen axes, teleports and kinematic bodies.
#include <cmath>
#include <functional>

#include "physics/SceneTestUtil.hpp"
#include "platform/app/Trace.hpp"

namespace sltest {

// Steps small scenes through the physics and compares bodies, colliders and objects with values
// worked out by hand. Data flows both ways: a dynamic body moves its object after a step, while
// placing an object by code moves its body, and a kinematic body follows its object. Colliders
// join the nearest rigid body at or above them, or stay static without one. Most expectations rest
// on a step of 0.02 s, so 25 steps are half a second. Rays are used where the shape itself must be
// measured or shown to be absent.
SL_REGISTER(ContactLog);

namespace {

using Components = SceneTest;

TEST_F(Components, BodyFallsAndItsObjectFollows) {
  floor();
  sl::Rigidbody& rb = ball("Ball", {0, 5, 0});
  sl::Object& o = rb.object();
  steps(25);  // 0.5 s of free fall
  const float fallen = 5.0f - o.position().y;
  // Half of 9.81 times 0.5 squared is about 1.23 m. The tolerance leaves room for stepwise
  // integration, which does not follow the exact curve.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.05f);
  EXPECT_EQ(o.position(), rb.bodyPosition());
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.05f);
  // Asserted first because the next line calls through this hook.
  ASSERT_TRUE(sl::Tracer::velocityOf);
  EXPECT_EQ(sl::Tracer::velocityOf(o), rb.velocity());
  steps(150);
  // The ball's radius is 0.5, so its centre rests that far above the floor.
  EXPECT_NEAR(o.position().y, 0.5f, 0.02f);  // resting on the scaled floor box, whose top is y = 0
  EXPECT_NEAR(o.position().x, 0.0f, 1e-3f);
}

TEST_F(Components, ChildCollidersMakeOneCompoundBody) {
  sl::Object& root = make("Cart", {0, 3, 0});
  auto* rb = root.add<sl::Rigidbody>();
  // Without gravity the cart stays at y = 3 during the step, which the centre of mass below counts
  // on.
  rb->useGravity = false;
  sl::Object& side = make("Side", {2, 0, 0}, &root);
  auto* sideBox = side.add<sl::BoxCollider>();
  sl::Object& deeper = make("Deeper", {0, 1, 0}, &side);
  auto* deeperBall = deeper.add<sl::SphereCollider>();
  sl::Object& own = make("Own", {-2, 0, 0}, &root);
  // A child with its own rigid body leaves the compound: its box belongs to ownRb, and the scene
  // holds two bodies instead of one.
  auto* ownRb = own.add<sl::Rigidbody>();
  auto* ownBox = own.add<sl::BoxCollider>();
  steps(1);
  sl::phys::World& w = physics().world();
  EXPECT_EQ(sideBox->attachedRigidbody(), rb);
  EXPECT_EQ(deeperBall->attachedRigidbody(), rb);
  EXPECT_EQ(ownBox->attachedRigidbody(), ownRb);
  EXPECT_EQ(w.body(sideBox->colliderId()), rb->bodyId());
  EXPECT_EQ(w.body(deeperBall->colliderId()), rb->bodyId());
  EXPECT_EQ(w.body(ownBox->colliderId()), ownRb->bodyId());
  EXPECT_EQ(physics().bodyCount(), 2u);
  // The automatic centre of mass weighs the two solids by volume: a unit box at x = 2 and a
  // 0.5 m ball at (2, 1).
  const float box = 1.0f, sphere = 4.0f / 3.0f * 3.14159265f * 0.125f;
  // The ball's volume is about 0.524, so the centre lies 0.524 / 1.524 = 0.344 above the box's
  // height, near (2, 3.344, 0). The box under Own has a separate body and must not count.
  const glm::vec3 want = glm::vec3(0, 3, 0) + glm::vec3(2, sphere / (box + sphere), 0);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - want), 0.0f, 1e-4f);
}

TEST_F(Components, ObjectScaleSizesTheShapes) {
  // Each case puts one static shape at the origin under a scaled object and measures it by
  // rays from above and from +x.
  struct Case {
    const char* name;
    glm::vec3 scale;
    std::function<void(sl::Object&)> add;
    // The highest y and the farthest x the scaled shape should reach, measured from the origin.
    float top, side;
  };
  // Scale works on each axis of a box: a height of 2 * 0.5 reaches 0.5 above the origin, and a
  // width of 1 * 4 reaches 2 to the side.
  const Case cases[] = {
      {"box, per-axis", {4, 0.5f, 2}, [](sl::Object& o) { o.add<sl::BoxCollider>()->size = {1, 2, 1}; }, 0.5f, 2.0f},
      {"box, uniform, off centre", {2, 2, 2},
       [](sl::Object& o) {
         auto* b = o.add<sl::BoxCollider>();
         // The offset is scaled too: 0.25 * 2 puts the centre at 0.5, and half the doubled height
         // adds 1, which gives a top of 1.5.
         b->center = {0, 0.25f, 0};
         b->size = {1, 1, 1};
       },
       1.5f, 1.0f},
      {"sphere takes the largest axis", {1, 3, 1}, [](sl::Object& o) { o.add<sl::SphereCollider>()->radius = 0.5f; },
       1.5f, 1.5f},
      {"capsule along x", {2, 1, 1},
       [](sl::Object& o) {
         auto* c = o.add<sl::CapsuleCollider>();
         c->direction = "x";
         c->radius = 0.25f;
         // The height includes the round caps: 1 * 2 along x reaches 1.0 from the centre. Caps
         // added on top would reach further.
         c->height = 1.0f;
       },
       0.25f, 1.0f},
      {"wheel cylinder", {1, 1, 1},
       [](sl::Object& o) {
         auto* c = o.add<sl::CylinderCollider>();
         // Top and side both equal the radius, so the cylinder's axis lies along z, as a wheel
         // seen from the side.
         c->radius = 0.36f;
         c->height = 0.16f;
       },
       0.36f, 0.36f},
      {"convex hull", {2, 1, 1},
       [](sl::Object& o) {
         o.add<sl::ConvexHullCollider>()->points = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
       },
       1.0f, 2.0f},
      {"track profile", {1, 2, 1},
       [](sl::Object& o) {
         auto* m = o.add<sl::MeshCollider>();
         m->profile = {{-3, 0.5f}, {3, 0.5f}};
         // The body below the line has to reach under the side ray, or that ray would miss the end
         // of the profile at x = 3.
         m->bottom = -0.5f;
         m->depth = 2;
       },
       1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so that the rays cannot meet the shape of the case before.
    engine.newScene("shapes");
    sl::Object& o = make("Shape", {0, 0, 0});
    o.setLocalScale(c.scale);
    c.add(o);
    const auto top = sl::physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20);
    // Slightly above y = 0, to keep the ray off the plane of the hull's flat base.
    const auto side = sl::physics::raycast(scene(), {10, 0.01f, 0}, {-1, 0, 0}, 20);
    ASSERT_TRUE(top && side);
    EXPECT_EQ(top->object, &o);
    EXPECT_NEAR(10.0f - top->distance, c.top, 0.015f);
    EXPECT_NEAR(10.0f - side->distance, c.side, 0.015f);
  }
}

TEST_F(Components, ConstraintsFromASceneFileHoldTheirAxes) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Block", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "useGravity": false, "angularDrag": 0,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "BoxCollider"}]},
    {"name": "Still", "position": [5, 2, 0], "components": [
      {"type": "Rigidbody", "constraints": ["freezeAll"]}, {"type": "BoxCollider"}]}
  ]})"));
  sl::Rigidbody* rb = scene().find("Block")->get<sl::Rigidbody>();
  sl::Rigidbody* still = scene().find("Still")->get<sl::Rigidbody>();
  ASSERT_TRUE(rb && still);
  // The names in the file are combined into one bit mask.
  EXPECT_EQ(rb->getConstraints(), uint32_t(sl::FreezePositionZ | sl::FreezeRotationX | sl::FreezeRotationY));
  EXPECT_EQ(still->getConstraints(), uint32_t(sl::FreezeAll));
  // Speed and spin are given on the frozen axes too; otherwise their staying at zero would prove
  // nothing.
  rb->setVelocity({1, 0, 1});
  rb->setAngularVelocity({1, 1, 1});
  steps(25);
  sl::Object& o = rb->object();
  EXPECT_NEAR(o.position().x, 0.5f, 1e-3f);
  EXPECT_EQ(o.position().z, 0.0f);
  const glm::vec3 e = o.eulerAngles();
  // Brings an angle just under 360 close to zero: 359.9995 + 180 wraps to 179.9995, and taking 180
  // off leaves -0.0005.
  EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  EXPECT_NEAR(std::fmod(e.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.5f * 180.0f / 3.14159265f, 0.01f);  // 1 rad/s about z for 0.5 s
  // This block still has gravity on, so its exact position shows that the full freeze holds
  // against it.
  EXPECT_EQ(still->object().position(), glm::vec3(5, 2, 0));

  // Freed, the body moves along z too; a group name comes back for a full mask.
  rb->setConstraints(sl::None);
  rb->setVelocity({0, 0, 2});
  steps(10);
  // Ten steps are 0.2 s, and 2 m/s over that time is 0.4 m.
  EXPECT_NEAR(o.position().z, 0.4f, 1e-3f);
  rb->setConstraints(sl::FreezePosition | sl::FreezeRotationZ);
  EXPECT_EQ(rb->constraints, (std::vector<std::string>{"freezePosition", "freezeRotationZ"}));
}

TEST_F(Components, SettingThePlacementTeleportsAndKeepsVelocity) {
  sl::Rigidbody& rb = ball("Ball", {0, 50, 0});
  steps(10);
  const glm::vec3 v = rb.velocity();
  ASSERT_LT(v.y, -1.0f);
  rb.object().setPosition({7, 20, 0});
  // Compared before any step: the body takes the new place at once, not at the next simulation.
  EXPECT_EQ(rb.bodyPosition(), glm::vec3(7, 20, 0));
  EXPECT_EQ(rb.velocity(), v);
  steps(1);
  // One step on from the new place, not swept from the old one.
  EXPECT_NEAR(rb.object().position().y, 20.0f + v.y * 0.02f, 0.01f);
  EXPECT_NEAR(rb.object().position().x, 7.0f, 1e-4f);
}

TEST_F(Components, KinematicBodyFollowsItsObjectAndPushes) {
  floor();
  sl::Object& pusher = make("Pusher", {-2, 0.5f, 0});
  auto* prb = pusher.add<sl::Rigidbody>();
  prb->isKinematic = true;
  pusher.add<sl::BoxCollider>();
  sl::Rigidbody& box = *make("Box", {0, 0.5f, 0}).add<sl::Rigidbody>();
  box.object().add<sl::BoxCollider>();
  steps(20);  // settle
  // Each pass moves 0.02 m in a step of 0.02 s, so the body should report 1 m/s although no
  // velocity was ever set.
  for (int i = 0; i < 100; ++i) {
    // Moved without any teleport: the body glides there over the step.
    pusher.setLocalPosition(pusher.localPosition() + glm::vec3(0.02f, 0, 0));
    steps(1);
    ASSERT_NEAR(prb->bodyPosition().x, pusher.position().x, 1e-4f);
  }
  EXPECT_NEAR(prb->velocity().x, 1.0f, 1e-3f);
  // The pusher ends at x = 0 with its front face at 0.5, so the box's centre must be close to 1.0.
  EXPECT_GT(box.object().position().x, 0.9f);  // pushed along in front of it
  EXPECT_NEAR(pusher.position().y, 0.5f, 1e-6f);  // physics never moves it
}

TEST_F(Components, HidingTakesTheBodyOutAndShowingPutsItBack) {
  floor();
  sl::Rigidbody& rb = ball("Ball", {0, 3, 0});
  steps(5);
  // The floor has a collider but no rigid body, so the ball is the one body counted.
  EXPECT_EQ(physics().bodyCount(), 1u);
  rb.object().setActive(false);
  // The body is gone as soon as the object is hidden, with no step in between.
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_FALSE(rb.bodyId());
  const glm::vec3 at = rb.object().position();
  steps(20);
  EXPECT_EQ(rb.object().position(), at);  // hidden: nothing moves it
  // The ray passes through the place where the ball hangs; meeting the floor shows that the ball's
  // collider left as well.
  const auto hit = sl::physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, scene().find("Floor"));
  rb.object().setActive(true);
  steps(1);
  EXPECT_EQ(physics().bodyCount(), 1u);
  EXPECT_LT(rb.object().position().y, at.y);  // falls on from where it was
}

TEST_F(Components, HidingTheGroundWakesWhatRestsOnIt) {
  sl::Object& ground = floor();
  sl::Rigidbody& rb = ball("Ball", {0, 1, 0});
  steps(200);
  // Asserted because a ball still awake would fall anyway and the test would say nothing about
  // waking.
  ASSERT_TRUE(physics().world().isSleeping(rb.bodyId()));
  ground.setActive(false);
  steps(20);
  // A sleeping body is not simulated, so without the wake it would hang in the air. In 0.4 s it
  // falls about 0.78 m, from 0.5 to below zero.
  EXPECT_LT(rb.object().position().y, 0.0f);
}

TEST_F(Components, DebugLinesOutlineTheColliders) {
  floor();
  ball("Ball", {3, 2, 0});
  std::vector<sl::phys::DebugLine> lines;
  physics().debugLines(lines);
  bool nearBall = false, onFloor = false;
  for (const auto& l : lines) {
    // Just over the ball's radius, so a line starting on its surface counts and one from the floor
    // does not.
    nearBall = nearBall || glm::length(l.from - glm::vec3(3, 2, 0)) < 0.51f;
    onFloor = onFloor || std::abs(l.from.x) > 19.9f;
  }
  EXPECT_TRUE(nearBall);
  EXPECT_TRUE(onFloor);
}

TEST_F(Components, RemovingTheRigidbodyLeavesItsCollidersStatic) {
  sl::Rigidbody& rb = ball("Ball", {0, 3, 0});
  sl::Object& o = rb.object();
  // Kept from before the removal: the collider must remain the same component and merely lose its
  // body.
  auto* sphere = o.get<sl::SphereCollider>();
  steps(5);
  const float y = o.position().y;
  o.removeComponent(&rb);
  steps(5);
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  ASSERT_TRUE(sphere->colliderId());
  EXPECT_FALSE(physics().world().body(sphere->colliderId()));
  EXPECT_EQ(o.position().y, y);
  // The ball is now a static obstacle, so the ray stops at it before reaching the floor height.
  const auto hit = sl::physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, sphere);
}

TEST_F(Components, FieldsChangedAtRunTimeReachTheBody) {
  floor();
  sl::Rigidbody& rb = ball("Ball", {0, 3, 0});
  steps(2);
  // A plain field with no setter call, so the following steps have to notice the change
  // themselves.
  rb.useGravity = false;
  rb.setVelocity({0, 0, 0});
  steps(10);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f);
  rb.useGravity = true;
  rb.drag = 10000;  // practically stuck in mud: 0.2 s of free fall would make 2 m/s
  steps(10);
  EXPECT_GT(rb.velocity().y, -0.1f);
  // A collider turned into a trigger stops holding bodies up.
  rb.drag = 0;
  // Two seconds are ample to fall the remaining height and settle; the ball must be at rest on the
  // floor before the floor gives way.
  steps(100);
  ASSERT_NEAR(rb.object().position().y, 0.5f, 0.02f);
  scene().find("Floor")->get<sl::BoxCollider>()->isTrigger = true;
  steps(30);
  EXPECT_LT(rb.object().position().y, 0.0f);
}

}  // namespace
}  // namespace sltest
