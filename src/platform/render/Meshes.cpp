/*
 * Builds simple solids and a track slab as MeshData from a few dimensions. Flat faces go straight
 * through addQuad, while round shapes lay out rows of vertices and hand them to stitchGrid, which
 * relies on those rows being contiguous and equally long. Round shapes repeat their first column
 * after a full turn, so the texture can end at its full length there instead of jumping back to
 * zero. Cylinder and capsule are built around y and turned by toAxis as their last step. No state
 * is kept between calls: each generator fills and returns its own mesh.
 */
#include "platform/render/Meshes.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace sl::gfx::mesh {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Generators build around y; this turns y into the requested axis without mirroring.
MeshData toAxis(MeshData m, Axis axis) {
  if (axis == Axis::Y) return m;
  // A quarter turn about x takes (0, 1, 0) to (0, 0, 1); a negative quarter turn about z takes it
  // to (1, 0, 0). Swapping coordinates instead would mirror the mesh and reverse its triangle
  // winding.
  const glm::mat4 r = axis == Axis::Z ? glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0))
                                      : glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1));
  return transformed(m, r);
}

// Rows of vertices joined into a grid; skips the slivers where a row collapses to a point.
void stitchGrid(MeshData& m, std::uint32_t first, int rows, int cols) {
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      // a and b are neighbours in one row, d and e the vertices below them in the next. With cols
      // = 4, r = 1, c = 2 and first = 0 they are 6, 7, 10 and 11.
      const std::uint32_t a = first + std::uint32_t(r * cols + c);
      const std::uint32_t b = a + 1;
      const std::uint32_t d = a + std::uint32_t(cols);
      const std::uint32_t e = d + 1;
      // The summed corner normals give both triangles of a cell one common outward direction. Only
      // the direction matters here, so the sum is left unnormalized.
      const glm::vec3 out = m.normals[a] + m.normals[b] + m.normals[d] + m.normals[e];
      auto tri = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
        const glm::vec3 n = glm::cross(m.positions[j] - m.positions[i], m.positions[k] - m.positions[i]);
        // The cross product is twice the triangle's area, so this compares a squared area. The
        // limit is above zero because sin(pi) in floats is not exactly 0 and a pole row is a tiny
        // ring. It is absolute: a right triangle with legs of 0.001 gives 1e-12 and stays, one
        // with legs of 0.0001 gives 1e-16 and is dropped.
        if (glm::dot(n, n) > 1e-14f) m.addTriangle(i, j, k, out);
      };
      tri(a, d, e);
      tri(a, e, b);
    }
  }
}

}  // namespace

MeshData box(const glm::vec3& size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  // Each face: normal, and the two in-plane axes with their half extents for uvs.
  struct Face {
    glm::vec3 n, u, v;
  };
  // In each row u cross v equals n, which makes the corner order below counter-clockwise seen from
  // outside. Keep that relation when editing a row.
  const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // The componentwise product picks the half extent along each axis. For size (4, 2, 1) the +x
    // face has its centre at (2, 0, 0), su = 1 and sv = 2.
    const glm::vec3 c = f.n * h;
    const glm::vec3 du = f.u * h;
    const glm::vec3 dv = f.v * h;
    const float su = glm::length(du) * 2.0f;
    const float sv = glm::length(dv) * 2.0f;
    m.addQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, f.n, {0, 0}, {su, 0}, {su, sv}, {0, sv});
  }
  return m;
}

MeshData wedge(const glm::vec3& size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  // Perpendicular to the slope direction (size.x, size.y) and pointing up and back. Size (4, 3, z)
  // gives (-0.6, 0.8, 0) and a slope length of 5. At least one of size.x and size.y must be
  // nonzero for the normalize.
  const glm::vec3 slopeN = glm::normalize(glm::vec3(-size.y, size.x, 0.0f));
  const float slopeLen = std::sqrt(size.x * size.x + size.y * size.y);
  // Bottom, the vertical back at +x, and the slope.
  m.addQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0}, {0, 0}, {size.x, 0},
            {size.x, size.z}, {0, size.z});
  m.addQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0}, {0, 0}, {size.z, 0},
            {size.z, size.y}, {0, size.y});
  m.addQuad({-h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, slopeN, {0, 0}, {slopeLen, 0},
            {slopeLen, size.z}, {0, size.z});
  // Both triangular ends use the same corner order with opposite normals, so the normal passed to
  // addTriangle is what tells the two facings apart.
  for (float side : {1.0f, -1.0f}) {
    const glm::vec3 n(0, 0, side);
    const std::uint32_t a = m.addVertex({-h.x, -h.y, side * h.z}, n, {0, 0});
    const std::uint32_t b = m.addVertex({h.x, -h.y, side * h.z}, n, {size.x, 0});
    const std::uint32_t c = m.addVertex({h.x, h.y, side * h.z}, n, {size.x, size.y});
    m.addTriangle(a, b, c, n);
  }
  return m;
}

MeshData plane(float width, float depth) {
  MeshData m;
  const float x = width * 0.5f;
  const float z = depth * 0.5f;
  m.addQuad({-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0}, {0, 0}, {width, 0}, {width, depth}, {0, depth});
  return m;
}

MeshData cylinder(float radius, float height, int segments, Axis axis, bool smooth) {
  // Fewer than three segments cannot enclose a volume, so smaller, zero and negative counts become
  // 3.
  segments = std::max(segments, 3);
  MeshData m;
  const float h = height * 0.5f;
  const std::uint32_t first = static_cast<std::uint32_t>(m.vertexCount());
  for (float y : {h, -h}) {
    // The inclusive bound adds a vertex at the full turn. It shares its position with i = 0 but
    // has u = 2 * pi * radius instead of 0.
    for (int i = 0; i <= segments; ++i) {
      const float a = kTwoPi * float(i) / float(segments);
      const glm::vec3 n(std::cos(a), 0.0f, -std::sin(a));
      m.addVertex(n * radius + glm::vec3(0, y, 0), n, {a * radius, y + h});
    }
  }
  stitchGrid(m, first, 2, segments + 1);
  // The caps get their own vertices because their normals point along the axis, while the side's
  // point outwards. Their uvs are planar, so the ring needs no repeated vertex and the index wraps
  // with the modulo.
  for (float side : {1.0f, -1.0f}) {
    const glm::vec3 n(0, side, 0);
    const std::uint32_t centre = m.addVertex({0, side * h, 0}, n, {0, 0});
    const std::uint32_t ring = static_cast<std::uint32_t>(m.vertexCount());
    for (int i = 0; i < segments; ++i) {
      const float a = kTwoPi * float(i) / float(segments);
      const glm::vec3 p(std::cos(a) * radius, side * h, -std::sin(a) * radius);
      m.addVertex(p, n, {p.x, p.z});
    }
    for (int i = 0; i < segments; ++i) {
      m.addTriangle(centre, ring + std::uint32_t(i), ring + std::uint32_t((i + 1) % segments), n);
    }
  }
  // Faceting comes after the caps are added, so it runs over the whole mesh, and before the turn
  // to the requested axis.
  if (!smooth) m = flatShaded(m);
  return toAxis(std::move(m), axis);
}

MeshData sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    // phi runs from 0 at the top pole to pi at the bottom one, so v is the arc length measured up
    // from the bottom pole. The pole rows still hold segments + 1 vertices, which keeps the grid
    // regular.
    const float phi = glm::pi<float>() * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      const float a = kTwoPi * float(s) / float(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), -std::sin(phi) * std::sin(a));
      m.addVertex(n * radius, n, {a * radius, (glm::pi<float>() - phi) * radius});
    }
  }
  stitchGrid(m, 0, rings + 1, segments + 1);
  return m;
}

MeshData capsule(float radius, float height, int segments, int rings, Axis axis) {
  segments = std::max(segments, 3);
  // Each hemisphere gets half the rings, at least one; an odd count is rounded down.
  const int half = std::max(rings / 2, 1);
  // Distance from the origin to each hemisphere's centre: height 2 and radius 0.5 give 0.5. When
  // height is at most twice the radius it is 0, the equator rows coincide and stitchGrid drops the
  // barrel, leaving a sphere.
  const float offset = std::max(height * 0.5f - radius, 0.0f);
  MeshData m;
  // Two hemispheres whose equator rows are pulled apart; the rows between them form the barrel.
  for (int r = 0; r <= 2 * half + 1; ++r) {
    const bool top = r <= half;
    // The equator is emitted twice. With half = 6, rows 6 and 7 both get k = 6 and phi = 90
    // degrees, one at +offset and one at -offset; row 13 ends at k = 12, the bottom pole.
    const int k = top ? r : r - 1;
    const float phi = glm::half_pi<float>() * float(k) / float(half);
    const float y = top ? offset : -offset;
    for (int s = 0; s <= segments; ++s) {
      const float a = kTwoPi * float(s) / float(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), -std::sin(phi) * std::sin(a));
      m.addVertex(n * radius + glm::vec3(0, y, 0), n, {a * radius, y + n.y * radius});
    }
  }
  stitchGrid(m, 0, 2 * half + 2, segments + 1);
  return toAxis(std::move(m), axis);
}

MeshData torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  MeshData m;
  for (int i = 0; i <= majorSegments; ++i) {
    const float u = kTwoPi * float(i) / float(majorSegments);
    // The ring lies in the xy plane, so the torus already circles z and needs no toAxis call.
    const glm::vec3 radial(std::cos(u), std::sin(u), 0.0f);
    // Both loops run one step past the end, because the texture has a seam around the ring and
    // another around the tube.
    for (int j = 0; j <= minorSegments; ++j) {
      const float v = kTwoPi * float(j) / float(minorSegments);
      const glm::vec3 n = radial * std::cos(v) + glm::vec3(0, 0, std::sin(v));
      m.addVertex(radial * majorRadius + n * minorRadius, n, {u * majorRadius, v * minorRadius});
    }
  }
  stitchGrid(m, 0, majorSegments + 1, minorSegments + 1);
  return m;
}

MeshData track(const TrackProfile& p) {
  MeshData m;
  const std::size_t count = p.top.size();
  if (count < 2) return m;
  // The floor keeps a zero or negative uvScale from dividing by zero or flipping the texture.
  const float inv = 1.0f / std::max(p.uvScale, 1e-4f);
  const float z = p.width * 0.5f;
  float lowest = p.top[0].y;
  for (const glm::vec2& q : p.top) lowest = std::min(lowest, q.y);
  const float bottom = lowest - p.depth;

  if (p.parts & TrackTop) {
    // Segment normals, then per-point normals (averaged when smooth).
    std::vector<glm::vec3> segN(count - 1);
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const glm::vec2 d = p.top[i + 1] - p.top[i];
      // Turning the segment left gives a normal that points up when x increases. Repeated points
      // have no direction and fall back to straight up, which avoids normalizing a zero vector.
      const glm::vec2 n = glm::length(d) > 0.0f ? glm::normalize(glm::vec2(-d.y, d.x)) : glm::vec2(0, 1);
      segN[i] = glm::vec3(n, 0.0f);
    }
    float arc = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const glm::vec3 a(p.top[i], 0.0f);
      const glm::vec3 b(p.top[i + 1], 0.0f);
      const float len = glm::length(b - a);
      glm::vec3 na = segN[i];
      glm::vec3 nb = segN[i];
      // The end of one segment and the start of the next compute the same average, so shading is
      // continuous although vertices are not shared. For (0,0), (3,4), (6,4) the joint normal is
      // about (-0.45, 0.89), and u at the points is 0, 5 and 8 at scale 1. The two outer ends keep
      // their own segment's normal.
      if (p.smoothTop) {
        if (i > 0) na = glm::normalize(segN[i - 1] + segN[i]);
        if (i + 2 < count) nb = glm::normalize(segN[i] + segN[i + 1]);
      }
      const std::uint32_t v0 = m.addVertex(a + glm::vec3(0, 0, z), na, {arc * inv, 0.0f});
      const std::uint32_t v1 = m.addVertex(b + glm::vec3(0, 0, z), nb, {(arc + len) * inv, 0.0f});
      const std::uint32_t v2 = m.addVertex(b - glm::vec3(0, 0, z), nb, {(arc + len) * inv, p.width * inv});
      const std::uint32_t v3 = m.addVertex(a - glm::vec3(0, 0, z), na, {arc * inv, p.width * inv});
      if (len > 0.0f) {
        m.addTriangle(v0, v1, v2, segN[i]);
        m.addTriangle(v0, v2, v3, segN[i]);
      }
      arc += len;
    }
  }

  if (p.parts & TrackSides) {
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 n(0, 0, side);
      for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec2 a = p.top[i];
        const glm::vec2 b = p.top[i + 1];
        // A vertical step has no width on the front and back, so it would only add a zero-area
        // quad.
        if (b.x - a.x <= 0.0f) continue;
        m.addQuad({a.x, bottom, side * z}, {b.x, bottom, side * z}, {b.x, b.y, side * z}, {a.x, a.y, side * z}, n,
                  glm::vec2(a.x, bottom) * inv, glm::vec2(b.x, bottom) * inv, b * inv, a * inv);
      }
    }
    const glm::vec2 first = p.top.front();
    const glm::vec2 last = p.top.back();
    m.addQuad({first.x, bottom, -z}, {first.x, bottom, z}, {first.x, first.y, z}, {first.x, first.y, -z}, {-1, 0, 0},
              glm::vec2(-z, bottom) * inv, glm::vec2(z, bottom) * inv, glm::vec2(z, first.y) * inv,
              glm::vec2(-z, first.y) * inv);
    m.addQuad({last.x, bottom, z}, {last.x, bottom, -z}, {last.x, last.y, -z}, {last.x, last.y, z}, {1, 0, 0},
              glm::vec2(-z, bottom) * inv, glm::vec2(z, bottom) * inv, glm::vec2(z, last.y) * inv,
              glm::vec2(-z, last.y) * inv);
    // The bottom is split at the profile's points like the sides, so every edge is shared
    // by exactly two faces (no T-junctions: the slab is watertight for physics and shadows).
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const float a = p.top[i].x;
      const float b = p.top[i + 1].x;
      if (b - a <= 0.0f) continue;
      m.addQuad({a, bottom, z}, {a, bottom, -z}, {b, bottom, -z}, {b, bottom, z}, {0, -1, 0}, glm::vec2(a, z) * inv,
                glm::vec2(a, -z) * inv, glm::vec2(b, -z) * inv, glm::vec2(b, z) * inv);
    }
  }
  return m;
}

}  // namespace sl::gfx::mesh
