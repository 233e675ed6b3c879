// Scene ray casts: what they report, layer masks, and rays that start inside a collider.
#include <functional>

#include "physics/PhysicsTestUtil.hpp"
#include "physics/SceneTestUtil.hpp"

namespace sltest {
namespace {

using SceneRays = SceneTest;

// A slab of track tagged "Ground" whose top is at y = 0 between x = -10 and 10.
sl::Object& track(SceneTest& t, sl::Scene& s, const char* name = "RunUp", float top = 0) {
  sl::Object& o = s.create(name);
  o.setTag("Ground");
  auto* m = o.add<sl::MeshCollider>();
  // The three points lie on one level, which puts a joint between two segments at x = 0, directly
  // below where many of the tests cast their rays.
  m->profile = {{-10, top}, {0, top}, {10, top}};
  m->bottom = top - 3;
  m->depth = 5;
  (void)t;
  return o;
}

TEST_F(SceneRays, GroundProbeFromInsideTheWheelSeesTheGround) {
  track(*this, scene());
  // A rear wheel: a cylinder along z on its own body, hanging on nothing yet.
  sl::Object& wheel = make("RearWheel", {0, 0.5f, 0});
  wheel.setLayer(sl::layers::Motorcycle);
  wheel.add<sl::Rigidbody>()->useGravity = false;
  auto* tyre = wheel.add<sl::CylinderCollider>();
  tyre->radius = 0.36f;
  tyre->height = 0.16f;
  // Starts at the wheel's centre, 0.36 m inside the tyre. The tyre's underside is at y = 0.14, so
  // a ray that counted the tyre would stop short of the 0.5 m to the ground.
  const auto hit = sl::physics::raycast(scene(), wheel.position(), {0, -1, 0}, 1.0f);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->object->compareTag("Ground"));
  EXPECT_EQ(hit->object, scene().find("RunUp"));
  EXPECT_EQ(hit->collider, scene().find("RunUp")->get<sl::Collider>());
  EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  // From outside, the same wheel is what a ray meets first.
  const auto above = sl::physics::raycast(scene(), {0, 3, 0}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(above);
  EXPECT_EQ(above->object, &wheel);
  // The top of the tyre is at 0.5 + 0.36 = 0.86. The looser tolerance allows for the curved shape.
  EXPECT_NEAR(above->distance, 3.0f - 0.86f, 0.01f);
}

// Each shape is tested twice: a ray from its centre has to pass out of it and reach the track,
// while rays from outside must still stop at it. The second half rules out a shape that is simply
// missing from the world.
TEST_F(SceneRays, NoShapeReportsARayThatStartsInsideIt) {
  struct Case {
    const char* name;
    std::function<void(sl::Object&)> add;
    bool onBody;
  };
  const Case cases[] = {
      {"sphere", [](sl::Object& o) { o.add<sl::SphereCollider>()->radius = 0.4f; }, true},
      {"wheel cylinder", [](sl::Object& o) { o.add<sl::CylinderCollider>()->radius = 0.4f; }, true},
      {"capsule", [](sl::Object& o) { o.add<sl::CapsuleCollider>()->radius = 0.3f; }, true},
      {"box", [](sl::Object& o) { o.add<sl::BoxCollider>()->size = {1, 0.8f, 1}; }, true},
      {"convex hull",
       [](sl::Object& o) {
         // A base triangle at y = -0.4 and an apex at y = 0.4. Halfway up, the section is the base
         // at half size, which still contains the centre, so the ray does start inside.
         o.add<sl::ConvexHullCollider>()->points = {{-0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, -0.5f}, {0, -0.4f, 0.5f},
                                                    {0, 0.4f, 0}};
       },
       true},
      {"static box", [](sl::Object& o) { o.add<sl::BoxCollider>()->size = {1, 0.8f, 1}; }, false},
      {"static track slab",
       [](sl::Object& o) {
         auto* m = o.add<sl::MeshCollider>();
         // Relative to the object at y = 1.5, the slab reaches from 1.1 to 1.9 and encloses the
         // starting point.
         m->profile = {{-1, 0.4f}, {1, 0.4f}};
         m->bottom = -0.4f;
         m->depth = 1;
       },
       false},
      {"trigger",
       [](sl::Object& o) {
         auto* b = o.add<sl::BoxCollider>();
         // The rays in this test pass no trigger argument, and those from outside are expected to
         // meet this box. It is therefore left out of the first ray for containing the origin, not
         // for being a trigger.
         b->isTrigger = true;
         b->size = {1, 0.8f, 1};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives every case a scene of its own, so only the track and one shape are present. The track
    // has to be made again each time, and objects must be looked up through scene() afterwards.
    engine.newScene(c.name);
    track(*this, scene());
    // The shape's centre 1.5 m above the ground, the ray cast from there straight down.
    sl::Object& o = make("Shape", {0, 1.5f, 0});
    if (c.onBody) o.add<sl::Rigidbody>()->useGravity = false;
    c.add(o);
    const auto hit = sl::physics::raycast(scene(), {0, 1.5f, 0}, {0, -1, 0}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, scene().find("RunUp"));
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    // Rays from outside still meet it, from any side.
    const auto down = sl::physics::raycast(scene(), {0.05f, 5, 0.05f}, {0, -1, 0}, 10.0f);
    const auto across = sl::physics::raycast(scene(), {-5, 1.45f, 0.05f}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(down && across);
    EXPECT_EQ(down->object, &o);
    EXPECT_EQ(across->object, &o);
  }
}

TEST_F(SceneRays, ListedTrianglesAreSeenFromBothSides) {
  sl::Object& o = make("Deck", {0, 1, 0});
  // The triangles reach x = 1 locally and 2 in the world, so the hit at 1.9 and the miss at 2.1
  // together show that the scale is applied to them.
  o.setLocalScale({2, 1, 1});
  // A 2 x 2 square at local y = 0, wound facing down.
  o.add<sl::MeshCollider>()->triangles = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  for (float y : {5.0f, -3.0f}) {
    SCOPED_TRACE(y);
    // Both starting heights are 4 m from the deck at y = 1, and the direction is chosen to point
    // at it: down from 5, up from -3.
    const auto hit = sl::physics::raycast(scene(), {1.9f, y, 0}, {0, y > 1 ? -1.0f : 1.0f, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &o);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
  }
  EXPECT_FALSE(sl::physics::raycast(scene(), {2.1f, 5, 0}, {0, -1, 0}, 10));  // past the scaled edge
}

// The gate, the hidden box and the track are stacked on one vertical line, so each thing the mask
// or the trigger flag leaves out uncovers the next one down.
TEST_F(SceneRays, LayerMasksAndTriggers) {
  track(*this, scene());
  sl::Object& hidden = make("Hidden", {0, 1, 0});
  hidden.setLayer(sl::layers::IgnoreRaycast);
  hidden.add<sl::BoxCollider>();
  sl::Object& gate = make("Gate", {0, 3, 0});
  gate.add<sl::BoxCollider>()->isTrigger = true;
  struct Case {
    const char* name;
    uint32_t mask;
    bool triggers;
    // A null name means that the ray should hit nothing.
    const char* want;
  };
  const Case cases[] = {
      {"default layers see the trigger", sl::physics::kDefaultRaycastLayers, true, "Gate"},
      {"triggers left out", sl::physics::kDefaultRaycastLayers, false, "RunUp"},
      {"all layers see Ignore Raycast", 0xffffffffu, false, "Hidden"},
      {"only Ignore Raycast", sl::physics::layerBit(sl::layers::IgnoreRaycast), true, "Hidden"},
      {"a layer nothing is on", sl::physics::layerBit(sl::layers::Ragdoll), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = sl::physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20, c.mask, c.triggers);
    if (!c.want) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.want);
  }
}

}  // namespace
}  // namespace sltest

namespace sl::phys::test {
namespace {

using RayInside = PhysicsTest;

// The world itself leaves out the part of a body the ray starts in, not the whole body.
TEST_F(RayInside, OnlyThePartContainingTheOriginIsLeftOut) {
  World w(WorldConfig{glm::vec3(0)});
  const BodyId b = w.createBody(BodyDesc{});
  const ColliderId low = w.addCollider(b, ColliderDesc::sphere(0.5f).at({0, -2, 0}));
  const ColliderId high = w.addCollider(b, ColliderDesc::box({0.5f, 0.5f, 0.5f}).at({0, 0, 0}));
  // The ray starts in the box and leaves it at y = -0.5, then meets the sphere's top at -2 + 0.5 =
  // -1.5. Skipping the whole body would miss the sphere.
  const auto hit = w.raycast({0, 0, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, low);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
  // The same the other way round: from the sphere's centre at y = -2 to the underside of the box
  // at -0.5 is again 1.5.
  const auto up = w.raycast({0, -2, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->collider, high);
  EXPECT_NEAR(up->distance, 1.5f, 1e-3f);
}

TEST_F(RayInside, AnOpenMeshIsHitFromEitherSide) {
  World w;
  // A flat sheet has no inside, so the rule about rays starting within a shape must not cost it
  // either of its faces.
  const std::vector<glm::vec3> v{{0, 1, -5}, {10, 1, -5}, {10, 1, 5}, {0, 1, 5}};
  w.addCollider({}, ColliderDesc::mesh(v, {0, 1, 2, 0, 2, 3}));
  EXPECT_TRUE(w.raycast({5, 10, 0}, {0, -1, 0}, 20));
  EXPECT_TRUE(w.raycast({5, -10, 0}, {0, 1, 0}, 20));
}

}  // namespace
}  // namespace sl::phys::test
