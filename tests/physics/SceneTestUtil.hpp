#pragma once
// Scenes with physics components for the component tests: an engine on a throwaway assets
// folder, stepping by whole physics steps, and a behaviour that writes down its contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TempAssets.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sltest {

/// Every contact hook call, as "label:kind:otherObject".
inline std::vector<std::string>& contacts() {
  static std::vector<std::string> log;
  return log;
}

/// Writes its contacts down; `action` makes the first hook call do something to the scene.
class ContactLog : public sl::Behaviour {
 public:
  std::string label = "log";
  // "", "hideOther", "destroyOther", "hideSelf", "removeOtherCollider", "removeOwnCollider"
  std::string action;
  sl::Collision lastCollision;
  int collisions = 0;

  void onTriggerEnter(sl::Collider& other) override { note("enter", other); }
  void onTriggerExit(sl::Collider& other) override { note("exit", other); }
  void onCollisionEnter(const sl::Collision& c) override {
    lastCollision = c;
    ++collisions;
    note("hit", *c.collider);
  }
  static void describe(sl::TypeBuilder<ContactLog>& t) {
    t.field("label", &ContactLog::label).field("action", &ContactLog::action);
  }

 private:
  void note(const char* kind, sl::Collider& other) {
    contacts().push_back(label + ":" + kind + ":" + other.object().name());
    std::string a;
    a.swap(action);  // once
    if (a == "hideOther") other.object().setActive(false);
    if (a == "destroyOther") scene().destroy(other.object());
    if (a == "hideSelf") object().setActive(false);
    if (a == "removeOtherCollider") other.object().removeComponent(&other);
    if (a == "removeOwnCollider") object().removeComponent(object().get<sl::Collider>());
  }
};

/// An engine with an empty live scene; the global layer matrix is reset around each test.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : engine(sl::EngineConfig{assets.root()}) {
    sl::phys::layers::reset();
    contacts().clear();
    engine.newScene("test");
  }
  ~SceneTest() override { sl::phys::layers::reset(); }

  sl::Scene& scene() { return engine.scene(); }
  sl::PhysicsSystem& physics() { return scene().system<sl::PhysicsSystem>(); }
  /// Runs n frames of exactly one 0.02 s physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02);
  }
  sl::Object& make(const std::string& name, glm::vec3 at, sl::Object* parent = nullptr) {
    sl::Object& o = scene().create(name, parent);
    o.setLocalPosition(at);
    return o;
  }
  /// A static floor whose top is at y = top (a box scaled to 40 x 1 x 40).
  sl::Object& floor(float top = 0, int layer = 0) {
    sl::Object& o = make("Floor", {0, top - 0.5f, 0});
    o.setLocalScale({40, 1, 40});
    o.setLayer(layer);
    o.setTag("Ground");
    o.add<sl::BoxCollider>();
    return o;
  }
  /// A dynamic ball of radius r on its own object.
  sl::Rigidbody& ball(const std::string& name, glm::vec3 at, float r = 0.5f) {
    sl::Object& o = make(name, at);
    auto* rb = o.add<sl::Rigidbody>();
    o.add<sl::SphereCollider>()->radius = r;
    return *rb;
  }
  /// Loads a scene file written to the temp assets; false (with the reason in error) if refused.
  bool load(const std::string& json, std::string* error = nullptr) {
    assets.write("scenes/T.json", json);
    const bool ok = engine.loadSceneNow("T");
    if (error) *error = engine.lastError();
    return ok;
  }

  TempAssets assets;
  sl::Engine engine;
};

}  // namespace sltest
