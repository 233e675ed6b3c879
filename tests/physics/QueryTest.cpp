// Ray casts and the debug overlay.
#include "physics/PhysicsTestUtil.hpp"

namespace sl::phys::test {
namespace {

using QueryTest = PhysicsTest;

// Casts rays into small worlds of known geometry and checks which collider each ray meets, where,
// and with what normal; a last test looks at the debug lines. This type sets up the main target:
// four colliders in a row along +x, met by a ray from the origin in the order hidden sphere,
// trigger, near box, far box. The addresses of its int fields are handed to the colliders as user
// pointers, so a hit can be matched by address, and the object has to stay in place while its
// world is in use.
struct Scene {
  World w{WorldConfig{glm::vec3(0)}};
  int nearTag = 0, farTag = 0, triggerTag = 0, hiddenTag = 0;
  ColliderId nearBox, farBox, trigger, hidden;
  BodyId farBody;
  Scene() {
    // Made back to front, so the first hit is not simply the first made.
    BodyDesc bd;
    bd.pose.position = {10, 0, 0};
    farBody = w.createBody(bd);
    ColliderDesc far = ColliderDesc::box({0.5f, 0.5f, 0.5f});
    far.user = &farTag;
    far.userId = 2;
    farBox = w.addCollider(farBody, far);
    ColliderDesc nearD = ColliderDesc::box({0.5f, 0.5f, 0.5f}).at({5, 0, 0});
    nearD.user = &nearTag;
    nearD.userId = 1;
    // Puts the near box alone on its own layer, so that a mask can drop it and let the ray go on
    // to the far box.
    nearD.layer = 12;
    nearBox = w.addCollider({}, nearD);
    // The half extent of 0.2 around x = 2 puts the face towards the origin at 1.8, the distance
    // expected when triggers are hit.
    ColliderDesc t = ColliderDesc::box({0.2f, 2, 2}).at({2, 0, 0});
    t.trigger = true;
    t.user = &triggerTag;
    trigger = w.addCollider({}, t);
    ColliderDesc h = ColliderDesc::sphere(0.3f).at({1, 0, 0});
    h.layer = layers::kIgnoreRaycast;
    h.user = &hiddenTag;
    hidden = w.addCollider({}, h);
  }
};

// Distances follow from the layout: the sphere starts at 1 - 0.3 = 0.7, the near box at 5 - 0.5 =
// 4.5 and the far box at 10 - 0.5 = 9.5. They are in metres whatever the length of the direction,
// so {7, 0, 0} still gives 4.5.
TEST_F(QueryTest, RayReportsTheFirstColliderItMeets) {
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    int hit;  // 0 none, 1 near box, 2 far box, 3 trigger, 4 hidden sphere
    float distance;
  };
  const uint32_t all = layers::kAll, usual = layers::kDefaultRaycastMask;
  // The trigger's layer is still in this mask, so the case that uses it also leaves triggers out;
  // only the far box is left to hit.
  const uint32_t farOnly = all & ~layers::bit(12) & ~layers::bit(layers::kIgnoreRaycast);
  const QueryTriggers hitT = QueryTriggers::Hit, skipT = QueryTriggers::Ignore;
  const Case cases[] = {
      {"triggers are hit by default", {0, 0, 0}, {1, 0, 0}, 100, usual, hitT, 3, 1.8f},
      {"triggers left out", {0, 0, 0}, {1, 0, 0}, 100, usual, skipT, 1, 4.5f},
      {"unnormalised direction", {0, 0, 0}, {7, 0, 0}, 100, usual, skipT, 1, 4.5f},
      {"all layers see the hidden sphere", {0, 0, 0}, {1, 0, 0}, 100, all, hitT, 4, 0.7f},
      {"near layer masked out", {0, 0, 0}, {1, 0, 0}, 100, farOnly, skipT, 2, 9.5f},
      {"from between the boxes", {7, 0, 0}, {1, 0, 0}, 100, usual, hitT, 2, 2.5f},
      {"backwards", {20, 0, 0}, {-1, 0, 0}, 100, usual, hitT, 2, 9.5f},
      {"too short", {0, 0, 0}, {1, 0, 0}, 1.5f, usual, hitT, 0, 0},
      {"passing above", {0, 3, 0}, {1, 0, 0}, 100, all, hitT, 0, 0},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, hitT, 0, 0},
  };
  // One scene serves all the cases, since it is never stepped and casting a ray leaves the bodies
  // where they are.
  Scene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = s.w.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    // Cases without a hit end here, which also keeps the zero direction away from the normalize
    // below, where it would give NaN.
    if (c.hit == 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    // Both tables are indexed by c.hit, so their order has to match the numbers listed in the case
    // struct.
    const ColliderId want[] = {{}, s.nearBox, s.farBox, s.trigger, s.hidden};
    void* tags[] = {nullptr, &s.nearTag, &s.farTag, &s.triggerTag, &s.hiddenTag};
    EXPECT_EQ(hit->collider, want[c.hit]);
    EXPECT_EQ(hit->user, tags[c.hit]);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    const glm::vec3 dir = glm::normalize(c.direction);
    EXPECT_NEAR(glm::length(hit->point - (c.origin + dir * c.distance)), 0.0f, 1e-3f);
    // Holds because every surface here is met head on: box faces square to x, and the sphere along
    // its centre line.
    EXPECT_NEAR(glm::dot(hit->normal, dir), -1.0f, 1e-3f);  // faces back at the ray
    // The far box is the only collider on a body; the others were added to the world itself and
    // report an empty id.
    EXPECT_EQ(hit->body, c.hit == 2 ? s.farBody : BodyId{});
    if (c.hit == 2) {
      EXPECT_EQ(hit->userId, 2u);
    }
  }
}

// Both rays start 10 m from the centre, so 10 minus the hit distance is the shape's extent. A
// capsule of radius 0.5 and height 0.6 is shorter than its own width and is expected to measure as
// a sphere of 0.5.
TEST_F(QueryTest, ShapesHaveTheirUnitySizes) {
  // Rays from above and from the side measure each shape's top and its x extent.
  struct Case {
    const char* name;
    ColliderDesc desc;
    float top, side;  // m from the centre
    float tolerance;  // Bullet's ray against a cylinder cap or a hull margin is a few mm off
  };
  // A quarter turn about z swaps the x and y extents, so the box of 0.3 by 0.4 reads 0.3 at the
  // top and 0.4 at the side.
  const glm::quat quarterZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const std::vector<glm::vec3> tetra{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 2, 0}};
  const Case cases[] = {
      {"box by half extents", ColliderDesc::box({0.3f, 0.4f, 0.5f}), 0.4f, 0.3f, 1e-3f},
      {"box by size", ColliderDesc::boxSize({0.6f, 0.8f, 1.0f}), 0.4f, 0.3f, 1e-3f},
      {"sphere", ColliderDesc::sphere(0.7f), 0.7f, 0.7f, 1e-3f},
      {"capsule, y (height end to end)", ColliderDesc::capsule(0.5f, 2.0f), 1.0f, 0.5f, 1e-3f},
      {"capsule, x", ColliderDesc::capsule(0.5f, 2.0f, Axis::X), 0.5f, 1.0f, 1e-3f},
      {"capsule shorter than wide", ColliderDesc::capsule(0.5f, 0.6f), 0.5f, 0.5f, 1e-3f},
      {"cylinder, y", ColliderDesc::cylinder(0.3f, 1.0f), 0.5f, 0.3f, 0.01f},
      {"wheel: cylinder along z", ColliderDesc::cylinder(0.33f, 0.12f, Axis::Z), 0.33f, 0.33f, 0.01f},
      {"turned box", ColliderDesc::box({0.3f, 0.4f, 0.5f}).at({0, 0, 0}, quarterZ), 0.3f, 0.4f, 1e-3f},
      // At the height of its base the tetrahedron reaches x = 0.5 along z = 0.
      {"convex hull", ColliderDesc::convexHull(tetra), 2.0f, 0.5f, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.addCollider({}, c.desc);
    const auto top = w.raycast({0, 10, 0}, {0, -1, 0}, 20);
    // Cast 1 cm above the centre because the tetrahedron's base lies at y = 0, where a ray would
    // run along the face. At that height its edge is at about 0.4975, well within the 0.02
    // tolerance.
    const auto side = w.raycast({10, 0.01f, 0}, {-1, 0, 0}, 20);
    ASSERT_TRUE(top && side);
    EXPECT_NEAR(10.0f - top->distance, c.top, c.tolerance);
    EXPECT_NEAR(10.0f - side->distance, c.side, c.tolerance);
  }
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABody) {
  World w(WorldConfig{glm::vec3(0)});
  const BodyId b = w.createBody(BodyDesc{});
  int lowTag = 0, highTag = 0;
  ColliderDesc low = ColliderDesc::box({0.5f, 0.5f, 0.5f}).at({0, -1, 0});
  low.user = &lowTag;
  ColliderDesc high = ColliderDesc::sphere(0.5f).at({0, 1, 0});
  high.user = &highTag;
  const ColliderId lowId = w.addCollider(b, low);
  const ColliderId highId = w.addCollider(b, high);
  // The box covers y from -1.5 to -0.5 and the sphere 0.5 to 1.5, so each ray can meet only one of
  // the two. The body is the same for both, which leaves the collider and user pointer to tell
  // them apart.
  for (float y : {-1.0f, 1.0f}) {
    const auto hit = w.raycast({-5, y, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, y < 0 ? lowId : highId);
    EXPECT_EQ(hit->user, y < 0 ? static_cast<void*>(&lowTag) : static_cast<void*>(&highTag));
    EXPECT_EQ(hit->body, b);
  }
}

TEST_F(QueryTest, RayHitsTrackMeshFromAbove) {
  World w;
  // Two triangles making a 10 m square of track at y = 1, wound either way.
  const std::vector<glm::vec3> v{{0, 1, -5}, {10, 1, -5}, {10, 1, 5}, {0, 1, 5}};
  w.addCollider({}, ColliderDesc::mesh(v, {0, 1, 2, 0, 2, 3}));
  // The ray comes down at x = 5, z = 0, right on the diagonal the two triangles share, so a gap
  // between them would show as a miss.
  const auto hit = w.raycast({5, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
  // The triangles are wound to face down, yet the normal must point up, towards the ray.
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
}

TEST_F(QueryTest, DebugLinesShowCollidersAndContacts) {
  World w;
  ground(w);
  const BodyId b = dynamicBody(w, {0, 0.5f, 0}, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  std::vector<DebugLine> wire;
  w.debugLines(wire, DebugWireframe);
  EXPECT_GE(wire.size(), 24u);  // two boxes, twelve edges each
  auto within = [&](const DebugLine& l, glm::vec3 lo, glm::vec3 hi) {
    return glm::all(glm::greaterThanEqual(l.from, lo)) && glm::all(glm::lessThanEqual(l.from, hi));
  };
  const glm::vec3 p = w.position(b);
  // The ground's corners are 50 m away, so a line starting within 0.51 of the body's centre shows
  // that the body's own box was drawn.
  EXPECT_TRUE(std::any_of(wire.begin(), wire.end(), [&](const DebugLine& l) {
    return within(l, p - glm::vec3(0.51f), p + glm::vec3(0.51f));
  }));
  // The first set of lines was taken before any step. Stepping lets the box rest on the ground, so
  // there are contacts to add to the wireframe.
  run(w, 5);
  const std::vector<DebugLine> withContacts = w.debugLines(DebugWireframe | DebugContacts);
  EXPECT_GT(withContacts.size(), wire.size());
}

}  // namespace
}  // namespace sl::phys::test
