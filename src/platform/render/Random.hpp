#pragma once
// A small seeded generator so particles and procedural textures repeat exactly
// from run to run and across platforms (std distributions differ between libraries).
#include <cstdint>

namespace sl::gfx {

/// Integer hash to 0..1 (for lattice noise).
inline float hash01(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return float(x >> 8) * (1.0f / 16777216.0f);
}

/// PCG32: deterministic for a given seed.
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) { reseed(seed); }
  /// Restarts the sequence.
  void reseed(std::uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
  }
  /// Next 32 random bits.
  std::uint32_t next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  /// Uniform in [0, 1).
  float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }
  /// Uniform in [lo, hi).
  float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace sl::gfx
