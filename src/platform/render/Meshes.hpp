#pragma once
// Procedural meshes for props, bikes, riders and tracks. Everything is centred on the
// origin (the box around it), y up; uvs are in metres so textures tile evenly across
// sizes (scale them with Material::uvScale). No GL here: physics and tests use them too.
#include <cstdint>
#include <vector>

#include "platform/render/MeshData.hpp"

namespace sl::gfx::mesh {

enum class Axis { X, Y, Z };

/// Box of full extents `size`, one flat face per side.
MeshData box(const glm::vec3& size);

/// Ramp: right-triangular prism in the box `size`, rising along +x: the slope runs from the
/// bottom at -x/2 to the top at +x/2, where a vertical face closes it.
MeshData wedge(const glm::vec3& size);

/// Flat rectangle at y = 0 facing +y, `width` along x and `depth` along z.
MeshData plane(float width, float depth);

/// Closed cylinder around `axis` (Z makes a wheel side-on); smooth sides or faceted.
MeshData cylinder(float radius, float height, int segments = 24, Axis axis = Axis::Z, bool smooth = true);

/// UV sphere with `segments` around and `rings` from pole to pole (smooth normals).
MeshData sphere(float radius, int segments = 24, int rings = 16);

/// Capsule of total length `height` (tip to tip, at least 2*radius) along `axis`.
MeshData capsule(float radius, float height, int segments = 20, int rings = 12, Axis axis = Axis::Y);

/// Torus around the z axis (a tyre side-on): ring radius `majorRadius`, tube radius `minorRadius`.
MeshData torus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 12);

/// Which faces of a track slab to build, so the top can carry its own material.
enum TrackParts : std::uint32_t { TrackTop = 1u, TrackSides = 2u, TrackAll = 3u };

/// A side-on track slab: the `top` polyline (x must not decrease) extruded along z.
struct TrackProfile {
  std::vector<glm::vec2> top;      ///< (x, y) points of the riding surface, in metres.
  float depth = 4.0f;              ///< The flat bottom lies this far below the lowest top point.
  float width = 4.0f;              ///< Extent along z, centred on z = 0.
  bool smoothTop = true;           ///< Average normals across joints (rolling hills) or keep facets.
  float uvScale = 1.0f;            ///< Metres per texture repeat.
  std::uint32_t parts = TrackAll;  ///< TrackTop, TrackSides (front, back, ends, bottom) or both.
};

/// The slab for `profile`; empty when it has fewer than two points. Top uvs run along the
/// surface (u = arc length, v = z); front/back uvs are (x, y); everything divided by uvScale.
MeshData track(const TrackProfile& profile);

}  // namespace sl::gfx::mesh
