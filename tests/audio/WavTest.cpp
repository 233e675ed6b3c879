/*
 * Checks the WAV encoder byte by byte and then the file writer against that encoder. The two
 * helpers pull numbers and four-letter tags out of the encoded bytes, so the layout is tested
 * without a header struct or the host's byte order coming into it. The writer's test compares only
 * whole contents, so a wrong header shows up in the first test alone.
 */
#include "platform/audio/Wav.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.hpp"

namespace sl {
namespace {

// Walks from the last byte to the first, so the bytes 44 AC (hex) give AC, then AC44, which is
// 44100. At most four bytes fit the result.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
  return v;
}
std::string tagAt(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

TEST(Wav, HeaderAndSamplesArePlain16BitPcm) {
  struct Case {
    const char* name;
    int channels, rate;
  };
  const std::vector<float> samples{0.0f, 1.0f, -1.0f, 2.0f, -0.5f, 0.25f};
  for (const Case c : {Case{"mono", 1, 22050}, Case{"stereo", 2, 44100}}) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> b = encodeWav(samples, c.rate, c.channels);
    // Fatal, because the reads below index the bytes unchecked. Six samples make 44 + 12 = 56
    // bytes.
    ASSERT_EQ(b.size(), 44u + 2u * samples.size());
    EXPECT_EQ(tagAt(b, 0), "RIFF");
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(tagAt(b, 8), "WAVE");
    EXPECT_EQ(tagAt(b, 12), "fmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);
    EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(b, 22, 2), std::uint32_t(c.channels));
    EXPECT_EQ(le(b, 24, 4), std::uint32_t(c.rate));
    EXPECT_EQ(le(b, 28, 4), std::uint32_t(c.rate * c.channels * 2));
    EXPECT_EQ(le(b, 32, 2), std::uint32_t(c.channels * 2));
    EXPECT_EQ(le(b, 34, 2), 16u);
    EXPECT_EQ(tagAt(b, 36), "data");
    EXPECT_EQ(le(b, 40, 4), 2u * samples.size());
    // Values are scaled by 32767 and rounded: -0.5 gives -16383.5, which goes away from zero to
    // -16384.
    const std::int16_t expected[] = {0, 32767, -32767, 32767, -16384, 8192};  // 2.0 clips to full scale
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_EQ(static_cast<std::int16_t>(le(b, 44 + 2 * i, 2)), expected[i]) << "sample " << i;
  }
}

TEST(Wav, WritesTheFileOrSaysItCannot) {
  const sltest::TempDir tmp("sl-wav");
  const std::filesystem::path dir = tmp.path();
  const std::vector<float> samples{0.1f, -0.2f, 0.3f};
  ASSERT_TRUE(writeWav(dir / "a.wav", samples, 8000));
  std::ifstream in(dir / "a.wav", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, encodeWav(samples, 8000));
  EXPECT_FALSE(writeWav(dir / "no such folder" / "a.wav", samples, 8000));
}

}  // namespace
}  // namespace sl
