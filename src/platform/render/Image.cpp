/*
 * Paints RGBA8 images on the CPU pixel by pixel and can save one as a PNG. The pattern functions
 * compute float colours and store them through set, which clamps and rounds. Hashed lattice noise
 * feeds fbm, fbm feeds noise and strata, and dirt and grass begin with a noise image, then stamp
 * random marks over it. Randomness is drawn from the seed argument, by hashing coordinates or
 * through an Rng.
 */
#include "platform/render/Image.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Log.hpp"
#include "platform/render/Palette.hpp"
#include "platform/render/Random.hpp"

namespace sl::gfx {

Image Image::filled(int width, int height, const glm::vec4& fill) {
  Image img;
  img.width = std::max(width, 0);
  img.height = std::max(height, 0);
  img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.set(x, y, fill);
  return img;
}

glm::vec4 Image::at(int x, int y) const {
  // Four bytes per pixel, row by row: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
  // = 92. Nothing checks the range, so callers must keep x and y inside the image.
  const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void Image::set(int x, int y, const glm::vec4& c) {
  const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  // The clamp must come before the cast, since colours with grain added can leave 0..1 and a byte
  // cannot hold them. Rounding turns 0.5 into 128.
  for (int k = 0; k < 4; ++k)
    rgba[i + std::size_t(k)] = std::uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
}

bool writePng(const Image& image, const std::filesystem::path& file) {
  // An image without pixels is refused before the writer runs, with no warning logged.
  if (image.width <= 0 || image.height <= 0) return false;
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    log::warn("render: cannot write ", file.string());
    return false;
  }
  return true;
}

namespace texture {
namespace {

// Tileable value noise on a `period` lattice, smooth-stepped; 0..1.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = int(std::floor(x));
  const int y0 = int(std::floor(y));
  const float fx = x - float(x0);
  const float fy = y - float(y0);
  auto lattice = [&](int i, int j) {
    // The second modulo brings negative indices into range: with period 4, -1 gives 3. Index 4
    // lands on 0 again, which is what joins opposite edges of the tile.
    i = ((i % period) + period) % period;
    j = ((j % period) + period) % period;
    return hash01(std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u ^ seed);
  };
  const float sx = fx * fx * (3.0f - 2.0f * fx);
  const float sy = fy * fy * (3.0f - 2.0f * fy);
  const float a = glm::mix(lattice(x0, y0), lattice(x0 + 1, y0), sx);
  const float b = glm::mix(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), sx);
  return glm::mix(a, b, sy);
}

}  // namespace

float fbm(float u, float v, float scale, std::uint32_t seed, int octaves) {
  float sum = 0.0f;
  float amp = 0.55f;
  float norm = 0.0f;
  // The tile only closes on a whole number of lattice cells, so a scale of 6.9 counts as 6;
  // doubling it per octave keeps it whole.
  int period = std::max(int(scale), 1);
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(u * float(period), v * float(period), period, seed + std::uint32_t(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  // Dividing by the summed weights restores the 0..1 range: three octaves weigh 0.55 + 0.275 +
  // 0.1375 = 0.9625. Zero octaves give 0.
  return norm > 0.0f ? sum / norm : 0.0f;
}

Image solid(const glm::vec4& color, int size) {
  return Image::filled(size, size, color);
}

Image checker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
  Image img = Image::filled(size, size, a);
  cells = std::max(cells, 1);
  // Integer division finds the cell: with size 8 and 2 cells, x from 0 to 3 is column 0 and 4 to 7
  // is column 1. An odd column plus row takes b.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (((x * cells / size) + (y * cells / size)) % 2) img.set(x, y, b);
  return img;
}

Image stripes(int size, int count, const glm::vec4& a, const glm::vec4& b, float angleDeg) {
  Image img = Image::filled(size, size, a);
  count = std::max(count, 1);
  // Integer slopes keep diagonal stripes seamless across the tile edge.
  const float t = std::tan(glm::radians(std::clamp(angleDeg, -60.0f, 60.0f)));
  // Makes k * count whole, so one tile down shifts the pattern by complete stripes. With 4 stripes
  // at 30 degrees, 0.577 * 4 = 2.31 rounds to 2 and k becomes 0.5, about 26.6 degrees.
  const float k = std::round(t * float(count)) / float(count);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size) + k * (float(y) + 0.5f) / float(size);
      const float s = u * float(count) - std::floor(u * float(count));
      // Triangle wave: 0 in the middle of a b-stripe, 1 in the middle of an a-stripe;
      // the smoothstep gives a texel-wide soft edge so stripes stay clean when minified.
      const float tri = std::abs(s - 0.5f) * 2.0f;
      const float edge = float(count) / float(size);
      img.set(x, y, glm::mix(b, a, glm::smoothstep(0.5f - edge, 0.5f + edge, tri)));
    }
  }
  return img;
}

Image noise(int size, const glm::vec4& a, const glm::vec4& b, float scale, std::uint32_t seed) {
  Image img = Image::filled(size, size, a);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / float(size);
      const float v = float(y) / float(size);
      float n = fbm(u, v, scale, seed);
      n = glm::smoothstep(0.25f, 0.75f, n);
      const float speck = (hash01(std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u ^ seed) - 0.5f) * 0.08f;
      img.set(x, y, glm::mix(a, b, n) + glm::vec4(speck, speck, speck, 0.0f));
    }
  }
  return img;
}

Image dirt(int size, std::uint32_t seed) {
  Image img = noise(size, lighter(palette::Dirt, 0.06f), darker(palette::Dirt, 0.12f), 6.0f, seed);
  Rng rng(seed * 31u + 5u);
  // Pebbles: small darker ovals with a lit top edge, wrapped so the tile stays seamless.
  const int pebbles = size * size / 700;
  for (int i = 0; i < pebbles; ++i) {
    const float cx = rng.uniform(0.0f, float(size));
    const float cy = rng.uniform(0.0f, float(size));
    const float r = rng.uniform(1.2f, 3.2f) * float(size) / 256.0f;
    const glm::vec4 tone = darker(palette::DirtDark, rng.uniform(0.0f, 0.25f));
    for (int dy = -int(r) - 2; dy <= int(r) + 2; ++dy) {
      for (int dx = -int(r) - 2; dx <= int(r) + 2; ++dx) {
        // Weighting dy flattens the circle into an oval: a radius of 3 reaches 3 texels sideways
        // but about 2.4 vertically.
        const float d = std::sqrt(float(dx * dx) + float(dy * dy) * 1.6f);
        if (d > r) continue;
        const int x = ((int(cx) + dx) % size + size) % size;
        const int y = ((int(cy) + dy) % size + size) % size;
        const glm::vec4 base = img.at(x, y);
        const glm::vec4 c = dy < -r * 0.4f ? lighter(tone, 0.35f) : tone;
        // Opacity fades from 1 at the centre to about 0.44 at the rim when r is 3.
        img.set(x, y, glm::mix(base, c, 0.75f * (1.0f - d / (r + 1.0f)) + 0.25f));
      }
    }
  }
  return img;
}

Image strata(int size, const glm::vec4& a, const glm::vec4& b, int bands, std::uint32_t seed) {
  Image img = Image::filled(size, size, a);
  bands = std::max(bands, 1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / float(size);
      const float v = float(y) / float(size);
      // Bands wander up and down with low-frequency noise; the band index picks a shade.
      const float warp = (fbm(u, 0.37f, 3.0f, seed, 2) - 0.5f) * 0.6f / float(bands);
      // The warp samples noise along one fixed row, so it varies with x only, and it moves a layer
      // boundary by at most 0.3 of a band.
      const float band = (v + warp) * float(bands);
      const float idx = std::floor(band);
      const float shade = hash01(std::uint32_t(int(idx) % bands + bands) * 977u ^ seed);
      const float grain = (fbm(u, v, 16.0f, seed + 5u, 2) - 0.5f) * 0.12f;
      glm::vec4 c = glm::mix(a, b, shade);
      // A thin darker seam between layers.
      const float seam = 1.0f - glm::smoothstep(0.0f, 0.08f, band - idx);
      // The seam fills the first 8 percent of a band from its top: at 0.04, seam is 0.5 and the
      // dark shade mixes in at 0.3.
      c = glm::mix(c, darker(b, 0.25f), seam * 0.6f);
      img.set(x, y, c + glm::vec4(grain, grain, grain, 0.0f));
    }
  }
  return img;
}

Image grass(int size, std::uint32_t seed) {
  Image img = noise(size, lighter(palette::Grass, 0.05f), palette::GrassDark, 5.0f, seed);
  Rng rng(seed * 17u + 3u);
  const int blades = size * size / 40;
  for (int i = 0; i < blades; ++i) {
    const int x0 = int(rng.uniform(0.0f, float(size)));
    const int y0 = int(rng.uniform(0.0f, float(size)));
    // The added 1 keeps a blade at least one texel long on small tiles, where the scaled length
    // truncates to 0.
    const int len = int(rng.uniform(2.0f, 6.0f) * float(size) / 256.0f) + 1;
    const float shade = rng.uniform(-0.12f, 0.14f);
    for (int k = 0; k < len; ++k) {
      const int x = (x0 % size + size) % size;
      // Subtracting k grows the blade upwards, and the modulo carries it over the top edge to the
      // bottom rows.
      const int y = ((y0 - k) % size + size) % size;
      const glm::vec4 base = img.at(x, y);
      img.set(x, y, base + glm::vec4(shade, shade * 1.2f, shade * 0.5f, 0.0f));
    }
  }
  return img;
}

}  // namespace texture
}  // namespace sl::gfx
