/*
 * Paints the particle sprites procedurally into one horizontal strip, a square cell per Sprite
 * value. Each pixel's distance and direction from its cell's centre feed a formula for that
 * sprite, and the result is stored as alpha over white.
 */
#include "platform/render/Sprites.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace sl::gfx {

Image buildSpriteAtlas(int cell) {
  Image img = Image::filled(cell * kSpriteCount, cell, {1, 1, 1, 0});
  for (int s = 0; s < kSpriteCount; ++s) {
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        // Samples pixel centres in a -1..1 square: with a cell of 64, x = 0 gives about -0.984 and
        // x = 63 about 0.984.
        const glm::vec2 p = (glm::vec2(float(x), float(y)) + 0.5f) / float(cell) * 2.0f - 1.0f;
        const float r = glm::length(p);
        float a = 0.0f;
        switch (static_cast<Sprite>(s)) {
          case Sprite::Soft:
            // The Gaussian alone is still about 0.011 at r = 1; the smoothstep brings it to zero
            // there.
            a = std::exp(-r * r * 4.5f) * (1.0f - glm::smoothstep(0.85f, 1.0f, r));
            break;
          case Sprite::Puff: {
            // A lumpy disc: a few lobes so dust reads as clumps rather than dots.
            const float ang = std::atan2(p.y, p.x);
            // The edge ranges within 0.56..0.88, so the lobes stay inside the cell.
            const float edge = 0.72f + 0.1f * std::sin(ang * 5.0f + 1.3f) + 0.06f * std::sin(ang * 9.0f);
            a = 1.0f - glm::smoothstep(edge - 0.25f, edge, r);
            a *= 0.75f + 0.25f * (1.0f - r);
            break;
          }
          case Sprite::Star: {
            const float ax = std::abs(p.x);
            const float ay = std::abs(p.y);
            const float rays = std::max(std::exp(-ay * 22.0f) * (1.0f - ax), std::exp(-ax * 22.0f) * (1.0f - ay));
            const float core = std::exp(-r * r * 18.0f);
            // Faint diagonal rays, gone by r = 0.56.
            const float diag = std::exp(-std::abs(ax - ay) * 30.0f) * std::max(0.0f, 1.0f - r * 1.8f) * 0.6f;
            a = std::min(1.0f, rays + core + diag);
            break;
          }
          case Sprite::Spark:
            a = std::min(1.0f, std::exp(-r * r * 14.0f) * 1.3f + std::exp(-r * r * 3.0f) * 0.35f);
            break;
        }
        img.set(s * cell + x, y, {1.0f, 1.0f, 1.0f, std::clamp(a, 0.0f, 1.0f)});
      }
    }
  }
  return img;
}

}  // namespace sl::gfx
