/*
 * Describes the icons as signed distance functions and bakes them into a grid texture that stays
 * sharp when scaled. Small shape functions, negative inside, are combined by iconDistance in a
 * square of about -1 to 1 with y pointing up. buildIconAtlas samples that at the texel centres,
 * with the main shape in red and a second detail layer in green. iconAtlas keeps one shared
 * result, taken from the cache when possible, and uvRect finds an icon's cell by its enum value.
 */
#include "platform/render/Icons.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <vector>

#include "platform/render/LaunchClock.hpp"
#include "platform/render/RenderCache.hpp"

namespace sl::gfx {
namespace {

using glm::vec2;
// Far enough outside to encode as 0, and large enough to be a neutral start for a minimum.
constexpr float kNone = 1e3f;  // "no shape here"
constexpr int kColumns = 4;
// The distance range as a share of the cell: 12.8 texels for a cell of 128.
constexpr float kSpreadPerCell = 0.1f;

float circle(vec2 p, float r) {
  return glm::length(p) - r;
}

// The half size includes the rounding, so r should not exceed its smaller side. For half (0.5,
// 0.15) and r 0.08, the point (0.5, 0) gives q = (0.08, -0.07) and a distance of 0, right on the
// edge.
float roundBox(vec2 p, vec2 half, float r) {
  const vec2 q = glm::abs(p) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Clamping h to 0..1 picks the nearest point on the segment, which gives round ends. The two ends
// must differ, or the division is by zero.
float segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

// Joins come out round because neighbouring segments share an end point. Fewer than two points
// give kNone.
float polyline(vec2 p, std::initializer_list<vec2> pts, float halfWidth) {
  float d = kNone;
  const vec2* prev = nullptr;
  for (const vec2& q : pts) {
    if (prev) d = std::min(d, segment(p, *prev, q, halfWidth));
    prev = &q;
  }
  return d;
}

// Exact distance to a closed polygon, negative inside (even-odd rule).
float polygon(vec2 p, const std::vector<vec2>& v) {
  // Distances stay squared until the end, so one square root is enough. The list must not be
  // empty.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // The sign flips for each edge that a horizontal ray from p crosses. Using >= on one end and <
    // on the other counts a vertex level with p once, not twice.
    const bool c0 = p.y >= v[i].y;
    const bool c1 = p.y < v[j].y;
    const bool c2 = e.x * w.y > e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<vec2> starPoints(float outer, float inner, vec2 centre) {
  std::vector<vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps by 36 degrees, alternating outer and inner radius to give five
    // tips.
    const float a = glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.0f;
    const float r = i % 2 ? inner : outer;
    pts.push_back(centre + vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

// Ring of radius r around c, kept between angles a0..a1 (radians, counter-clockwise), round caps.
float arc(vec2 p, vec2 c, float r, float a0, float a1, float halfWidth) {
  const vec2 q = p - c;
  // atan2 returns -pi to pi, so the angle is raised until it is at least a0. With an arc from 70
  // to 360 degrees, a point at 30 becomes 390 and falls in the gap.
  float a = std::atan2(q.y, q.x);
  while (a < a0) a += glm::two_pi<float>();
  if (a <= a1) return std::abs(glm::length(q) - r) - halfWidth;
  // In the gap, the nearest part of the ring is one of its two ends.
  const vec2 e0 = c + vec2(std::cos(a0), std::sin(a0)) * r;
  const vec2 e1 = c + vec2(std::cos(a1), std::sin(a1)) * r;
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

float unite(float a, float b) {
  return std::min(a, b);
}
// Inside means inside a and outside b. The sign is right, but near the cut the value can be
// smaller than the true distance.
float cut(float a, float b) {
  return std::max(a, -b);
}

float arrowRight(vec2 p) {
  const float shaft = roundBox(p - vec2(-0.22f, 0.0f), vec2(0.5f, 0.15f), 0.08f);
  // Subtracting 0.06 grows the triangle and rounds its corners, so the tip reaches 0.92. The shaft
  // ends at 0.28, well inside the head, leaving no seam.
  const float head = polygon(p, {{0.86f, 0.0f}, {0.06f, 0.72f}, {0.06f, -0.72f}}) - 0.06f;
  return unite(shaft, head);
}

float speaker(vec2 p) {
  const float box = roundBox(p - vec2(-0.6f, 0.0f), vec2(0.18f, 0.26f), 0.06f);
  const float cone = polygon(p, {{-0.5f, 0.26f}, {-0.08f, 0.66f}, {-0.08f, -0.66f}, {-0.5f, -0.26f}}) - 0.04f;
  return unite(box, cone);
}

}  // namespace

// With detail set, returns the second layer, or kNone for icons that have none.
float iconDistance(Icon icon, float px, float py, bool detail) {
  const vec2 p(px, py);
  switch (icon) {
    case Icon::Star:
      return detail ? polygon(p, starPoints(0.52f, 0.23f, {0.0f, 0.02f}))
                    : polygon(p, starPoints(0.98f, 0.44f, {0.0f, -0.02f})) - 0.02f;
    case Icon::Coin:
      if (detail) {
        // Taking the absolute value turns the circle into a band, here from radius 0.64 to 0.76.
        const float ring = std::abs(circle(p, 0.7f)) - 0.06f;
        return unite(ring, polygon(p, starPoints(0.4f, 0.18f, {0.0f, 0.0f})));
      }
      return circle(p, 0.94f);
    case Icon::Lock: {
      if (detail) return kNone;
      const float body = roundBox(p - vec2(0.0f, -0.32f), vec2(0.7f, 0.56f), 0.16f);
      // The straight sides run down to -0.1, below the body's top edge at 0.24, so shackle and
      // body join.
      const float shackle = unite(arc(p, {0.0f, 0.28f}, 0.42f, 0.0f, glm::pi<float>(), 0.13f),
                                  unite(segment(p, {-0.42f, 0.28f}, {-0.42f, -0.1f}, 0.13f),
                                        segment(p, {0.42f, 0.28f}, {0.42f, -0.1f}, 0.13f)));
      const float hole =
          unite(circle(p - vec2(0.0f, -0.22f), 0.14f), roundBox(p - vec2(0.0f, -0.46f), vec2(0.06f, 0.2f), 0.04f));
      return cut(unite(body, shackle), hole);
    }
    case Icon::Tick:
      return detail ? kNone : polyline(p, {{-0.66f, 0.02f}, {-0.2f, -0.46f}, {0.7f, 0.52f}}, 0.17f);
    case Icon::ArrowRight:
      return detail ? kNone : arrowRight(p);
    case Icon::ArrowLeft:
      return detail ? kNone : arrowRight(vec2(-p.x, p.y));
    case Icon::ArrowUp:
      // Turns the sample point instead of the shape: (0, 0.86) maps to (0.86, 0), the right
      // arrow's tip, so the arrow points up.
      return detail ? kNone : arrowRight(vec2(p.y, -p.x));
    case Icon::ArrowDown:
      return detail ? kNone : arrowRight(vec2(-p.y, p.x));
    case Icon::Pause:
      return detail ? kNone
                    : unite(roundBox(p - vec2(-0.32f, 0.0f), vec2(0.18f, 0.72f), 0.08f),
                            roundBox(p - vec2(0.32f, 0.0f), vec2(0.18f, 0.72f), 0.08f));
    case Icon::Play:
      return detail ? kNone : polygon(p, {{0.8f, 0.0f}, {-0.52f, 0.76f}, {-0.52f, -0.76f}}) - 0.08f;
    case Icon::Home: {
      if (detail) return kNone;
      const float roof = polygon(p, {{0.0f, 0.86f}, {-0.92f, 0.02f}, {0.92f, 0.02f}}) - 0.04f;
      const float chimney = roundBox(p - vec2(0.5f, 0.5f), vec2(0.11f, 0.25f), 0.03f);
      const float walls = roundBox(p - vec2(0.0f, -0.36f), vec2(0.62f, 0.46f), 0.06f);
      const float door = roundBox(p - vec2(0.0f, -0.5f), vec2(0.17f, 0.34f), 0.06f);
      return cut(unite(unite(roof, chimney), walls), door);
    }
    case Icon::Restart: {
      if (detail) return kNone;
      // A circular arrow: the gap sits at the upper right, the head points along the turn.
      const float ring = arc(p, {0.0f, 0.0f}, 0.6f, glm::radians(70.0f), glm::radians(360.0f), 0.14f);
      const vec2 radial(std::cos(glm::radians(70.0f)), std::sin(glm::radians(70.0f)));
      const vec2 along(radial.y, -radial.x);  // clockwise, into the gap
      const vec2 end = radial * 0.6f;
      // The tip lies 0.36 ahead of the ring's end and the base 0.08 behind it, so the head
      // overlaps the ring.
      const float head = polygon(p, {end + along * 0.36f, end - along * 0.08f + radial * 0.34f,
                                     end - along * 0.08f - radial * 0.34f}) -
                         0.03f;
      return unite(ring, head);
    }
    case Icon::Gear: {
      if (detail) return kNone;
      float d = circle(p, 0.62f);
      for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 8.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Rotates the point by -a so that one box serves for the eight teeth. For i = 2, (0, 0.74)
        // becomes (0.74, 0), the tooth's centre.
        const vec2 q(c * p.x + s * p.y, -s * p.x + c * p.y);  // tooth i along +x
        d = unite(d, roundBox(q - vec2(0.74f, 0.0f), vec2(0.2f, 0.15f), 0.05f));
      }
      return cut(d, circle(p, 0.26f));
    }
    case Icon::SoundOn: {
      if (detail) return kNone;
      const float a = glm::radians(48.0f);
      return unite(speaker(p),
                   unite(arc(p, {-0.1f, 0.0f}, 0.42f, -a, a, 0.08f), arc(p, {-0.1f, 0.0f}, 0.74f, -a, a, 0.08f)));
    }
    case Icon::SoundOff: {
      if (detail) return kNone;
      const float x =
          unite(segment(p, {0.22f, -0.3f}, {0.82f, 0.3f}, 0.1f), segment(p, {0.22f, 0.3f}, {0.82f, -0.3f}, 0.1f));
      return unite(speaker(p), x);
    }
    case Icon::Close:
      return detail ? kNone
                    : unite(segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                            segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f));
    case Icon::Count:
      break;
  }
  return kNone;
}

// Cells run left to right, then down. With 4 columns, icon 5 is in column 1 of row 1, so u runs
// from 0.25 to 0.5.
glm::vec4 IconAtlas::uvRect(Icon icon) const {
  const int i = static_cast<int>(icon);
  const float w = float(image.width);
  const float h = float(image.height);
  const float x = float((i % columns) * cell);
  const float y = float((i / columns) * cell);
  return {x / w, y / h, (x + float(cell)) / w, (y + float(cell)) / h};
}

IconAtlas buildIconAtlas(int cell) {
  launch::Scope timing("icon atlas");
  IconAtlas atlas;
  const int count = static_cast<int>(Icon::Count);
  atlas.cell = cell;
  atlas.columns = kColumns;
  atlas.spread = float(cell) * kSpreadPerCell;
  // Rounds up so a partly filled last row still gets space: 17 icons in 4 columns need 5 rows.
  const int rows = (count + atlas.columns - 1) / atlas.columns;
  atlas.image = Image::filled(cell * atlas.columns, cell * rows, {0, 0, 0, 1});
  // The icon square fills the cell less a margin as wide as the spread, so glows fit.
  const float iconHalf = float(cell) * 0.5f - atlas.spread;
  for (int i = 0; i < count; ++i) {
    const auto icon = static_cast<Icon>(i);
    const int ox = (i % atlas.columns) * cell;
    const int oy = (i / atlas.columns) * cell;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        // Samples texel centres. In a 128 cell iconHalf is 51.2, so the first column is at -63.5 /
        // 51.2, about -1.24, out in the margin.
        const float px = (float(x) + 0.5f - float(cell) * 0.5f) / iconHalf;
        // Image rows run downwards while icon y points up, hence the flip.
        const float py = (float(cell) * 0.5f - float(y) - 0.5f) / iconHalf;
        // Negated so that inside is positive, and scaled from icon units to texels.
        const float shape = -iconDistance(icon, px, py, false) * iconHalf;
        const float det = -iconDistance(icon, px, py, true) * iconHalf;
        // The outline encodes as 0.5. With a spread of 12.8 texels, 6.4 outside gives 0.25, and
        // 12.8 or more inside gives 1.
        const auto enc = [&](float d) { return std::clamp(0.5f + d / (2.0f * atlas.spread), 0.0f, 1.0f); };
        atlas.image.set(ox + x, oy + y, {enc(shape), enc(det), 0.0f, 1.0f});
      }
    }
  }
  return atlas;
}

const IconAtlas& iconAtlas() {
  static const IconAtlas atlas = [] {
    constexpr int kCell = 128;
    // The program's identity is part of the key, so images cached under another identity are not
    // picked up.
    const std::uint64_t key = cache::Hasher().text("icon atlas 1").value(cache::programIdentity()).value(kCell).done();
    IconAtlas a;
    a.cell = kCell;
    a.columns = kColumns;
    a.spread = float(kCell) * kSpreadPerCell;
    // Must match the row count in buildIconAtlas, because the cached image is requested by its
    // exact size.
    const int rows = (static_cast<int>(Icon::Count) + kColumns - 1) / kColumns;
    // The cache holds just the pixels, which is why cell, columns and spread are set beforehand.
    if (auto hit = cache::loadImage("icons", key, kCell * kColumns, kCell * rows)) {
      a.image = std::move(*hit);
      return a;
    }
    a = buildIconAtlas(kCell);
    cache::storeImage("icons", key, a.image);
    return a;
  }();
  return atlas;
}

}  // namespace sl::gfx
