// Procedural meshes: every generator must give a valid, outward-facing, watertight mesh of
// the size it was asked for, or culling, lighting and physics built on them go wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Meshes.hpp"

namespace {

using namespace sl::gfx;

// Signed volume by the divergence theorem: positive when faces wind outward.
double signedVolume(const MeshData& m) {
  // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of the
  // triple product. For a closed mesh the parts outside the solid cancel, so the result does not
  // depend on where the mesh lies. The corners (1,0,0), (0,1,0), (0,0,1) in that order give +1/6;
  // swapping two of them gives -1/6.
  double v = 0.0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                     c = m.positions[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Edges between welded positions: in a closed, consistently wound mesh every directed edge
// appears once and its reverse once.
bool watertight(const MeshData& m) {
  // Compares positions instead of indices, because vertices duplicated for separate normals or uvs
  // would otherwise look like open edges. Rounding to a grid of 0.0001 joins values that differ by
  // float error: 0.5 and 0.50001 both become 5000.
  auto key = [](const glm::vec3& p) {
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  using Key = decltype(key(glm::vec3()));
  std::map<std::pair<Key, Key>, int> directed;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key a = key(m.positions[m.indices[i + std::size_t(e)]]);
      const Key b = key(m.positions[m.indices[i + std::size_t((e + 1) % 3)]]);
      // An edge whose ends weld to one point would be its own reverse, so it is left out of the
      // count.
      if (a != b) ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    // A count of 2 means that two triangles run along the edge in the same direction, through a
    // doubled face or a flipped neighbour.
    if (count != 1) return false;
    auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != 1) return false;
  }
  // An empty mesh has no bad edge to find, so it needs its own refusal here.
  return !directed.empty();
}

// Gives 21 points at whole x from -10 to 10, with heights sin(i / 2). The track tests rely on
// these numbers: integer x to look up the height again, width 4 for sides at z = 2 and -2, and
// depth 3 for the lower bound.
mesh::TrackProfile hillProfile() {
  mesh::TrackProfile p;
  for (int i = 0; i <= 20; ++i) p.top.push_back({float(i) - 10.0f, std::sin(float(i) * 0.5f)});
  p.depth = 3.0f;
  p.width = 4.0f;
  return p;
}

// One generator call with what it must produce. min and max are the exact bounds; closed set to
// false skips the watertight and volume checks.
struct Case {
  std::string name;
  std::function<MeshData()> make;
  glm::vec3 min, max;
  bool closed;
  double volume;  // expected enclosed volume (closed meshes), 0 = do not check
};

const float kPi = 3.14159265f;

// Runs when the suite is registered; the meshes themselves are built later, inside each test,
// through make.
std::vector<Case> cases() {
  const mesh::TrackProfile hills = hillProfile();
  // The bounds come from the sampled points, not from the sine's range: steps of half a radian
  // miss the peak, the highest sample being sin(1.5), about 0.997.
  float lo = hills.top[0].y, hi = hills.top[0].y;
  for (const glm::vec2& q : hills.top) {
    lo = std::min(lo, q.y);
    hi = std::max(hi, q.y);
  }
  // Volumes are those of the ideal solids. The capsule's length includes its caps: 3 minus two
  // radii of 0.5 leaves a straight part of 2, plus one full sphere. The torus is 2 pi^2 R r^2 with
  // r^2 = 0.0625. A 12-sided cylinder encloses about 4.5% less than a true one, beyond the 3%
  // tolerance, and its volume is left at 0.
  return {
      {"box",
       [] {
         return mesh::box({2, 3, 4});
       },
       {-1, -1.5f, -2},
       {1, 1.5f, 2},
       true,
       24.0},
      {"wedge",
       [] {
         // Half of the 4 by 2 by 3 box: 24 / 2 = 12.
         return mesh::wedge({4, 2, 3});
       },
       {-2, -1, -1.5f},
       {2, 1, 1.5f},
       true,
       12.0},
      {"plane", [] { return mesh::plane(2, 3); }, {-1, 0, -1.5f}, {1, 0, 1.5f}, false, 0},
      {"wheel cylinder",
       [] { return mesh::cylinder(0.5f, 0.2f, 32, mesh::Axis::Z); },
       {-0.5f, -0.5f, -0.1f},
       {0.5f, 0.5f, 0.1f},
       true,
       kPi * 0.25 * 0.2},
      {"upright cylinder",
       [] { return mesh::cylinder(1, 2, 16, mesh::Axis::Y, false); },
       {-1, -1, -1},
       {1, 1, 1},
       true,
       0},
      {"axle cylinder",
       [] { return mesh::cylinder(0.1f, 1, 12, mesh::Axis::X); },
       {-0.5f, -0.1f, -0.1f},
       {0.5f, 0.1f, 0.1f},
       true,
       0},
      {"sphere", [] { return mesh::sphere(1.5f, 48, 32); }, glm::vec3(-1.5f), glm::vec3(1.5f), true,
       4.0 / 3.0 * kPi * 3.375},
      {"capsule",
       [] { return mesh::capsule(0.5f, 3, 24, 16, mesh::Axis::Y); },
       {-0.5f, -1.5f, -0.5f},
       {0.5f, 1.5f, 0.5f},
       true,
       kPi * 0.25 * 2.0 + 4.0 / 3.0 * kPi * 0.125},
      {"limb capsule",
       [] { return mesh::capsule(0.2f, 1, 12, 8, mesh::Axis::X); },
       {-0.5f, -0.2f, -0.2f},
       {0.5f, 0.2f, 0.2f},
       true,
       0},
      {"tyre torus",
       [] { return mesh::torus(1, 0.25f, 48, 24); },
       {-1.25f, -1.25f, -0.25f},
       {1.25f, 1.25f, 0.25f},
       true,
       2.0 * kPi * kPi * 1.0 * 0.0625},
      {"track slab", [hills] { return mesh::track(hills); }, {-10, lo - 3.0f, -2}, {10, hi, 2}, true, 0},
  };
}

// Failures and ctest's listing name the mesh, not the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MeshCase : public ::testing::TestWithParam<Case> {};

TEST_P(MeshCase, IsWellFormed) {
  const Case& c = GetParam();
  const MeshData m = c.make();
  // ASSERT rather than EXPECT, because later steps index with what the earlier ones have checked.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  // Must come before the triangle loop, which uses the indices to read positions and normals.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
    // Points to the side from which the triangle appears counter-clockwise; its length is twice
    // the area, so a collapsed triangle gives about zero.
    const glm::vec3 face = glm::cross(b - a, d - a);
    ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
    // Winding and stored normals agree, or back-face culling eats the triangle.
    const glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    // Adding the three vertex normals evens out their spread on curved surfaces. Only the sign
    // matters, so the sum needs no normalising.
    ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3 << " winds against its normals";
  }
}

TEST_P(MeshCase, HasTheRequestedBounds) {
  const Case& c = GetParam();
  // The tolerance is far below the faceting error, so vertices must lie on the extremes
  // themselves. For round shapes that needs vertices at quarter turns, which segment counts
  // divisible by four allow.
  const Aabb b = bounds(c.make());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min[k], c.min[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(b.max[k], c.max[k], 1e-4f) << "axis " << k;
  }
}

TEST_P(MeshCase, ClosedMeshesAreWatertightAndOutward) {
  const Case& c = GetParam();
  if (!c.closed) GTEST_SKIP() << "open surface";
  const MeshData m = c.make();
  EXPECT_TRUE(watertight(m));
  // The sign catches a mesh turned inside out as a whole, which watertight would accept because
  // its edges still pair up.
  const double v = signedVolume(m);
  EXPECT_GT(v, 0.0);
  // Faceting makes curved shapes a little smaller than the ideal solid.
  if (c.volume > 0.0) {
    EXPECT_NEAR(v, c.volume, c.volume * 0.03);
  }
}

INSTANTIATE_TEST_SUITE_P(Generators, MeshCase, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n = info.param.name;
  // Test names may not contain spaces, so "wheel cylinder" is listed as wheel_cylinder.
  for (char& ch : n) {
    if (ch == ' ') ch = '_';
  }
  return n;
});

TEST(Torus, EveryVertexSitsOnTheTube) {
  const float R = 0.3f, r = 0.08f;
  const MeshData m = mesh::torus(R, r, 36, 12);
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3& p = m.positions[i];
    const glm::vec2 radial(p.x, p.y);
    // The nearest point on the tube's centre circle, which lies in the xy plane. For the outermost
    // point (0.38, 0, 0) it is (0.3, 0, 0), at distance 0.08. The radial vector cannot be zero on
    // the tube, since the hole's radius is 0.22.
    const glm::vec3 ring = glm::vec3(glm::normalize(radial) * R, 0.0f);
    ASSERT_NEAR(glm::length(p - ring), r, 1e-5f);
    // Normals point from the tube's centre line outwards.
    ASSERT_NEAR(glm::dot(m.normals[i], glm::normalize(p - ring)), 1.0f, 1e-4f);
  }
}

TEST(Track, TopFollowsTheProfileAndFacesUp) {
  mesh::TrackProfile p = hillProfile();
  p.parts = mesh::TrackTop;
  const MeshData top = mesh::track(p);
  for (std::size_t i = 0; i < top.positions.size(); ++i) {
    const glm::vec3& v = top.positions[i];
    EXPECT_NEAR(std::abs(v.z), 2.0f, 1e-5f);
    // Points of the profile are at integer x; the surface height there is the profile's.
    const float fx = v.x + 10.0f;
    // Adding 10 recovers the index of the profile point, and rounding removes float error: x = -7
    // gives 3, so the height must be sin(1.5).
    EXPECT_NEAR(v.y, std::sin(std::round(fx) * 0.5f), 1e-4f);
    EXPECT_GT(top.normals[i].y, 0.0f);
  }
  // Top uvs run along the surface, so texture repeats follow slopes instead of stretching.
  float maxU = 0.0f;
  for (const glm::vec2& uv : top.uvs) maxU = std::max(maxU, uv.x);
  // The track spans 20 units in x, so a u measured along x alone would stop at 20; the length
  // along the hills is greater.
  EXPECT_GT(maxU, 20.0f);
}

TEST(Track, SidesFaceTheCameraAndAwayFromIt) {
  mesh::TrackProfile p = hillProfile();
  p.parts = mesh::TrackSides;
  const MeshData sides = mesh::track(p);
  int front = 0, back = 0;
  for (std::size_t i = 0; i < sides.positions.size(); ++i) {
    // The threshold picks vertices that face almost straight along z and ignores others the mesh
    // may hold.
    if (sides.normals[i].z > 0.99f) {
      ++front;
      EXPECT_NEAR(sides.positions[i].z, 2.0f, 1e-5f);
    }
    if (sides.normals[i].z < -0.99f) ++back;
  }
  EXPECT_GT(front, 0);
  // Both sides follow the same profile, so they must have equally many vertices.
  EXPECT_EQ(front, back);
}

TEST(Track, TooShortProfileGivesNothing) {
  mesh::TrackProfile p;
  // A single point spans no segment, so there is no surface to build.
  p.top = {{0, 0}};
  EXPECT_TRUE(mesh::track(p).indices.empty());
}

TEST(MeshData, FlatShadedTrianglesCarryTheirFaceNormal) {
  const MeshData m = flatShaded(mesh::sphere(1.0f, 8, 6));
  // Equal counts mean that no vertex is shared, which a separate normal per face requires. The
  // loop below relies on it and reads positions by i directly, without going through the indices.
  ASSERT_EQ(m.positions.size(), m.indices.size());
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[i], b = m.positions[i + 1], c = m.positions[i + 2];
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::dot(m.normals[i + std::size_t(k)], n), 1.0f, 1e-4f);
  }
}

TEST(MeshData, MirroredAppendKeepsFacesOutward) {
  MeshData merged;
  // A negative scale on one axis reverses the winding, so append has to turn the triangles back;
  // otherwise the volume would be -2 instead of 1 * 2 * 1 = 2.
  merged.append(mesh::box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-1, 2, 1}));
  EXPECT_NEAR(signedVolume(merged), 2.0, 1e-4);
  // Stretching y by 2 changes the length of transformed normals, so they must come out normalised
  // again.
  for (const glm::vec3& n : merged.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  EXPECT_TRUE(watertight(merged));
}

}  // namespace
