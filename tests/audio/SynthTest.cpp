// The synthesised clips: usable levels, clean edges and seams, and the same samples every time.
#include "platform/audio/Synth.hpp"
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sl {
namespace {

struct Stats {
  double peak = 0, mean = 0, rms = 0;
  bool finite = true;
};

Stats measure(const std::vector<float>& x) {
  Stats s;
  double sum = 0, power = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    s.finite = s.finite && std::isfinite(x[i]);
    s.peak = std::max(s.peak, double(std::abs(x[i])));
    sum += x[i];
    power += double(x[i]) * x[i];
  }
  const double n = double(x.size());
  s.mean = sum / n;
  s.rms = std::sqrt(power / n);
  return s;
}

// RMS sample-to-sample step over the last and first 10 ms of a loop, leaving out the seam itself.
double seamNeighbourhoodStepRms(const std::vector<float>& x, int rate) {
  const std::size_t k = static_cast<std::size_t>(rate / 100);
  double sum = 0;
  for (std::size_t i = x.size() - k + 1; i < x.size(); ++i) sum += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  for (std::size_t i = 1; i < k; ++i) sum += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  return std::sqrt(sum / double(2 * (k - 1)));
}

TEST(Synth, KnowsTheGamesClips) {
  for (const char* name : {"engine_loop", "menu_music", "coin", "boost", "impact", "bones_crack", "crowd_groan", "click"})
    EXPECT_NE(synth::findClip(name), nullptr) << name;
  EXPECT_TRUE(synth::findClip("engine_loop")->loop);
  EXPECT_TRUE(synth::findClip("menu_music")->loop);
  EXPECT_FALSE(synth::findClip("coin")->loop);
}

TEST(Synth, EveryClipIsLoudCleanAndInRange) {
  for (const int rate : {44100, 22050}) {
    for (const synth::ClipInfo& clip : synth::clips()) {
      SCOPED_TRACE(std::string(clip.name) + " at " + std::to_string(rate) + " Hz");
      const std::vector<float> x = synth::synthesise(clip.name, rate);
      ASSERT_GT(x.size(), std::size_t(rate / 50));
      const Stats s = measure(x);
      const double seconds = double(x.size()) / rate;
      ASSERT_TRUE(s.finite);
      EXPECT_LE(s.peak, 0.95) << "headroom: no clipping";
      EXPECT_GE(s.peak, 0.6) << "normalised";
      EXPECT_GT(s.rms, 0.03) << "audible";
      EXPECT_LT(std::abs(s.mean), 0.005) << "DC offset";
      if (clip.loop) {
        // Across the seam the wave moves like its neighbouring steps do, not by a jump.
        EXPECT_LE(std::abs(x.front() - x.back()), 2.5 * seamNeighbourhoodStepRms(x, rate));
        EXPECT_GE(seconds, 1.0);
      } else {
        EXPECT_LE(std::abs(x.front()), 1e-6) << "starts in silence";
        EXPECT_LE(std::abs(x.back()), 1e-6) << "ends in silence";
        // The sound dies away by itself before the final fade, which then only trims a whisper.
        const auto tail = x.end() - long(rate / 40);  // the last 25 ms
        const float loudestTail = std::abs(*std::max_element(
            tail, x.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(loudestTail, 0.05f) << "dies away";
        EXPECT_LE(seconds, 3.0);
      }
    }
  }
}

TEST(Synth, LoopLengthsSuitTheirUse) {
  const std::vector<float> music = synth::synthesise("menu_music", 44100);
  EXPECT_GE(music.size(), 8u * 44100u);
  EXPECT_LE(music.size(), 16u * 44100u);

  // The engine repeats every firing: a whole number of them fit the loop, and the wave one firing
  // later looks much like the wave now (the bike's pitch mapping relies on that frequency).
  const std::vector<float> engine = synth::synthesise("engine_loop", 44100);
  const auto period = static_cast<std::size_t>(std::lround(44100 / synth::kEngineFiringHz));
  EXPECT_EQ(engine.size() % period, 0u);
  double same = 0, energy = 0, half = 0;
  for (std::size_t i = 0; i < engine.size(); ++i) {
    same += double(engine[i]) * engine[(i + period) % engine.size()];
    half += double(engine[i]) * engine[(i + period / 2) % engine.size()];
    energy += double(engine[i]) * engine[i];
  }
  EXPECT_GT(same / energy, 0.6);
  EXPECT_LT(half / energy, same / energy - 0.3);
}

TEST(Synth, SameArgumentsSameSamples) {
  for (const synth::ClipInfo& clip : synth::clips()) {
    SCOPED_TRACE(std::string(clip.name));
    EXPECT_EQ(synth::synthesise(clip.name, 32000), synth::synthesise(clip.name, 32000));
  }
}

TEST(Synth, LengthInSecondsDoesNotDependOnTheRate) {
  for (const synth::ClipInfo& clip : synth::clips()) {
    SCOPED_TRACE(std::string(clip.name));
    const double at44 = double(synth::synthesise(clip.name, 44100).size()) / 44100;
    const double at22 = double(synth::synthesise(clip.name, 22050).size()) / 22050;
    EXPECT_NEAR(at22, at44, 0.01 * at44);
  }
}

TEST(Synth, RefusesUnknownNamesAndRates) {
  const int before = log::warningCount();
  EXPECT_TRUE(synth::synthesise("kazoo", 44100).empty());
  EXPECT_TRUE(synth::synthesise("coin", 0).empty());
  EXPECT_TRUE(synth::synthesise("coin", 1000000).empty());
  EXPECT_EQ(log::warningCount(), before + 3);
}

}  // namespace
}  // namespace sl
