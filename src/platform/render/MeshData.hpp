#pragma once
// Triangle meshes as plain data: what the generators make, what the renderer uploads
// and what physics may read for colliders. No GL here.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace sl::gfx {

/// Indexed triangles (counter-clockwise seen from outside); positions, normals and uvs
/// run in parallel, uvs are in metres unless a generator says otherwise.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;

  /// Number of vertices.
  std::size_t vertexCount() const { return positions.size(); }
  /// Number of triangles.
  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Adds one vertex, returns its index.
  std::uint32_t addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
  /// Adds a triangle; flips it when its winding disagrees with `outward` (any non-zero vector).
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward);
  /// Adds a flat quad a-b-c-d (a loop) with its own four vertices, facing `normal`.
  void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal,
               const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC, const glm::vec2& uvD);
  /// Appends `other` moved by `transform` (normals follow the inverse transpose): merge static props.
  void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
};

/// Axis-aligned box.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 size() const { return max - min; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
};

/// Bounds of all positions (zero box for an empty mesh).
Aabb bounds(const MeshData& mesh);

/// The same surface with every triangle given its own vertices and face normal: the faceted low-poly look.
MeshData flatShaded(const MeshData& mesh);

/// The mesh moved by `transform`.
MeshData transformed(const MeshData& mesh, const glm::mat4& transform);

}  // namespace sl::gfx
