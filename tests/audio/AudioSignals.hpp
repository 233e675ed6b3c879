#pragma once
// Measuring what the loopback mixer rendered: levels, tone amplitudes and frequencies.
#include "platform/audio/AudioDevice.hpp"

#include <cmath>
#include <span>
#include <vector>

namespace sl::test {

inline constexpr double kTau = 6.283185307179586;

/// `seconds` of a sine at `hz` with amplitude `amp`; with `thenHz` the second half (from
/// `switchAt` s) continues in phase at that frequency instead.
inline std::vector<float> tone(double hz, double seconds, int rate, double amp = 0.5, double thenHz = 0.0,
                               double switchAt = 0.0) {
  std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * rate)));
  double phase = 0.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    out[n] = static_cast<float>(amp * std::sin(phase));
    const double f = thenHz > 0.0 && double(n) / rate >= switchAt ? thenHz : hz;
    phase += kTau * f / rate;
  }
  return out;
}

/// Renders `seconds` of the mix (interleaved as the device's channels).
inline std::vector<float> render(AudioDevice& device, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * device.sampleRate()));
  std::vector<float> out(static_cast<std::size_t>(frames * device.channels()));
  device.render(out.data(), frames);
  return out;
}

/// One channel of an interleaved buffer.
inline std::vector<float> channel(std::span<const float> mix, int index, int channels) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(index); i < mix.size(); i += static_cast<std::size_t>(channels))
    out.push_back(mix[i]);
  return out;
}

inline double rms(std::span<const float> x) {
  double sum = 0.0;
  for (const float v : x) sum += double(v) * v;
  return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

/// Amplitude of the component at `hz` (a sine of amplitude A reads about A), by a windowed DFT bin.
inline double toneAmplitude(std::span<const float> x, double hz, int rate) {
  double re = 0.0, im = 0.0, windowSum = 0.0;
  const double n = double(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(kTau * double(i) / n);  // Hann: tames leakage between tones
    re += w * x[i] * std::cos(kTau * hz * double(i) / rate);
    im -= w * x[i] * std::sin(kTau * hz * double(i) / rate);
    windowSum += w;
  }
  return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

/// Frequency of a clean tone from its rising zero crossings, interpolated between samples.
inline double zeroCrossingHz(std::span<const float> x, int rate) {
  double first = -1.0, last = -1.0;
  int count = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      const double at = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
      if (first < 0.0) first = at;
      last = at;
      ++count;
    }
  }
  return count > 1 ? double(count - 1) * rate / (last - first) : 0.0;
}

}  // namespace sl::test
