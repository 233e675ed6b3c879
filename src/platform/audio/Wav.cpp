/*
 * Turns float samples into a complete WAV file image in memory and, on request, writes that image
 * to disk. encodeWav appends a 44-byte header and then the samples to one vector, so the order of
 * its calls is the file's layout. writeWav adds only the file handling.
 */
#include "platform/audio/Wav.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sl {

namespace {
// WAV is little-endian whatever the host is, so write byte by byte.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void tag(std::vector<std::uint8_t>& out, const char (&name)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
}
}  // namespace

std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate, int channels) {
  channels = std::max(channels, 1);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  tag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
  // make 200 data bytes and 236 here.
  put(out, 36 + dataBytes, 4);
  tag(out, "WAVE");
  tag(out, "fmt ");
  put(out, 16, 4);  // fmt chunk size
  put(out, 1, 2);   // PCM
  put(out, static_cast<std::uint32_t>(channels), 2);
  put(out, static_cast<std::uint32_t>(sampleRate), 4);
  put(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);  // bytes per second
  put(out, blockAlign, 2);
  put(out, 16, 2);  // bits per sample
  tag(out, "data");
  put(out, dataBytes, 4);
  for (const float x : samples) {
    // Clamping comes first so that 1.5 becomes 32767 instead of overflowing the 16-bit cast; 0.5
    // scales to 16383.5 and rounds to 16384.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

bool writeWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate, int channels) {
  const std::vector<std::uint8_t> bytes = encodeWav(samples, sampleRate, channels);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open skips the write and ends up here too.
  if (!out) {
    log::warn("audio: could not write ", file.string());
    return false;
  }
  return true;
}

}  // namespace sl
