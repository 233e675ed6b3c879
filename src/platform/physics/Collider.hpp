#pragma once
// How a collider (a shape with a surface) is made. A collider either rides on a body, placed
// relative to the body frame, or stands alone as static geometry placed in the world.
#include <cstdint>
#include <vector>

#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };
enum class Axis : uint8_t { X, Y, Z };

struct ColliderDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};    // box, m
  float radius = 0.5f;            // sphere, capsule, cylinder, m
  float height = 2.0f;            // capsule: end to end including the caps; cylinder: length, m
  Axis axis = Axis::Y;            // capsule and cylinder long axis (a wheel uses Z)
  std::vector<glm::vec3> points;  // convex hull points, or mesh vertices
  std::vector<uint32_t> indices;  // mesh: three per triangle
  Pose local;                     // relative to the body frame, or the world pose of a static collider
  float friction = 0.6f;          // combined with the other surface by averaging
  float bounciness = 0.0f;        // restitution 0..1, combined by averaging
  bool trigger = false;           // reports overlaps, never pushes
  // Mesh: a closed surface wound counter-clockwise seen from outside. Rays do not see its
  // triangles from behind, so a ray that starts inside the solid leaves it unreported.
  bool closed = false;
  int layer = layers::kDefault;
  void* user = nullptr;  // handed back in contacts and hits
  uint64_t userId = 0;

  /// A box of the given half extents (m).
  static ColliderDesc box(glm::vec3 halfExtents);
  /// A box of the given full size (m).
  static ColliderDesc boxSize(glm::vec3 size) { return box(size * 0.5f); }
  /// A sphere of radius r (m).
  static ColliderDesc sphere(float r);
  /// A capsule of radius r and end-to-end height h (m) along `axis`.
  static ColliderDesc capsule(float r, float h, Axis axis = Axis::Y);
  /// A cylinder of radius r and length h (m) along `axis`.
  static ColliderDesc cylinder(float r, float h, Axis axis = Axis::Y);
  /// The convex hull of the points (body frame, m).
  static ColliderDesc convexHull(std::vector<glm::vec3> points);
  /// A triangle mesh, for static colliders only (no body): vertices and three indices per triangle.
  static ColliderDesc mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

  /// Returns a copy placed at `position` / `rotation` (chainable: box(h).at({0, 1, 0})).
  ColliderDesc at(glm::vec3 position, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f}) const;
};

}  // namespace sl::phys
