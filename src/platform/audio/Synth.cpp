/*
 * Renders a named clip to float samples. synthesise looks the name up in a constant table, runs
 * that entry's recipe at the requested rate, removes DC in a way that suits a loop or a one-shot,
 * and scales the result to the entry's peak. The public clip list is copied from the same table,
 * so both keep the same names and order.
 */
#include "platform/audio/Synth.hpp"

#include "platform/audio/SynthDsp.hpp"
#include "platform/audio/SynthRecipes.hpp"
#include "platform/core/Log.hpp"

#include <array>

namespace sl::synth {

namespace {

using Recipe = std::vector<double> (*)(double rate);

struct Entry {
  ClipInfo info;
  Recipe recipe;
  double peak;  // loud effects sit a little under the music and the engine
};

// The size must match the rows: with a row too few, the last entry would have an empty name and a
// null recipe.
const std::array<Entry, 8> kEntries{{
    {{"engine_loop", true, "motorbike engine at a steady throttle"}, recipes::engineLoop, 0.9},
    {{"menu_music", true, "16 s of cheerful drums, bass and chords"}, recipes::menuMusic, 0.89},
    {{"coin", false, "bright two-note chime"}, recipes::coin, 0.8},
    {{"boost", false, "rising whoosh"}, recipes::boost, 0.85},
    {{"impact", false, "heavy thud with a crunch"}, recipes::impact, 0.9},
    {{"bones_crack", false, "a few dry cracks"}, recipes::bonesCrack, 0.85},
    {{"crowd_groan", false, "a crowd going \"oooh\""}, recipes::crowdGroan, 0.85},
    {{"click", false, "button click"}, recipes::click, 0.7},
}};

// Callers get a span and pointers into this array, which needs the infos side by side without the
// recipes; it lives as long as the program.
const std::array<ClipInfo, kEntries.size()> kInfos = [] {
  std::array<ClipInfo, kEntries.size()> infos{};
  for (std::size_t i = 0; i < kEntries.size(); ++i) infos[i] = kEntries[i].info;
  return infos;
}();

// One-shots: a gentle high-pass takes out any DC the recipe left, then short fades make sure the
// first and last samples are silent whatever the recipe did.
void finishOneShot(std::vector<double>& x, double rate) {
  dsp::Biquad dcBlock = dsp::Biquad::highpass(20.0, 0.7071, rate);
  for (double& v : x) v = dcBlock(v);
  // The cap of a quarter of the length keeps the two fades from overlapping in a very short clip.
  // At 44100 Hz they are normally 44 and 353 samples.
  const std::size_t fadeIn = std::min(x.size() / 4, dsp::frames(0.001, rate));
  const std::size_t fadeOut = std::min(x.size() / 4, dsp::frames(0.008, rate));
  for (std::size_t i = 0; i < fadeIn; ++i) x[i] *= double(i) / double(fadeIn);
  for (std::size_t i = 0; i < fadeOut; ++i) x[x.size() - 1 - i] *= double(i) / double(fadeOut);
}

// Loops: subtracting the mean keeps the loop periodic, where a filter would leave a seam.
void finishLoop(std::vector<double>& x) {
  double mean = 0.0;
  for (const double v : x) mean += v;
  mean /= double(x.size());
  for (double& v : x) v -= mean;
}

std::vector<float> normalised(const std::vector<double>& x, double peak) {
  double max = 0.0;
  for (const double v : x) max = std::max(max, std::abs(v));
  // Silent input gets gain 0 instead of a division by zero. Otherwise a largest magnitude of 1.6
  // and a peak of 0.8 give 0.5, and quiet clips are scaled up the same way.
  const double gain = max > 0.0 ? peak / max : 0.0;
  std::vector<float> out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(x[i] * gain);
  return out;
}

}  // namespace

std::span<const ClipInfo> clips() { return kInfos; }

const ClipInfo* findClip(std::string_view name) {
  for (const ClipInfo& info : kInfos)
    if (info.name == name) return &info;
  return nullptr;
}

std::vector<float> synthesise(std::string_view name, int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 192000) {
    log::warn("synth: sample rate ", sampleRate, " Hz is outside 8000..192000");
    return {};
  }
  for (const Entry& entry : kEntries) {
    if (entry.info.name != name) continue;
    std::vector<double> x = entry.recipe(double(sampleRate));
    // Loops get no fades, which would put a dip into each repeat. Scaling comes last because both
    // finishing steps can change the largest sample.
    if (entry.info.loop) {
      finishLoop(x);
    } else {
      finishOneShot(x, double(sampleRate));
    }
    return normalised(x, entry.peak);
  }
  log::warn("synth: no recipe for a clip named '", name, "'");
  return {};
}

}  // namespace sl::synth
