// Trigger and collision hooks reaching behaviours, and hooks that change the scene.
#include <algorithm>

#include "physics/SceneTestUtil.hpp"

namespace sltest {
namespace {

using ContactHooks = SceneTest;

int count(const std::string& entry) {
  return int(std::count(contacts().begin(), contacts().end(), entry));
}

// A static trigger gate at y = 0 and a body falling through it: the body's object carries a
// log, and its shape sits on a child with a log of its own.
struct Gate {
  sl::Object* gate;
  sl::Object* body;
  sl::Object* shell;
};

Gate fallThroughGate(SceneTest& t, sl::Scene& s) {
  sl::Object& gate = s.create("Gate");
  auto* box = gate.add<sl::BoxCollider>();
  box->isTrigger = true;
  box->size = {4, 0.5f, 4};
  gate.add<ContactLog>()->label = "gate";
  sl::Object& body = s.create("Body");
  body.setLocalPosition({0, 2, 0});
  body.add<sl::Rigidbody>();
  body.add<ContactLog>()->label = "body";
  sl::Object& shell = s.create("Shell", &body);
  shell.add<sl::SphereCollider>()->radius = 0.3f;
  shell.add<ContactLog>()->label = "shell";
  (void)t;
  return {&gate, &body, &shell};
}

TEST_F(ContactHooks, TriggerEntryAndExitReachBothSidesOnce) {
  fallThroughGate(*this, scene());
  steps(60);  // falls 2 m onto and through the gate, and well past it
  EXPECT_EQ(count("gate:enter:Shell"), 1);
  EXPECT_EQ(count("gate:exit:Shell"), 1);
  EXPECT_EQ(count("shell:enter:Gate"), 1);
  EXPECT_EQ(count("shell:exit:Gate"), 1);
  // The body's object hears about its child's contacts too.
  EXPECT_EQ(count("body:enter:Gate"), 1);
  EXPECT_EQ(count("body:exit:Gate"), 1);
  EXPECT_EQ(contacts().size(), 6u);
  // Entry before exit, for each of them.
  auto at = [](const std::string& e) { return std::find(contacts().begin(), contacts().end(), e); };
  EXPECT_LT(at("gate:enter:Shell"), at("gate:exit:Shell"));
  EXPECT_LT(at("body:enter:Gate"), at("body:exit:Gate"));
}

TEST_F(ContactHooks, ColliderOnTheBodysOwnObjectHearsOnce) {
  sl::Object& gate = scene().create("Gate");
  gate.add<sl::BoxCollider>()->isTrigger = true;
  sl::Rigidbody& rb = ball("Ball", {0, 2, 0}, 0.2f);
  rb.object().add<ContactLog>()->label = "ball";
  auto* off = rb.object().add<ContactLog>();
  off->label = "off";
  off->setEnabled(false);
  steps(60);
  EXPECT_EQ(count("ball:enter:Gate"), 1);
  EXPECT_EQ(count("ball:exit:Gate"), 1);
  EXPECT_EQ(count("off:enter:Gate"), 0);  // disabled behaviours hear nothing
}

TEST_F(ContactHooks, CollisionBeginReachesBothSidesWithTheOtherObject) {
  sl::Object& ground = floor();
  auto* groundLog = ground.add<ContactLog>();
  groundLog->label = "ground";
  sl::Rigidbody& rb = ball("Ball", {0, 2, 0});
  auto* ballLog = rb.object().add<ContactLog>();
  ballLog->label = "ball";
  steps(100);  // lands at about 0.55 s, then rests
  EXPECT_EQ(count("ball:hit:Floor"), 1);
  EXPECT_EQ(count("ground:hit:Ball"), 1);
  EXPECT_EQ(contacts().size(), 2u);
  const sl::Collision& b = ballLog->lastCollision;
  EXPECT_EQ(b.other, &ground);
  EXPECT_EQ(b.collider, ground.get<sl::Collider>());
  EXPECT_NEAR(b.normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(b.point.y, 0.0f, 0.02f);
  // Seen from the ball, the ground comes up at it at the landing speed, about 6.3 m/s.
  EXPECT_NEAR(b.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
  const sl::Collision& g = groundLog->lastCollision;
  EXPECT_EQ(g.other, &rb.object());
  EXPECT_NEAR(g.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-4f);
}

TEST_F(ContactHooks, HooksThatChangeTheSceneEndContactsQuietly) {
  struct Case {
    const char* name;
    const char* who;  // the log that acts: "gate", "shell" or "body"
    const char* action;
    bool bodyGone;    // the falling body left the world
    bool gateLeft;    // the gate's collider is still there
  };
  const Case cases[] = {
      {"the gate hides the body's shell", "gate", "hideOther", false, true},
      {"the gate destroys the shell", "gate", "destroyOther", false, true},
      {"the shell hides itself", "shell", "hideSelf", false, true},
      {"the body hides itself (and its shell)", "body", "hideSelf", true, true},
      {"the body removes the gate's collider", "body", "removeOtherCollider", false, false},
      {"the gate removes its own collider", "gate", "removeOwnCollider", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.newScene(c.name);
    contacts().clear();
    Gate g = fallThroughGate(*this, scene());
    sl::Object* actor = std::string(c.who) == "gate" ? g.gate : std::string(c.who) == "shell" ? g.shell : g.body;
    actor->get<ContactLog>()->action = c.action;
    steps(60);
    // Whatever the first hook did, nobody hears of the contact ending, nor of it twice.
    EXPECT_GE(contacts().size(), 1u);
    for (const std::string& e : contacts()) {
      EXPECT_EQ(e.find(":exit:"), std::string::npos) << e;
      EXPECT_EQ(count(e), 1) << e;
    }
    EXPECT_EQ(physics().bodyCount(), c.bodyGone ? 0u : 1u);
    // The scene goes on: the body falls on (unless hidden) and the world answers queries.
    if (c.bodyGone)
      EXPECT_GT(g.body->position().y, -1.0f);
    else
      EXPECT_LT(g.body->position().y, -3.0f);
    const auto hit = sl::physics::raycast(scene(), {0, 5, 0}, {0, -1, 0}, 6);
    EXPECT_EQ(hit && hit->object == g.gate, c.gateLeft);
  }
}

TEST_F(ContactHooks, IgnoredLayersPassThroughThenCollideOnceEnabledAgain) {
  for (int i = 0; i < sl::layers::Count; ++i) EXPECT_EQ(sl::phys::layers::name(i), sl::layers::name(i)) << i;
  floor(0, sl::layers::Ragdoll);
  sl::Rigidbody& rb = ball("Ball", {0, 1, 0});
  rb.object().setLayer(sl::layers::Motorcycle);
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Ragdoll);
  EXPECT_TRUE(sl::physics::getIgnoreLayerCollision(sl::layers::Ragdoll, sl::layers::Motorcycle));
  steps(40);
  EXPECT_LT(rb.object().position().y, -1.0f);  // straight through the floor
  sl::physics::ignoreLayerCollision(sl::layers::Motorcycle, sl::layers::Ragdoll, false);
  rb.object().setPosition({0, 1, 0});
  rb.setVelocity({0, 0, 0});
  steps(60);
  EXPECT_NEAR(rb.object().position().y, 0.5f, 0.02f);
}

TEST_F(ContactHooks, IgnoredColliderPairsPassThroughEachOther) {
  sl::Object& ground = floor();
  sl::Rigidbody& a = ball("A", {0, 1, 0});
  sl::Rigidbody& b = ball("B", {3, 1, 0});
  // Set before the colliders are in the world: it waits for them.
  sl::physics::ignoreCollision(*a.object().get<sl::Collider>(), *ground.get<sl::Collider>());
  steps(40);
  EXPECT_LT(a.object().position().y, -1.0f);
  EXPECT_NEAR(b.object().position().y, 0.5f, 0.02f);
  sl::physics::ignoreCollision(*a.object().get<sl::Collider>(), *ground.get<sl::Collider>(), false);
  a.object().setPosition({0, 1, 0});
  a.setVelocity({0, 0, 0});
  steps(60);
  EXPECT_NEAR(a.object().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace sltest
