#pragma once
// RGBA8 images made on the CPU: procedural paints and ground textures, and the atlases
// the renderer uploads. Rows run top to bottom. No GL here.
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <vector>

namespace sl::gfx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes.

  /// Blank image of the given size filled with `fill` (sRGB 0..1).
  static Image filled(int width, int height, const glm::vec4& fill);
  /// The pixel at (x, y) as 0..1 values; (0, 0) is the top-left.
  glm::vec4 at(int x, int y) const;
  /// Writes one pixel (values clamped to 0..1).
  void set(int x, int y, const glm::vec4& c);
};

/// Writes `image` as a PNG; false (and a warning) when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& file);

namespace texture {

/// One colour.
Image solid(const glm::vec4& color, int size = 4);
/// `cells` x `cells` checkerboard (finish flags, paints).
Image checker(int size, int cells, const glm::vec4& a, const glm::vec4& b);
/// `count` diagonal or straight stripes of a and b; `angleDeg` 0 = vertical stripes. Tiles.
Image stripes(int size, int count, const glm::vec4& a, const glm::vec4& b, float angleDeg = 0.0f);
/// Tileable value-noise blend of a and b with fine speckles; `scale` = features per tile.
Image noise(int size, const glm::vec4& a, const glm::vec4& b, float scale = 8.0f, std::uint32_t seed = 1);
/// Tileable fractal value noise in 0..1 at (u, v) in tile units, `scale` features per tile.
float fbm(float u, float v, float scale, std::uint32_t seed, int octaves = 3);
/// Packed dirt: warm noise with pebbles, for the track's riding surface. Tiles.
Image dirt(int size = 256, std::uint32_t seed = 7);
/// Layered earth for cut faces: wavy horizontal bands of a and b with grain. Tiles.
Image strata(int size, const glm::vec4& a, const glm::vec4& b, int bands = 5, std::uint32_t seed = 13);
/// Grass: blade-like streaks over green noise. Tiles.
Image grass(int size = 256, std::uint32_t seed = 11);

}  // namespace texture
}  // namespace sl::gfx
