#pragma once
// Small builders shared by the physics tests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/World.hpp"

namespace sl::phys::test {

constexpr float kStep = 0.02f;  // the game's physics step

/// Resets the global layer matrix around every test: it outlives worlds by design.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { layers::reset(); }
  void TearDown() override { layers::reset(); }
};

inline void run(World& w, int steps, float h = kStep) {
  for (int i = 0; i < steps; ++i) w.step(h);
}

/// A static box whose top face is at y = top.
inline ColliderId ground(World& w, float top = 0.0f, glm::vec3 half = {50.0f, 1.0f, 50.0f}, int layer = 0) {
  ColliderDesc d = ColliderDesc::box(half).at({0.0f, top - half.y, 0.0f});
  d.layer = layer;
  return w.addCollider({}, d);
}

/// A dynamic body with one collider; returns the body and fills `collider` if asked.
inline BodyId dynamicBody(World& w, glm::vec3 at, const ColliderDesc& shape, float mass = 1.0f,
                          ColliderId* collider = nullptr) {
  BodyDesc b;
  b.pose.position = at;
  b.mass = mass;
  const BodyId id = w.createBody(b);
  const ColliderId c = w.addCollider(id, shape);
  if (collider) *collider = c;
  return id;
}

inline int countKind(const std::vector<ContactEvent>& events, ContactKind k) {
  int n = 0;
  for (const ContactEvent& e : events) n += e.kind == k;
  return n;
}

}  // namespace sl::phys::test
