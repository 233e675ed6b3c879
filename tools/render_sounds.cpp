// Writes every synthesised clip as a WAV file so a person can listen to them, and prints a line of
// figures per clip (peak, DC, the jump across a loop's seam) to catch a bad recipe without ears.
//   render_sounds <output folder> [sample rate, default 44100]
#include "platform/audio/Synth.hpp"
#include "platform/audio/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [sample rate]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int rate = argc > 2 ? std::atoi(argv[2]) : 44100;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const sl::synth::ClipInfo& clip : sl::synth::clips()) {
    const std::vector<float> samples = sl::synth::synthesise(clip.name, rate);
    const std::filesystem::path file = folder / (std::string(clip.name) + ".wav");
    if (samples.empty() || !sl::writeWav(file, samples, rate)) {
      ++failures;
      continue;
    }
    double peak = 0, sum = 0, power = 0;
    for (const float x : samples) {
      peak = std::max(peak, double(std::abs(x)));
      sum += x;
      power += double(x) * x;
    }
    const double n = double(samples.size());
    const double seam = std::abs(double(samples.front()) - samples.back());
    std::printf("%-12s %6.2f s  peak %.3f  rms %.3f  dc %+.5f  %s %.4f  -> %s\n", std::string(clip.name).c_str(),
                n / rate, peak, std::sqrt(power / n), sum / n, clip.loop ? "seam jump" : "end level",
                clip.loop ? seam : std::abs(double(samples.back())), file.c_str());
  }
  return failures == 0 ? 0 : 1;
}
