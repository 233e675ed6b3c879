#pragma once
// Internal to the synthesiser: one function per clip, raw (not yet normalised) at `rate` Hz.
#include <vector>

namespace sl::synth::recipes {

std::vector<double> engineLoop(double rate);
std::vector<double> menuMusic(double rate);
std::vector<double> coin(double rate);
std::vector<double> boost(double rate);
std::vector<double> impact(double rate);
std::vector<double> bonesCrack(double rate);
std::vector<double> crowdGroan(double rate);
std::vector<double> click(double rate);

}  // namespace sl::synth::recipes
