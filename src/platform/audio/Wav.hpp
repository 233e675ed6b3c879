#pragma once
// 16-bit PCM WAV files, so people can listen to what the synthesiser makes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sl {

/// The bytes of a 16-bit PCM WAV file holding `samples` (interleaved when channels > 1) at
/// `sampleRate` Hz; samples outside [-1, 1] are clipped.
std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate, int channels = 1);
/// Writes encodeWav's bytes to `file`; false (and a warning) if it cannot be written.
bool writeWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate,
              int channels = 1);

}  // namespace sl
