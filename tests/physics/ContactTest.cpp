// Contact events, triggers, layers and per-pair ignores.
#include <algorithm>
#include <functional>
#include <memory>

#include "physics/PhysicsTestUtil.hpp"

namespace sl::phys::test {
namespace {

using ContactTest = PhysicsTest;

struct Logged {
  int step;
  ContactEvent event;
};

// Steps and keeps every event with the step it came in.
std::vector<Logged> runLogged(World& w, int steps, int from = 0) {
  std::vector<Logged> out;
  for (int i = 0; i < steps; ++i) {
    w.step(kStep);
    for (const ContactEvent& e : w.events()) out.push_back({from + i, e});
  }
  return out;
}

bool involves(const ContactEvent& e, ColliderId c) { return e.a.collider == c || e.b.collider == c; }

TEST_F(ContactTest, TriggerFiresEntryAndExitOnce) {
  struct Case {
    const char* name;
    bool triggerOnMover;   // the mover carries the trigger
    bool standingTrigger;  // the thing in the way is a trigger too
    float thickness;       // half width of the thing in the way along x, m
    float speed;           // m/s
  };
  const Case cases[] = {
      {"body through a static trigger", false, true, 0.5f, 5.0f},
      {"thin trigger crossed inside one step", false, true, 0.01f, 10.0f},
      {"trigger on a body through a solid wall", true, false, 0.5f, 5.0f},
      {"trigger through trigger", true, true, 0.5f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(WorldConfig{glm::vec3(0)});
    int gateTag = 0, moverTag = 0;
    ColliderDesc gate = ColliderDesc::box({c.thickness, 1, 1});
    gate.trigger = c.standingTrigger;
    gate.user = &gateTag;
    gate.userId = 7;
    const ColliderId g = w.addCollider({}, gate);
    BodyDesc bd;
    bd.pose.position = {-3, 0, 0};
    bd.linearVelocity = {c.speed, 0, 0};
    bd.user = &moverTag;
    const BodyId mover = w.createBody(bd);
    ColliderDesc shape = ColliderDesc::sphere(0.05f);
    shape.trigger = c.triggerOnMover;
    shape.userId = 9;
    const ColliderId m = w.addCollider(mover, shape);
    const std::vector<Logged> log = runLogged(w, 100);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].event.kind, ContactKind::TriggerEnter);
    EXPECT_EQ(log[1].event.kind, ContactKind::TriggerExit);
    EXPECT_LT(log[0].step, log[1].step);
    for (const Logged& l : log) {
      // The gate was made first: it is side a.
      EXPECT_EQ(l.event.a.collider, g);
      EXPECT_EQ(l.event.b.collider, m);
      EXPECT_EQ(l.event.a.user, &gateTag);
      EXPECT_EQ(l.event.a.userId, 7u);
      EXPECT_EQ(l.event.b.userId, 9u);
      EXPECT_EQ(l.event.b.body, mover);
      EXPECT_EQ(l.event.b.bodyUser, &moverTag);
    }
    // Triggers never push.
    EXPECT_EQ(w.linearVelocity(mover), glm::vec3(c.speed, 0, 0));
  }
}

TEST_F(ContactTest, CollisionsBeginAndEnd) {
  struct Case {
    const char* name;
    float ballBounce, floorBounce;
    bool bounces;
  };
  const Case cases[] = {
      {"dead ball comes to rest", 0.0f, 0.0f, false},
      // Surfaces average: a lively ball still bounces on a dead floor.
      {"bouncy ball on a dead floor", 0.9f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    ColliderDesc floor = ColliderDesc::box({10, 1, 10}).at({0, -1, 0});
    floor.bounciness = c.floorBounce;
    const ColliderId f = w.addCollider({}, floor);
    ColliderDesc ball = ColliderDesc::sphere(0.5f);
    ball.bounciness = c.ballBounce;
    ColliderId bc;
    const BodyId b = dynamicBody(w, {0, 3, 0}, ball, 2.0f, &bc);
    const std::vector<Logged> log = runLogged(w, 150);
    ASSERT_FALSE(log.empty());
    const ContactEvent& first = log[0].event;
    EXPECT_EQ(first.kind, ContactKind::CollisionEnter);
    EXPECT_EQ(first.a.collider, f);
    EXPECT_EQ(first.b.collider, bc);
    EXPECT_EQ(first.b.body, b);
    EXPECT_FALSE(first.a.body);
    EXPECT_NEAR(first.point.y, 0.0f, 0.02f);
    EXPECT_NEAR(first.normal.y, -1.0f, 1e-3f);  // from the ball (b) toward the floor (a)
    // The floor relative to a ball that fell 2.5 m: about sqrt(2 g h) upward.
    EXPECT_NEAR(first.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.3f);
    EXPECT_GT(first.impulse, 0.0f);
    // Enter and exit alternate for the pair.
    for (size_t i = 0; i < log.size(); ++i) {
      const ContactKind want = i % 2 == 0 ? ContactKind::CollisionEnter : ContactKind::CollisionExit;
      EXPECT_EQ(log[i].event.kind, want) << "event " << i;
    }
    std::vector<ContactEvent> events;
    for (const Logged& l : log) events.push_back(l.event);
    if (c.bounces) {
      EXPECT_GE(countKind(events, ContactKind::CollisionExit), 1);
    } else {
      EXPECT_EQ(events.size(), 1u);  // a resting contact does not flicker
    }
    EXPECT_GT(w.position(b).y, 0.45f);
  }
}

TEST_F(ContactTest, RemovalEndsContactsQuietly) {
  struct Case {
    const char* name;
    std::function<void(World&, BodyId, ColliderId)> act;
    bool comesBack;  // undone after a while: the contact begins again
    std::function<void(World&, BodyId, ColliderId)> undo;
  };
  const Case cases[] = {
      {"collider removed", [](World& w, BodyId, ColliderId c) { w.removeCollider(c); }, false, nullptr},
      {"body destroyed", [](World& w, BodyId b, ColliderId) { w.destroyBody(b); }, false, nullptr},
      {"body disabled", [](World& w, BodyId b, ColliderId) { w.setEnabled(b, false); }, true,
       [](World& w, BodyId b, ColliderId) { w.setEnabled(b, true); }},
      {"collider disabled", [](World& w, BodyId, ColliderId c) { w.setEnabled(c, false); }, true,
       [](World& w, BodyId, ColliderId c) { w.setEnabled(c, true); }},
  };
  for (const Case& c : cases) {
    for (bool trigger : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (trigger ? ", in a trigger" : ", on the floor"));
      World w;
      ColliderDesc floor = ColliderDesc::box({10, 1, 10}).at({0, -1, 0});
      floor.trigger = trigger;
      w.addCollider({}, floor);
      if (trigger) ground(w, -0.5f);  // something solid to rest on inside the trigger
      ColliderId bc;
      const BodyId b = dynamicBody(w, {0, 0.5f, 0}, ColliderDesc::sphere(0.5f), 1.0f, &bc);
      const std::vector<Logged> before = runLogged(w, 20);
      bool entered = false;
      for (const Logged& l : before)
        entered = entered || (involves(l.event, bc) && (l.event.kind == ContactKind::CollisionEnter ||
                                                        l.event.kind == ContactKind::TriggerEnter));
      ASSERT_TRUE(entered);
      c.act(w, b, bc);
      for (const Logged& l : runLogged(w, 20)) EXPECT_FALSE(involves(l.event, bc)) << int(l.event.kind);
      if (!c.comesBack) continue;
      c.undo(w, b, bc);
      const std::vector<Logged> after = runLogged(w, 5);
      ASSERT_FALSE(after.empty());
      EXPECT_TRUE(after[0].event.kind == ContactKind::CollisionEnter ||
                  after[0].event.kind == ContactKind::TriggerEnter);
    }
  }
}

TEST_F(ContactTest, EachColliderOfABodyKeepsItsOwnSurface) {
  // A sled on two runners, only the front one touching: that runner's friction decides.
  struct Case {
    const char* name;
    float touching, other;
    bool slides;
  };
  const Case cases[] = {{"icy runner down", 0.0f, 1.0f, true}, {"rubber runner down", 1.0f, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    ColliderDesc floor = ColliderDesc::box({50, 1, 50}).at({0, -1, 0});
    floor.friction = 0.0f;  // averaged with the runner: the runner alone sets the grip
    w.addCollider({}, floor);
    BodyDesc bd;
    bd.pose.position = {0, 0.1f, 0};
    bd.freeze = Freeze::Rotation;
    bd.linearVelocity = {2, 0, 0};
    const BodyId sled = w.createBody(bd);
    ColliderDesc down = ColliderDesc::box({0.5f, 0.1f, 0.5f});
    down.friction = c.touching;
    ColliderDesc up = ColliderDesc::box({0.5f, 0.1f, 0.5f}).at({0, 0.5f, 0});
    up.friction = c.other;
    w.addCollider(sled, up);  // first, so the body's own surface is not the touching one
    w.addCollider(sled, down);
    run(w, 50);
    if (c.slides) {
      EXPECT_NEAR(w.linearVelocity(sled).x, 2.0f, 0.05f);
    } else {
      EXPECT_NEAR(w.linearVelocity(sled).x, 0.0f, 0.05f);
    }
  }
}

TEST_F(ContactTest, FloorTurnedTriggerLetsGo) {
  World w;
  const ColliderId floor = ground(w, 0.0f, {50, 5, 50});
  const BodyId b = dynamicBody(w, {0, 0.5f, 0}, ColliderDesc::sphere(0.5f));
  run(w, 10);
  w.setTrigger(floor, true);
  EXPECT_TRUE(w.isTrigger(floor));
  const std::vector<Logged> log = runLogged(w, 30);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].event.kind, ContactKind::TriggerEnter);  // the old contact ended quietly
  EXPECT_LT(w.position(b).y, -1.0f);
  w.setTrigger(floor, false);
  EXPECT_FALSE(w.isTrigger(floor));
}

TEST_F(ContactTest, EventsComeInSlotOrder) {
  World w;
  ground(w);
  std::vector<BodyId> balls;
  for (int i = 0; i < 6; ++i)
    balls.push_back(dynamicBody(w, {float(i) * 2.0f, 1.0f, 0}, ColliderDesc::sphere(0.5f)));
  w.destroyBody(balls[2]);  // a free slot, reused by the next body
  dynamicBody(w, {20, 1, 0}, ColliderDesc::box({0.5f, 0.5f, 0.5f}));
  std::vector<ContactEvent> all;
  for (int i = 0; i < 50 && all.size() < 6; ++i) {
    w.step(kStep);
    const auto& ev = w.events();
    for (size_t k = 1; k < ev.size(); ++k) {
      const auto key = [](const ContactEvent& e) { return std::pair(e.a.collider.slot, e.b.collider.slot); };
      EXPECT_LT(key(ev[k - 1]), key(ev[k]));
    }
    for (const ContactEvent& e : ev) EXPECT_LT(e.a.collider.slot, e.b.collider.slot);
    all.insert(all.end(), ev.begin(), ev.end());
  }
  EXPECT_EQ(all.size(), 6u);
}

// A ball dropped onto a thick floor that it may or may not collide with.
struct Drop {
  World w;
  ColliderId floor, ball;
  BodyId body;
  explicit Drop(int floorLayer = 0, int ballLayer = 0) {
    ColliderDesc f = ColliderDesc::box({10, 2, 10}).at({0, -2, 0});
    f.layer = floorLayer;
    floor = w.addCollider({}, f);
    ColliderDesc b = ColliderDesc::sphere(0.5f);
    b.layer = ballLayer;
    body = dynamicBody(w, {0, 2, 0}, b, 1.0f, &ball);
  }
  bool enteredIn(int steps) {
    for (int i = 0; i < steps; ++i) {
      w.step(kStep);
      for (const ContactEvent& e : w.events())
        if (e.kind == ContactKind::CollisionEnter) return true;
    }
    return false;
  }
};

TEST_F(ContactTest, IgnoredLayersPassThroughUntilEnabled) {
  struct Case {
    const char* name;
    bool ignoreFirst;
    int enableAtStep;  // -1: never
    bool lands;
  };
  const Case cases[] = {
      {"layers collide", false, -1, true},
      {"ignored layers pass through", true, -1, false},
      // By step 45 the ball is inside the floor, its pair long in the broadphase.
      {"enabled again while overlapping", true, 45, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int floorLayer = 10, ballLayer = layers::kRagdoll;
    World::ignoreLayerCollision(floorLayer, ballLayer, c.ignoreFirst);
    EXPECT_EQ(World::layerCollisionIgnored(ballLayer, floorLayer), c.ignoreFirst);
    Drop d(floorLayer, ballLayer);
    bool entered = false;
    if (c.enableAtStep >= 0) {
      EXPECT_FALSE(d.enteredIn(c.enableAtStep));
      ASSERT_LT(d.w.position(d.body).y, -0.2f);
      World::ignoreLayerCollision(floorLayer, ballLayer, false);
      entered = d.enteredIn(1);
      run(d.w, 50);
    } else {
      entered = d.enteredIn(100);
    }
    EXPECT_EQ(entered, c.lands);
    if (c.lands) {
      EXPECT_GT(d.w.position(d.body).y, -1.0f);
    } else {
      EXPECT_LT(d.w.position(d.body).y, -5.0f);
    }
  }
}

TEST_F(ContactTest, ReEnablingCatchesPairsAlreadyOverlapping) {
  // A still ball sunk into the floor: its bounds never change, so Bullet's broadphase would
  // never look at the pair again by itself.
  struct Case {
    const char* name;
    bool byLayers;  // else by the collider pair
  };
  for (const Case& c : {Case{"layer matrix", true}, Case{"collider pair", false}}) {
    SCOPED_TRACE(c.name);
    layers::reset();
    const int floorLayer = 10, ballLayer = 11;
    if (c.byLayers) World::ignoreLayerCollision(floorLayer, ballLayer);
    World w;
    ColliderDesc f = ColliderDesc::box({10, 2, 10}).at({0, -2, 0});
    f.layer = floorLayer;
    const ColliderId floor = w.addCollider({}, f);
    BodyDesc bd;
    bd.pose.position = {0, -0.3f, 0};
    bd.useGravity = false;
    const BodyId ball = w.createBody(bd);
    ColliderDesc bs = ColliderDesc::sphere(0.5f);
    bs.layer = ballLayer;
    const ColliderId bc = w.addCollider(ball, bs);
    if (!c.byLayers) w.ignoreCollision(floor, bc);
    run(w, 20);
    ASSERT_TRUE(w.events().empty());
    ASSERT_EQ(w.position(ball), glm::vec3(0, -0.3f, 0));
    if (c.byLayers)
      World::ignoreLayerCollision(floorLayer, ballLayer, false);
    else
      w.ignoreCollision(floor, bc, false);
    w.setUseGravity(ball, true);  // so it stays on the floor once pushed out
    w.step(kStep);
    EXPECT_EQ(countKind(w.events(), ContactKind::CollisionEnter), 1);
    run(w, 30);
    EXPECT_NEAR(w.position(ball).y, 0.5f, 0.02f);  // pushed up out of the floor, resting on it
    // And ignoring again drops the touching pair: the contact ends.
    if (c.byLayers)
      World::ignoreLayerCollision(floorLayer, ballLayer);
    else
      w.ignoreCollision(floor, bc);
    w.step(kStep);
    EXPECT_EQ(countKind(w.events(), ContactKind::CollisionExit), 1);
  }
}

TEST_F(ContactTest, LayerMatrixOutlivesWorlds) {
  {
    World first;
    World::ignoreLayerCollision(layers::kMotorcycle, layers::kRagdoll);
  }
  Drop d(layers::kMotorcycle, layers::kRagdoll);
  EXPECT_FALSE(d.enteredIn(100));
  layers::ignoreCollision(layers::kMotorcycle, layers::kRagdoll, false);
  EXPECT_FALSE(layers::collisionIgnored(layers::kMotorcycle, layers::kRagdoll));
  EXPECT_EQ(layers::find("Ragdoll"), layers::kRagdoll);
  EXPECT_EQ(layers::name(layers::kDefault), "Default");
}

TEST_F(ContactTest, IgnoredColliderPair) {
  Drop d;
  // A second ball on the same layer still lands: only the pair is ignored.
  ColliderId other;
  const BodyId otherBody = dynamicBody(d.w, {3, 2, 0}, ColliderDesc::sphere(0.5f), 1.0f, &other);
  d.w.ignoreCollision(d.floor, d.ball);
  EXPECT_TRUE(d.w.collisionIgnored(d.ball, d.floor));
  EXPECT_FALSE(d.w.collisionIgnored(other, d.floor));
  run(d.w, 45);
  EXPECT_LT(d.w.position(d.body).y, -0.2f);
  EXPECT_GT(d.w.position(otherBody).y, 0.4f);
  d.w.ignoreCollision(d.floor, d.ball, false);
  EXPECT_TRUE(d.enteredIn(1));
  run(d.w, 50);
  EXPECT_GT(d.w.position(d.body).y, -1.0f);
}

TEST_F(ContactTest, IgnoringOneColliderOfABody) {
  // A body on a small foot, with a big box above it: ignoring the foot drops it onto the box.
  for (bool ignoreFoot : {false, true}) {
    SCOPED_TRACE(ignoreFoot ? "foot ignored" : "standing on the foot");
    World w;
    const ColliderId floor = ground(w);
    BodyDesc bd;
    bd.pose.position = {0, 1.3f, 0};
    bd.freeze = Freeze::Rotation;
    const BodyId b = w.createBody(bd);
    int torsoTag = 0;
    ColliderDesc torsoDesc = ColliderDesc::box({0.5f, 0.5f, 0.5f});
    torsoDesc.user = &torsoTag;
    const ColliderId torso = w.addCollider(b, torsoDesc);
    const ColliderId foot = w.addCollider(b, ColliderDesc::box({0.2f, 0.2f, 0.2f}).at({0, -1.0f, 0}));
    if (ignoreFoot) w.ignoreCollision(foot, floor);
    bool footTouched = false, torsoTouched = false;
    for (const Logged& l : runLogged(w, 100)) {
      if (l.event.kind != ContactKind::CollisionEnter) continue;
      footTouched = footTouched || involves(l.event, foot);
      if (involves(l.event, torso)) {
        torsoTouched = true;
        EXPECT_EQ(l.event.b.user, &torsoTag);
      }
    }
    EXPECT_EQ(footTouched, !ignoreFoot);
    EXPECT_EQ(torsoTouched, ignoreFoot);
    EXPECT_NEAR(w.position(b).y, ignoreFoot ? 0.5f : 1.2f, 0.03f);
  }
}

}  // namespace
}  // namespace sl::phys::test
