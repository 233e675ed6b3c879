// The two looping clips. Both are built on a circular timeline so they repeat without a seam:
// the engine is a whole number of firing cycles filtered in steady state, the music wraps every
// note tail that runs past the end back onto the start.
#include "platform/audio/Synth.hpp"
#include "platform/audio/SynthDsp.hpp"
#include "platform/audio/SynthRecipes.hpp"

#include <array>

namespace sl::synth::recipes {

using namespace dsp;

std::vector<double> engineLoop(double rate) {
  // Each firing is a short pressure pulse plus a puff of noise; the exhaust's body, pipe and rasp
  // resonances colour it. Cycle-to-cycle variation and an alternating strong/weak beat give the
  // lumpy single's character; a slow wobble keeps it from sounding like a buzzer.
  const std::size_t period = frames(1.0 / kEngineFiringHz, rate);
  constexpr std::size_t kCycles = 96;  // ~1.5 s before the pattern repeats
  const std::size_t length = period * kCycles;
  Rng rng(0xE61E);
  std::array<double, kCycles> strength{}, puff{}, width{}, late{};
  for (std::size_t c = 0; c < kCycles; ++c) {
    strength[c] = (c % 2 ? 0.88 : 1.0) * (1.0 + 0.10 * rng.bipolar());
    puff[c] = 0.25 + 0.15 * rng.uniform();
    width[c] = 0.0009 * (1.0 + 0.2 * rng.bipolar());
    late[c] = 0.0003 * rng.uniform();  // combustion never fires exactly on time
  }
  std::vector<double> noise(length);
  for (double& v : noise) v = rng.bipolar();

  Biquad body = Biquad::bandpass(95.0, 1.2, rate);
  Biquad pipe = Biquad::bandpass(330.0, 3.0, rate);
  Biquad rasp = Biquad::bandpass(1100.0, 1.5, rate);
  Biquad hiss = Biquad::highpass(2500.0, 0.7071, rate);
  std::vector<double> out(length);
  // The excitation is periodic, so after one lap the filters are in steady state: keep the second
  // lap and its end flows straight into its start.
  for (std::size_t lap = 0; lap < 2; ++lap) {
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t c = i / period;
      const double t = double(i % period) / rate - late[c];
      const double pulse = t >= 0.0 && t < width[c] ? 0.5 * (1.0 - std::cos(kTau * t / width[c])) : 0.0;
      const double puffing = t >= 0.0 ? puff[c] * std::exp(-t / 0.003) * noise[i] : 0.0;
      const double firing = strength[c] * (pulse + puffing);
      const double mechanical = 0.02 * noise[(i * 7 + 13) % length] * (1.0 + std::exp(-std::abs(t) / 0.004));
      const double x = double(i) / double(length);
      const double wobble = 1.0 + 0.06 * std::sin(kTau * 3.0 * x) + 0.03 * std::sin(kTau * 7.0 * x + 1.0);
      const double v = wobble * (body(firing) + 0.8 * pipe(firing) + 0.35 * rasp(firing)) + hiss(mechanical);
      if (lap == 1) out[i] = v;
    }
  }
  // Mild saturation for grit, applied after normalising so its amount does not depend on levels.
  double peak = 0.0;
  for (const double v : out) peak = std::max(peak, std::abs(v));
  for (double& v : out) v = std::tanh(1.8 * v / peak);
  return out;
}

namespace {

constexpr double kBeat = 0.5;  // 120 bpm
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;

// Adds `note` into the circular `track` starting at `seconds`.
void place(std::vector<double>& track, double seconds, const std::vector<double>& note, double rate) {
  const std::size_t start = frames(seconds, rate) % track.size();
  for (std::size_t i = 0; i < note.size(); ++i) track[(start + i) % track.size()] += note[i];
}

// A note's amplitude: quick attack, exponential decay, and a short release ending at exactly zero.
double pluck(double t, double length, double attackS, double decayS) {
  const double release = std::min(0.02, length / 4);
  return std::min(1.0, t / attackS) * std::exp(-t / decayS) * std::clamp((length - t) / release, 0.0, 1.0);
}

std::vector<double> kick(double rate, Rng& rng) {
  std::vector<double> out(frames(0.35, rate));
  Biquad beater = Biquad::lowpass(3000.0, 0.7071, rate);
  double phase = 0.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    phase += kTau * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
    const double v = std::sin(phase) + 0.3 * std::exp(-t / 0.002) * beater(rng.bipolar());
    out[n] = 0.75 * pluck(t, 0.35, 0.0005, 0.12) * v;
  }
  return out;
}

std::vector<double> snare(double rate, Rng& rng, double gain) {
  std::vector<double> out(frames(0.25, rate));
  Biquad snap = Biquad::bandpass(3500.0, 0.7, rate);
  Biquad wires = Biquad::highpass(1500.0, 0.7071, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate, noise = rng.bipolar();
    const double shell = 0.5 * std::exp(-t / 0.05) * (std::sin(kTau * 185.0 * t) + 0.5 * std::sin(kTau * 330.0 * t));
    out[n] = gain * pluck(t, 0.25, 0.0005, 1.0) * (shell + std::exp(-t / 0.07) * (snap(noise) + 0.6 * wires(noise)));
  }
  return out;
}

std::vector<double> hat(double rate, Rng& rng, bool open, double gain) {
  const double length = open ? 0.25 : 0.06;
  std::vector<double> out(frames(length, rate));
  Biquad metal = Biquad::highpass(7000.0, 0.7071, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    out[n] = gain * pluck(t, length, 0.0003, open ? 0.07 : 0.012) * metal(rng.bipolar());
  }
  return out;
}

std::vector<double> bass(double rate, int midi, double length) {
  // Saw and square through a low-pass whose cutoff snaps down after the attack: a rubbery pluck.
  std::vector<double> out(frames(length, rate));
  const double hz = noteHz(midi);
  Oscillator osc;
  Oscillator sub;
  Biquad filter = Biquad::lowpass(1600.0, 1.5, rate);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    if (n % 16 == 0) filter.set(Biquad::lowpass(200.0 + 1400.0 * std::exp(-t / 0.07), 1.5, rate));
    const double v = 0.6 * osc.saw(hz, rate) + 0.4 * sub.square(hz, rate);
    out[n] = 0.45 * (0.7 + 0.3 * std::exp(-t / 0.05)) * pluck(t, length, 0.003, 1.0) * filter(v);
  }
  return out;
}

std::vector<double> stab(double rate, const std::array<int, 3>& chord) {
  // Off-beat chord stabs: two detuned saws per note, softened by a low-pass.
  const double length = 0.18;
  std::vector<double> out(frames(length, rate));
  for (const int midi : chord) {
    const double hz = noteHz(midi);
    Oscillator a, b;
    b.setPhase(0.5);
    Biquad soften = Biquad::lowpass(2800.0, 0.7071, rate);
    for (std::size_t n = 0; n < out.size(); ++n) {
      const double t = double(n) / rate;
      out[n] += 0.13 * pluck(t, length, 0.004, 0.09) * soften(a.saw(hz * 1.0035, rate) + b.saw(hz / 1.0035, rate));
    }
  }
  return out;
}

std::vector<double> pad(double rate, const std::array<int, 3>& chord) {
  // A soft sustained bed holding each bar's chord, swelling in and out so bars blend.
  const double length = kBar + 0.3;
  std::vector<double> out(frames(length, rate));
  for (const int midi : chord) {
    const double hz = noteHz(midi - 12);
    for (std::size_t n = 0; n < out.size(); ++n) {
      const double t = double(n) / rate;
      const double envelope = smoothstep(0.0, 0.25, t) * (1.0 - smoothstep(length - 0.35, length, t));
      out[n] += 0.06 * envelope * (std::sin(kTau * hz * t) + std::sin(kTau * 3.0 * hz * t) / 9.0);
    }
  }
  return out;
}

std::vector<double> bell(double rate, int midi) {
  // A little FM bell for the second half's arpeggio.
  const double length = 0.45, hz = noteHz(midi);
  std::vector<double> out(frames(length, rate));
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = double(n) / rate;
    const double index = 1.5 * std::exp(-t / 0.15);
    out[n] = 0.12 * pluck(t, length, 0.002, 0.22) * std::sin(kTau * hz * t + index * std::sin(kTau * 2.0 * hz * t));
  }
  return out;
}

}  // namespace

std::vector<double> menuMusic(double rate) {
  // I-V-vi-IV then I-V-IV-V in C major; the last bar's dominant and snare fill lead back into the top.
  struct Bar { std::array<int, 3> chord; int root; };
  constexpr std::array<Bar, kBars> kSong{{{{60, 64, 67}, 36}, {{59, 62, 67}, 43}, {{57, 60, 64}, 45}, {{57, 60, 65}, 41},
                                          {{60, 64, 67}, 36}, {{59, 62, 67}, 43}, {{57, 60, 65}, 41}, {{59, 62, 67}, 43}}};
  constexpr std::array<int, 8> kBassLine{0, 0, 12, 0, 7, 7, 12, 7};
  constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 2, 1, 2, 1};

  std::vector<double> track(frames(kBars * kBar, rate));
  Rng rng(0x3E5C);
  const std::vector<double> kickNote = kick(rate, rng);
  for (int b = 0; b < kBars; ++b) {
    const Bar& bar = kSong[static_cast<std::size_t>(b)];
    const double t0 = b * kBar;
    place(track, t0, pad(rate, bar.chord), rate);
    for (int e = 0; e < 8; ++e) {  // eighth notes
      const double t = t0 + e * kBeat / 2;
      const bool onBeat = e % 2 == 0;
      if (e == 0 || e == 4 || (b % 2 == 1 && e == 5)) place(track, t, kickNote, rate);
      if (e == 2 || (e == 6 && b != kBars - 1)) place(track, t, snare(rate, rng, 0.55), rate);
      place(track, t, hat(rate, rng, e == 7, onBeat ? 0.14 : 0.22), rate);
      place(track, t, bass(rate, bar.root + kBassLine[static_cast<std::size_t>(e)], 0.22), rate);
      if (!onBeat) place(track, t, stab(rate, bar.chord), rate);
      if (b >= 4) {
        const int step = kArpeggio[static_cast<std::size_t>(e)];
        const int midi = step < 3 ? bar.chord[static_cast<std::size_t>(step)] + 12 : bar.chord[0] + 24;
        place(track, t, bell(rate, midi), rate);
      }
    }
    if (b == kBars - 1) {  // fill: four sixteenths, rising
      for (int s = 0; s < 4; ++s) place(track, t0 + 3 * kBeat + s * kBeat / 4, snare(rate, rng, 0.3 + 0.1 * s), rate);
    }
  }
  for (double& v : track) v = std::tanh(1.1 * v);
  return track;
}

}  // namespace sl::synth::recipes
