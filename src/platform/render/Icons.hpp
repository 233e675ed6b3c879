#pragma once
// UI icons as two-channel signed distance fields in one atlas, so they stay crisp at
// any size: red is the icon's shape, green an optional detail drawn on top in a second
// colour (the ring of a coin, the inner face of a star). No GL here.
#include <glm/vec4.hpp>

#include "platform/render/Image.hpp"

namespace sl::gfx {

enum class Icon {
  Star,
  Lock,
  Coin,
  Tick,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
  Pause,
  Play,
  Home,
  Restart,
  Gear,
  SoundOn,
  SoundOff,
  Close,
  Count
};

/// The atlas: a grid of square cells, one icon each.
struct IconAtlas {
  Image image;       ///< R = shape distance, G = detail distance; 0.5 is the edge, higher is inside.
  int cell = 0;      ///< Cell size in texels.
  int columns = 0;   ///< Cells per row.
  float spread = 0;  ///< Texels from the edge to distance 0 or 1 (how far a glow or shadow can reach).

  /// The icon's cell as (u0, v0, u1, v1), v from the top row.
  glm::vec4 uvRect(Icon icon) const;
};

/// The shared atlas, built once on first use (a few milliseconds).
const IconAtlas& iconAtlas();

/// Builds an atlas with `cell`-texel cells (tests use a small one).
IconAtlas buildIconAtlas(int cell);

/// Signed distance to the icon's shape (detail = false) or detail at `p` in icon space:
/// [-1, 1] square, y up; negative inside. Exposed for tests and hit shapes.
float iconDistance(Icon icon, float px, float py, bool detail = false);

}  // namespace sl::gfx
