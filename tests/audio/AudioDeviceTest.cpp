// Opening the device without a sound card, the silent modes, and the listener.
#include "audio/AudioSignals.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/SoundClip.hpp"
#include "platform/audio/SoundVoice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace sl {
namespace {

// Drives AudioDevice in its output, loopback and null modes and judges the result by measuring
// samples, so no sound card is needed. The usual path is a generated tone put into a SoundClip,
// attached to a SoundVoice, played, then pulled out with test::render and measured as a level or a
// frequency. Clips and voices belong to the device they were built with, and several tests check
// what happens when that device is silent, gone or a different one. Clips are generated at this
// rate.
constexpr int kRate = 44100;

// Our log's lines in captured stderr (OpenAL and ALSA print their own, unbracketed ones).
std::vector<std::string> logLines(const std::string& captured) {
  std::vector<std::string> lines;
  std::istringstream in(captured);
  // rfind with position 0 can match only at the very start, so a foreign line that merely contains
  // such a tag further on is dropped.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[info]", 0) == 0 || line.rfind("[warn]", 0) == 0 || line.rfind("[error]", 0) == 0)
      lines.push_back(line);
  return lines;
}

TEST(AudioDevice, FallsBackToTheSilentMixerAndSaysSoOnce) {
  struct Case {
    const char* name;
    AudioDevice::Options options;
  };
  // The first row asks for real output and has to fall back, the second asks for loopback
  // directly. Both must end in the same mode with the same single log line.
  const Case cases[] = {
      {"a device that does not exist", {.mode = AudioDevice::Mode::Output, .deviceName = "no such sound card 7"}},
      {"loopback asked for", {.mode = AudioDevice::Mode::Loopback}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    AudioDevice device(c.options);
    // Capture ends right after construction, so the count below covers just what the constructor
    // logged.
    const std::vector<std::string> lines = logLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(device.mode(), AudioDevice::Mode::Loopback);
    EXPECT_TRUE(device.isSilent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[info]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];

    // And it still mixes: a voice is heard in the rendered output, left and right alike.
    SoundClip clip(device, test::tone(441.0, 1.0, kRate), kRate);
    SoundVoice voice(device);
    voice.setClip(clip);
    voice.play();
    const std::vector<float> mix = test::render(device, 0.2);
    EXPECT_EQ(device.channels(), 2);
    EXPECT_GT(test::rms(test::channel(mix, 0, 2)), 0.05);
    EXPECT_NEAR(test::rms(test::channel(mix, 0, 2)), test::rms(test::channel(mix, 1, 2)), 1e-3);
  }
}

TEST(AudioDevice, NullModeDoesNothingAndNeverCrashes) {
  AudioDevice device(AudioDevice::Options{.mode = AudioDevice::Mode::Null});
  EXPECT_EQ(device.mode(), AudioDevice::Mode::Null);
  SoundClip clip(device, test::tone(441.0, 0.5, kRate), kRate);
  EXPECT_FALSE(clip.isLoaded());
  // The length comes from the samples handed in: 22050 of them at 44100 Hz make 0.5 s, even though
  // nothing was loaded.
  EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 0.5) << "callers still time things by a clip's length";
  SoundVoice voice(device);
  voice.setClip(clip);
  voice.setPosition({1, 2, 3});
  voice.setVolume(0.5f);
  voice.play();
  voice.playOneShot(clip);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_FLOAT_EQ(voice.volume(), 0.5f) << "settings are kept for when it matters";
  device.setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  device.update(0.1);
  // Filled with ones so that the zeros checked below prove render() cleared the buffer, although
  // it returns false. 200 floats hold 100 stereo frames.
  std::vector<float> out(200, 1.0f);
  EXPECT_FALSE(device.render(out.data(), 100));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
  EXPECT_EQ(device.sourcesCreated(), 0);
}

TEST(AudioDevice, ClipsAndVoicesOutlivingTheirDeviceGoQuiet) {
  // Held by pointer so that it can be destroyed first; as a plain local declared before the clip
  // and voice it would outlive them.
  auto device = std::make_unique<AudioDevice>(AudioDevice::Options{.mode = AudioDevice::Mode::Loopback});
  SoundClip clip(*device, test::tone(441.0, 0.5, kRate), kRate);
  SoundVoice voice(*device);
  voice.setClip(clip);
  voice.play();
  device.reset();
  EXPECT_FALSE(voice.isPlaying());
  voice.play();
  voice.playOneShot(clip);
  voice.setVolume(0.2f);
  EXPECT_FALSE(voice.isPlaying());
}  // the clip and voice are destroyed here, after their device

TEST(AudioDevice, TwoDevicesKeepTheirOwnSounds) {
  AudioDevice a(AudioDevice::Options{.mode = AudioDevice::Mode::Loopback, .channels = 1});
  AudioDevice b(AudioDevice::Options{.mode = AudioDevice::Mode::Loopback, .channels = 1});
  SoundClip clipA(a, test::tone(441.0, 1.0, kRate), kRate);
  SoundVoice voiceA(a);
  voiceA.setClip(clipA);
  voiceA.play();
  SoundVoice voiceB(b);
  voiceB.setClip(clipA);  // from the other device: refused
  voiceB.play();
  EXPECT_FALSE(voiceB.isPlaying());
  // Device b was created after a, so a would come out silent here if calls went to whichever
  // device was made last.
  EXPECT_GT(test::rms(test::render(a, 0.1)), 0.1);
  EXPECT_LT(test::rms(test::render(b, 0.1)), 1e-4);
}

TEST(AudioDevice, ListenerOrientationDecidesLeftAndRight) {
  struct Case {
    const char* name;
    glm::vec3 listener, forward, up, source;
    bool louderOnRight;
  };
  // Right is forward x up: (0,0,-1) x (0,1,0) gives +x, and negating either vector flips it to -x.
  // In the third row the listener stands at x = 10, so the source at x = 5 lies on its -x side.
  // The distance is 5 in each row, which leaves direction as the only difference.
  const Case cases[] = {
      {"facing -z, source on +x is to the right", {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {5, 0, 0}, true},
      {"turned round, the same source is on the left", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {5, 0, 0}, false},
      {"walked past it, it is on the left", {10, 0, 0}, {0, 0, -1}, {0, 1, 0}, {5, 0, 0}, false},
      {"upside down mirrors left and right", {0, 0, 0}, {0, 0, -1}, {0, -1, 0}, {5, 0, 0}, false},
  };
  AudioDevice device(AudioDevice::Options{.mode = AudioDevice::Mode::Loopback, .channels = 2});
  ASSERT_EQ(device.mode(), AudioDevice::Mode::Loopback);
  SoundClip clip(device, test::tone(441.0, 1.0, kRate), kRate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.setListener(c.listener, c.forward, c.up);
    // Made anew for each row and destroyed at its end, so the looping tone of one row cannot leak
    // into the next measurement.
    SoundVoice voice(device);
    voice.setDistanceRange(1, 100);
    voice.setPosition(c.source);
    voice.setClip(clip);
    voice.setLoop(true);
    voice.play();
    // Thrown away, so that the start of the sound and the change of listener do not colour the
    // measured window.
    test::render(device, 0.05);
    const std::vector<float> mix = test::render(device, 0.2);
    const double left = test::rms(test::channel(mix, 0, 2)), right = test::rms(test::channel(mix, 1, 2));
    // Tells a silent mix apart from one that is loud on the wrong side.
    ASSERT_GT(left + right, 0.05);
    if (c.louderOnRight) {
      EXPECT_GT(right, 1.5 * left);
    } else {
      EXPECT_GT(left, 1.5 * right);
    }
  }
}

TEST(AudioDevice, ListenerVelocityShiftsPitch) {
  // Closing on a source at a tenth of the speed of sound raises its pitch by a tenth.
  AudioDevice device(AudioDevice::Options{.mode = AudioDevice::Mode::Loopback, .channels = 1});
  ASSERT_EQ(device.mode(), AudioDevice::Mode::Loopback);
  SoundClip clip(device, test::tone(441.0, 1.0, kRate), kRate);
  SoundVoice voice(device);
  voice.setDistanceRange(1, 100);
  voice.setPosition({0, 0, -10});
  voice.setClip(clip);
  voice.setLoop(true);
  voice.play();
  // The listener's position stays put and only the velocity is given. OpenAL's default speed of
  // sound is 343.3, so 34.33 towards the source at z = -10 gives a factor of (343.3 + 34.33) /
  // 343.3 = 1.1.
  device.setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, -34.33f});
  test::render(device, 0.05);
  // Expects about 485.1 Hz; an unshifted 441 Hz misses by 44. The clip must loop, since at this
  // pitch it lasts only about 0.91 s. Measuring with kRate relies on the device mixing at 44100
  // Hz.
  EXPECT_NEAR(test::zeroCrossingHz(test::render(device, 1.0), kRate), 441.0 * 1.1, 2.0);
}

}  // namespace
}  // namespace sl
