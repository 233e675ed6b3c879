#pragma once
// Internal to the synthesiser: the few DSP building blocks its recipes are made of.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sl::synth::dsp {

inline constexpr double kTau = 6.283185307179586;

/// splitmix64: fixed seeds give the same noise on every compiler, unlike <random>'s distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  /// Uniform in [-1, 1).
  double bipolar() { return 2.0 * uniform() - 1.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

/// Second-order filter with the usual audio-cookbook designs; set() swaps coefficients but keeps
/// the state, so a sweep does not click.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q, double rate) { return design(hz, q, rate, Kind::Low); }
  static Biquad highpass(double hz, double q, double rate) { return design(hz, q, rate, Kind::High); }
  /// Band-pass with 0 dB at the centre.
  static Biquad bandpass(double hz, double q, double rate) { return design(hz, q, rate, Kind::Band); }

  void set(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }
  double operator()(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  enum class Kind { Low, High, Band };
  static Biquad design(double hz, double q, double rate, Kind kind) {
    const double w = kTau * std::clamp(hz, 1.0, 0.49 * rate) / rate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
    Biquad f;
    switch (kind) {
      case Kind::Low: f.b0_ = f.b2_ = (1.0 - c) / 2.0, f.b1_ = 1.0 - c; break;
      case Kind::High: f.b0_ = f.b2_ = (1.0 + c) / 2.0, f.b1_ = -(1.0 + c); break;
      case Kind::Band: f.b0_ = alpha, f.b1_ = 0.0, f.b2_ = -alpha; break;
    }
    f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0;
    f.a1_ = -2.0 * c / a0, f.a2_ = (1.0 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

/// One-pole low-pass; cheap smoothing for tilt and slow random wander.
class OnePole {
 public:
  OnePole(double hz, double rate) : a_(std::exp(-kTau * hz / rate)) {}
  double operator()(double x) { return z_ = x + a_ * (z_ - x); }

 private:
  double a_, z_ = 0.0;
};

/// Correction that removes most aliasing from a hard step at phase t (0..1) for increment dt.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

/// Band-limited saw and square from one phase accumulator.
class Oscillator {
 public:
  /// Advances by `hz` at `rate` and returns the saw, -1..1.
  double saw(double hz, double rate) {
    const double dt = hz / rate, out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
    advance(dt);
    return out;
  }
  double square(double hz, double rate) {
    const double dt = hz / rate;
    double out = phase_ < 0.5 ? 1.0 : -1.0;
    out += polyBlep(phase_, dt) - polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    advance(dt);
    return out;
  }
  double sine(double hz, double rate) {
    const double out = std::sin(kTau * phase_);
    advance(hz / rate);
    return out;
  }
  void setPhase(double phase) { phase_ = phase - std::floor(phase); }

 private:
  void advance(double dt) {
    phase_ += dt;
    phase_ -= std::floor(phase_);
  }
  double phase_ = 0.0;
};

inline double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

/// Midi note number to Hz (69 = A4 = 440 Hz).
inline double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// Seconds to a sample count at `rate`.
inline std::size_t frames(double seconds, double rate) { return static_cast<std::size_t>(std::lround(seconds * rate)); }

}  // namespace sl::synth::dsp
