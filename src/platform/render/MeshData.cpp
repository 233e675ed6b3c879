/*
 * Assembles and reworks indexed triangle meshes. Vertices go in first and triangles refer to them
 * by index, so addTriangle can read the corner positions to settle the winding. append merges one
 * mesh into another by shifting its indices past the vertices already there, and transformed is
 * that same merge into an empty mesh.
 */
#include "platform/render/MeshData.hpp"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace sl::gfx {

std::uint32_t MeshData::addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
  // Deciding the winding from an outward hint keeps every generator free of
  // hand-ordered corner lists, which is where culling bugs come from.
  const glm::vec3 faceN = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
  // For corners (0,0,0), (1,0,0), (0,1,0) the cross product points to +z, so an outward of -z
  // gives a negative dot and swaps b and c. A dot of zero keeps the given order.
  if (glm::dot(faceN, outward) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void MeshData::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& normal, const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC,
                       const glm::vec2& uvD) {
  const std::uint32_t ia = addVertex(a, normal, uvA);
  const std::uint32_t ib = addVertex(b, normal, uvB);
  const std::uint32_t ic = addVertex(c, normal, uvC);
  const std::uint32_t id = addVertex(d, normal, uvD);
  // Both triangles share the diagonal a-c, so the corners must be passed in loop order, in either
  // direction.
  addTriangle(ia, ib, ic, normal);
  addTriangle(ia, ic, id, normal);
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling, which the plain matrix
  // would not; the transform must be invertible.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the winding inside out; swap to keep faces outward.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  // The loop reads the size of other as this mesh grows, so other must be a different object.
  // Missing normals become straight up and missing uvs zero.
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
    normals.push_back(glm::normalize(normalMat * n));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    const std::uint32_t a = other.indices[i] + base;
    std::uint32_t b = other.indices[i + 1] + base;
    std::uint32_t c = other.indices[i + 2] + base;
    if (mirrored) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
}

Aabb bounds(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  Aabb box{mesh.positions[0], mesh.positions[0]};
  for (const glm::vec3& p : mesh.positions) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

MeshData flatShaded(const MeshData& mesh) {
  MeshData out;
  out.positions.reserve(mesh.indices.size());
  out.normals.reserve(mesh.indices.size());
  out.uvs.reserve(mesh.indices.size());
  out.indices.reserve(mesh.indices.size());
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    glm::vec3 n = glm::cross(mesh.positions[t[1]] - mesh.positions[t[0]], mesh.positions[t[2]] - mesh.positions[t[0]]);
    const float len = glm::length(n);
    // A triangle without area has no direction, so it gets up instead of a division by zero.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    for (std::uint32_t v : t) {
      out.indices.push_back(out.addVertex(mesh.positions[v], n, v < mesh.uvs.size() ? mesh.uvs[v] : glm::vec2(0.0f)));
    }
  }
  return out;
}

MeshData transformed(const MeshData& mesh, const glm::mat4& transform) {
  MeshData out;
  out.append(mesh, transform);
  return out;
}

}  // namespace sl::gfx
