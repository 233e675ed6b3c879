#pragma once
// The game's sounds, made from recipes in code rather than recorded: an engine loop, effects and
// the menu music. Deterministic, so a clip sounds the same on every machine and every run.
#include <span>
#include <string_view>
#include <vector>

namespace sl::synth {

struct ClipInfo {
  std::string_view name;
  bool loop;  // meant to repeat seamlessly (engine, music); otherwise a one-shot
  std::string_view description;
};

/// Every clip the synthesiser makes, in a stable order.
std::span<const ClipInfo> clips();
/// The named clip's entry, or nullptr for an unknown name.
const ClipInfo* findClip(std::string_view name);

/// Mono samples of the named clip at `sampleRate` Hz (8000..192000): peak-normalised below 1,
/// free of DC; loops repeat without a click, one-shots start and end in silence. The same
/// arguments always give the same samples. Empty, with a warning, for an unknown name or rate.
std::vector<float> synthesise(std::string_view name, int sampleRate = 44100);

/// Firing frequency of "engine_loop" at pitch 1, in Hz (the bike drives pitch 0.5..1.4).
inline constexpr double kEngineFiringHz = 62.0;

}  // namespace sl::synth
