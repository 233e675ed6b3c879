#pragma once
// Random whole numbers for the game, from one seeded generator so a ride can be replayed.
#include <cstdint>

namespace sl {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed5eedULL) { reseed(seed); }
  void reseed(uint64_t seed) { state_ = seed ? seed : 1; }
  /// A whole number drawn uniformly from [minInclusive, maxExclusive); minInclusive if the range is empty.
  int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    return int(int64_t(minInclusive) + int64_t(next() % span));
  }
  /// A float in [0, 1).
  float value() { return float(next() >> 40) / float(1ULL << 24); }

 private:
  uint64_t next() {  // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  uint64_t state_;
};

}  // namespace sl
