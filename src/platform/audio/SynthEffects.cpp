// The one-shot effects. Each recipe returns raw samples; Synth.cpp fades and normalises them.
#include "platform/audio/SynthDsp.hpp"
#include "platform/audio/SynthRecipes.hpp"

#include <array>

namespace sl::synth::recipes {

using namespace dsp;

namespace {
// Linear ramp over the first `seconds`, so a hard start does not click.
double attack(double t, double seconds) { return std::min(1.0, t / seconds); }
}  // namespace

std::vector<double> coin(double rate) {
  // A short B5 leading into a ringing E6: the classic pick-up interval, with bell-like upper
  // partials that die away faster than the fundamental.
  struct Note { double start, hz, decay, gain; };
  constexpr std::array<Note, 2> kNotes{{{0.0, 987.77, 0.05, 0.7}, {0.07, 1318.51, 0.16, 1.0}}};
  constexpr std::array<double, 4> kRatio{1.0, 2.0, 3.0, 4.2};
  constexpr std::array<double, 4> kGain{1.0, 0.45, 0.22, 0.12};
  constexpr std::array<double, 4> kFaster{1.0, 1.5, 2.2, 3.0};
  std::vector<double> out(frames(0.8, rate));
  for (const Note& note : kNotes) {
    for (std::size_t n = frames(note.start, rate); n < out.size(); ++n) {
      const double t = double(n) / rate - note.start;
      double v = 0.0;
      for (std::size_t k = 0; k < kRatio.size(); ++k)
        v += kGain[k] * std::exp(-t * kFaster[k] / note.decay) * std::sin(kTau * note.hz * kRatio[k] * t);
      // A slightly detuned copy of the fundamental makes it shimmer instead of beep.
      v += 0.3 * std::exp(-t / note.decay) * std::sin(kTau * note.hz * 1.003 * t);
      out[n] += note.gain * attack(t, 0.002) * v;
    }
  }
  return out;
}

std::vector<double> boost(double rate) {
  // Noise through a band-pass sweeping up four octaves, over a pair of rising saws: the rush of a
  // turbo spooling up. The envelope swells in and lets go at the end.
  const double length = 1.1;
  std::vector<double> out(frames(length, rate));
  Rng rng(0xB0057);
  Biquad sweep = Biquad::bandpass(250.0, 1.0, rate);
  Biquad toneFilter = Biquad::lowpass(2500.0, 0.7071, rate);
  Oscillator sawA, sawB;
  sawB.setPhase(0.37);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate, x = t / length;
    if (n % 32 == 0) sweep.set(Biquad::bandpass(250.0 * std::pow(16.0, x), 1.0, rate));
    const double hz = 110.0 * std::pow(4.0, smoothstep(0.0, 0.85, x));
    const double flutter = 1.0 + 0.15 * std::sin(kTau * (18.0 + 12.0 * x) * t);
    const double tone = toneFilter(sawA.saw(hz, rate) + sawB.saw(hz * 1.007, rate)) * flutter;
    const double envelope = smoothstep(0.0, 0.15, t) * (1.0 - smoothstep(0.7, length, t));
    out[n] = envelope * (1.4 * sweep(rng.bipolar()) + 0.25 * tone);
  }
  return out;
}

std::vector<double> impact(double rate) {
  // A body hitting the ground: a sine dropping from ~155 Hz to 45 Hz for the weight, a short
  // low-passed noise burst for the slap and a band of mid noise for the crunch, lightly saturated.
  std::vector<double> out(frames(0.6, rate));
  Rng rng(0x1A9AC7);
  Biquad slap = Biquad::lowpass(1800.0, 0.7071, rate);
  Biquad crunch = Biquad::bandpass(600.0, 1.0, rate);
  double phase = 0.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    phase += kTau * (45.0 + 110.0 * std::exp(-t / 0.04)) / rate;
    const double thud = std::exp(-t / 0.12) * std::sin(phase);
    const double noise = rng.bipolar();
    const double v = attack(t, 0.001) * (thud + 2.5 * std::exp(-t / 0.025) * slap(noise) +
                                         3.0 * std::exp(-t / 0.06) * crunch(noise));
    out[n] = std::tanh(1.5 * v);
  }
  return out;
}

std::vector<double> bonesCrack(double rate) {
  // Dry cracks are very short noise bursts ringing a couple of stiff resonances: a burst of small
  // crackles at uneven gaps, a few of them big, over a small low snap at the first.
  std::vector<double> excitation(frames(0.35, rate));
  Rng rng(0xB0235);
  double start = 0.004, gain = 1.0;
  for (int crack = 0; crack < 12; ++crack) {
    const std::size_t first = frames(start, rate), count = frames(0.012, rate);
    for (std::size_t i = 0; i < count && first + i < excitation.size(); ++i) {
      const double t = double(i) / rate;
      excitation[first + i] += gain * attack(t, 0.0001) * std::exp(-t / 0.0012) * rng.bipolar();
    }
    start += 0.008 + 0.03 * rng.uniform();
    gain = rng.uniform() < 0.3 ? rng.range(0.6, 0.9) : rng.range(0.15, 0.4);
  }
  Biquad high = Biquad::highpass(1200.0, 0.7071, rate);
  Biquad ringA = Biquad::bandpass(3200.0, 5.0, rate);
  Biquad ringB = Biquad::bandpass(1700.0, 4.0, rate);
  std::vector<double> out(excitation.size());
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double x = excitation[n], t = double(n) / rate - 0.004;
    const double snap = t > 0.0 ? 0.2 * attack(t, 0.0005) * std::exp(-t / 0.012) * std::sin(kTau * 220.0 * t) : 0.0;
    out[n] = 0.7 * high(x) + 1.5 * ringA(x) + 0.8 * ringB(x) + snap;
  }
  return out;
}

std::vector<double> crowdGroan(double rate) {
  // Many voices singing a falling "oooh": each a band-limited saw (a crude glottis) with its own
  // pitch, vibrato, wander and timing, through vowel formants gliding from "oh" to "oo". Men and
  // women go through separate formant banks because their vocal tracts differ in size.
  const double length = 2.2;
  const std::size_t count = frames(length, rate);
  std::array<std::vector<double>, 2> bus{std::vector<double>(count), std::vector<double>(count)};
  Rng rng(0x000C);
  constexpr int kVoices = 26;
  for (int v = 0; v < kVoices; ++v) {
    const bool woman = v % 3 == 0;
    const double base = woman ? rng.range(190.0, 250.0) : rng.range(100.0, 150.0);
    const double delay = rng.range(0.0, 0.18), rise = rng.range(0.18, 0.33);
    const double release = rng.range(1.2, 1.6), loudness = rng.range(0.6, 1.0);
    const double vibratoHz = rng.range(4.5, 6.5), vibratoPhase = rng.range(0.0, kTau);
    Oscillator glottis;
    glottis.setPhase(rng.uniform());
    OnePole tilt(900.0, rate), wander(3.0, rate);
    for (std::size_t n = frames(delay, rate); n < count; ++n) {
      const double t = double(n) / rate - delay;
      const double contour = (1.0 + 0.05 * smoothstep(0.0, 0.3, t)) * (1.0 - 0.28 * smoothstep(0.25, 2.0, t));
      const double hz = base * contour * (1.0 + 0.012 * std::sin(kTau * vibratoHz * t + vibratoPhase) +
                                          0.6 * wander(rng.bipolar()));
      const double envelope = smoothstep(0.0, rise, t) * (1.0 - smoothstep(release, length - delay - 0.05, t));
      const double breath = 0.05 * rng.bipolar();
      bus[woman ? 1 : 0][n] += loudness * envelope * (tilt(glottis.saw(hz, rate)) + breath);
    }
  }
  struct Formant { double ohHz, ooHz, q, gain; };
  constexpr std::array<Formant, 3> kFormants{{{450, 325, 5, 1.0}, {800, 700, 9, 0.6}, {2830, 2530, 25, 0.1}}};
  std::vector<double> out(count);
  for (int b = 0; b < 2; ++b) {
    const double scale = b == 1 ? 1.15 : 1.0;
    std::array<Biquad, 3> filters;
    for (std::size_t n = 0; n < count; ++n) {
      if (n % 64 == 0) {
        const double glide = smoothstep(0.1, 1.4, double(n) / rate);
        for (std::size_t f = 0; f < filters.size(); ++f) {
          const Formant& k = kFormants[f];
          filters[f].set(Biquad::bandpass(scale * (k.ohHz + (k.ooHz - k.ohHz) * glide), k.q, rate));
        }
      }
      double v = 0.0;
      for (std::size_t f = 0; f < filters.size(); ++f) v += kFormants[f].gain * filters[f](bus[b][n]);
      out[n] += v;
    }
  }
  // The rest of the crowd: a soft murmur under the voices, following the same swell.
  Biquad murmur = Biquad::bandpass(400.0, 0.7, rate);
  Biquad rumbleCut = Biquad::highpass(70.0, 0.7071, rate);
  double level = 0.0;
  for (const double v : out) level = std::max(level, std::abs(v));
  for (std::size_t n = 0; n < count; ++n) {
    const double t = double(n) / rate;
    const double envelope = smoothstep(0.0, 0.3, t) * (1.0 - smoothstep(1.3, length, t));
    out[n] = rumbleCut(out[n] + 0.25 * level * envelope * murmur(rng.bipolar()));
  }
  return out;
}

std::vector<double> click(double rate) {
  // A crisp UI tick: a bright ping, a softer body under it and a sub-millisecond noise transient.
  std::vector<double> out(frames(0.045, rate));
  Rng rng(0xC11C);
  Biquad air = Biquad::highpass(4000.0, 0.7071, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    out[n] = attack(t, 0.0003) * (std::exp(-t / 0.004) * std::sin(kTau * 2400.0 * t) +
                                  0.5 * std::exp(-t / 0.010) * std::sin(kTau * 900.0 * t) +
                                  0.5 * std::exp(-t / 0.0015) * air(rng.bipolar()));
  }
  return out;
}

}  // namespace sl::synth::recipes
