// Voices driven through the loopback mixer: what a player would hear, measured in the output.
#include "audio/AudioSignals.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/SoundClip.hpp"
#include "platform/audio/SoundVoice.hpp"
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <functional>
#include <memory>

namespace sl {
namespace {

constexpr int kRate = 44100;
constexpr double kSilent = 1e-4;  // RMS below this is silence

class VoiceTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to measure
  // levels from a device that is not in loopback mode.
  void SetUp() override { ASSERT_EQ(device.mode(), AudioDevice::Mode::Loopback); }

  // Rendering is also what moves time on: many tests call this and drop the samples just to let a
  // clip run or a change settle. A measuring call such as level(0.1) therefore uses up 0.1 s of
  // every playing sound as well.
  std::vector<float> listen(double seconds) { return test::render(device, seconds); }
  double level(double seconds) { return test::rms(listen(seconds)); }

  // Declared before the clips because members are built in declaration order and destroyed in
  // reverse. The clips take the device in their constructors and have to be gone before it is.
  AudioDevice device{AudioDevice::Options{.mode = AudioDevice::Mode::Loopback, .channels = 1}};
  // 441 Hz fits a whole number of cycles in a second at both 44.1 and 22.05 kHz, so it loops cleanly.
  SoundClip loopTone{device, test::tone(441.0, 1.0, kRate), kRate};
  // 400 Hz for 0.15 s, then 700 Hz: which tone sounds tells how far into the clip playback is.
  SoundClip twoPart{device, test::tone(400.0, 0.45, kRate, 0.4, 700.0, 0.15), kRate};
  SoundClip blip{device, test::tone(441.0, 0.2, kRate), kRate};
};

// The expected pitch is 441 Hz times the pitch factor, whatever the clip's own rate: the 22050 Hz
// clip at pitch 1.4 must be heard at 617.4 Hz, within 0.5% or about 3.1 Hz. A mixer that ignored
// the clip's rate would play it an octave too high.
TEST_F(VoiceTest, PitchScalesTheHeardFrequency) {
  struct Case {
    const char* name;
    int clipRate;
    float pitch;
    bool changeWhilePlaying;  // the bike bends the engine's pitch every frame
  };
  const Case cases[] = {
      {"full revs, bent while playing", kRate, 1.4f, true},
      {"idle", kRate, 0.5f, false},
      {"half-rate clip at pitch 1", 22050, 1.0f, false},
      {"half-rate clip bent while playing", 22050, 1.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundClip clip(device, test::tone(441.0, 1.0, c.clipRate), c.clipRate);
    SoundVoice voice(device);
    voice.setClip(clip);
    voice.setLoop(true);
    // Half the cases set the pitch before play() and half while the voice sounds, since a value
    // kept for the next start and a change to a running sound both have to work.
    if (!c.changeWhilePlaying) voice.setPitch(c.pitch);
    voice.play();
    listen(0.05);
    if (c.changeWhilePlaying) {
      voice.setPitch(c.pitch);
      listen(0.02);
    }
    // Two seconds spans a loop point at every pitch, so a seam would show up as a wrong count.
    const double heard = test::zeroCrossingHz(listen(2.0), kRate);
    EXPECT_NEAR(heard, 441.0 * c.pitch, 441.0 * c.pitch * 0.005);
  }
}

TEST_F(VoiceTest, SixteenBitAndFloatClipsSoundAlike) {
  const std::vector<float> wave = test::tone(441.0, 0.5, 22050);
  std::vector<std::int16_t> pcm(wave.size());
  // Full scale maps to 32767 on both sides, so 1.0 becomes 32767 and -1.0 becomes -32767. Input
  // beyond that range would not fit the 16-bit type.
  std::transform(wave.begin(), wave.end(), pcm.begin(), [](float v) { return std::int16_t(std::lround(v * 32767)); });
  SoundClip fromFloat(device, wave, 22050), fromPcm(device, std::span<const std::int16_t>(pcm), 22050);
  for (const SoundClip* clip : {&fromFloat, &fromPcm}) {
    EXPECT_TRUE(clip->isLoaded());
    // Half a second at 22050 Hz is 11025 samples, and the length must come from the clip's own
    // rate: divided by the mixer's 44100 it would read 0.25.
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
  }
  SoundVoice voice(device);
  voice.playOneShot(fromFloat);
  listen(0.02);
  const std::vector<float> a = listen(0.2);
  // By now 0.72 s have passed since the first start, longer than the 0.5 s clip. One-shots
  // overlap, so starting the second while the first still ran would put both into the second
  // window.
  listen(0.5);
  voice.playOneShot(fromPcm);
  listen(0.02);
  const std::vector<float> b = listen(0.2);
  EXPECT_GT(test::rms(a), 0.1);
  EXPECT_NEAR(test::rms(b) / test::rms(a), 1.0, 0.01);
  EXPECT_NEAR(test::zeroCrossingHz(b, kRate), 441.0, 2.0);
}

TEST_F(VoiceTest, OneShotPlaysThenEnds) {
  SoundVoice voice(device);
  // No clip is set on the voice, so this also shows that isPlaying() counts one-shots and not just
  // the voice's own clip.
  voice.playOneShot(blip);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_GT(level(0.1), 0.1);
  EXPECT_TRUE(voice.isPlaying());
  // The level check above used 0.1 s, so this brings the total to 0.22 s.
  listen(0.12);  // past the clip's 0.2 s
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_LT(level(0.2), kSilent);
}

TEST_F(VoiceTest, PlayWithoutLoopEndsAndLoopKeepsGoing) {
  SoundVoice once(device), looped(device);
  once.setClip(blip);
  looped.setClip(blip);
  looped.setLoop(true);
  once.play();
  looped.play();
  // Half a second is two and a half lengths of the 0.2 s clip, so the looped voice is in its third
  // pass while the other has long finished.
  listen(0.5);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  looped.stop();
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_LT(level(0.1), kSilent);
}

// Start the two-part clip, wait until it has moved on to 700 Hz, start it again, then see which
// tones sound: a restart gives 400 Hz alone, an overlap gives both.
struct Heard {
  double low, high;
};
// Taking the start as a callback puts playOneShot() and play() through the same timeline, so the
// two tests that use it differ only in the call. The window covers 0.22 s to 0.32 s after the
// first start. A surviving first run is then in its 700 Hz part, while the second run, 0.02 s to
// 0.12 s old, is still in its 400 Hz part.
Heard startTwiceAndListen(AudioDevice& device, const std::function<void()>& start) {
  start();
  test::render(device, 0.2);
  start();
  test::render(device, 0.02);  // let the mixer's gain ramp settle
  const std::vector<float> window = test::render(device, 0.1);
  return {test::toneAmplitude(window, 400.0, kRate), test::toneAmplitude(window, 700.0, kRate)};
}

TEST_F(VoiceTest, RepeatedOneShotsOverlap) {
  SoundVoice voice(device);
  const Heard heard = startTwiceAndListen(device, [&] { voice.playOneShot(twoPart); });
  EXPECT_GT(heard.low, 0.1);
  EXPECT_GT(heard.high, 0.1);
  // Both parts of the clip have the same amplitude, so a ratio near 1 means the newer shot neither
  // ducks the older one nor is weakened by it.
  EXPECT_NEAR(heard.low / heard.high, 1.0, 0.2);
}

TEST_F(VoiceTest, PlayRestartsInsteadOfLayering) {
  SoundVoice voice(device);
  voice.setClip(twoPart);
  const Heard heard = startTwiceAndListen(device, [&] { voice.play(); });
  EXPECT_GT(heard.low, 0.1);                 // back at the start...
  // The limit is relative to the low tone, so it stays meaningful if the clip's level changes.
  EXPECT_LT(heard.high, 0.02 * heard.low);   // ...and the first run is gone
}

TEST_F(VoiceTest, DisabledVoiceFallsSilentAndIgnoresPlay) {
  SoundVoice voice(device);
  voice.setClip(loopTone);
  voice.setLoop(true);
  voice.play();
  // The one-shot runs on top of the loop so that disabling has to end both. After the 0.1 s
  // measured below it would still have 0.35 s left, and the loop would not end by itself.
  voice.playOneShot(twoPart);
  EXPECT_GT(level(0.1), 0.1);

  voice.setEnabled(false);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_LT(level(0.1), kSilent);
  // Calls made while disabled must be dropped and not queued: the check after setEnabled(true)
  // would otherwise find one of these two sounds running.
  voice.play();
  voice.playOneShot(blip);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_LT(level(0.1), kSilent);

  voice.setEnabled(true);
  EXPECT_FALSE(voice.isPlaying()) << "enabling must not restart by itself";
  // The clip and loop setting are not given again, so they have to survive the time spent
  // disabled.
  voice.play();
  EXPECT_GT(level(0.1), 0.1);
}

TEST_F(VoiceTest, StopAlsoStopsOneShots) {
  SoundVoice voice(device), other(device);
  // Two overlapping shots, because stop() has to reach every one-shot of the voice and not just
  // the latest.
  voice.playOneShot(twoPart);
  voice.playOneShot(twoPart);
  other.playOneShot(loopTone);
  listen(0.05);
  voice.stop();
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_TRUE(other.isPlaying()) << "stopping one voice must leave the others alone";
  // This window starts 0.05 s after the shots did, so a twoPart that had escaped the stop would
  // still be in its 400 Hz part, apart from the other voice's 441 Hz.
  const std::vector<float> heard = listen(0.1);
  EXPECT_LT(test::toneAmplitude(heard, 400.0, kRate), 0.005);
  EXPECT_GT(test::toneAmplitude(heard, 441.0, kRate), 0.1);
}

// The three volumes multiply: 0.5 for the voice, 0.5 for the shot and 1.0 for the master give
// 0.25. Each case is divided by the level of an untouched voice, which removes the tone's own
// amplitude from the comparison.
TEST_F(VoiceTest, VolumesMultiply) {
  struct Case {
    const char* name;
    float voiceVolume, shotVolume, master;
    bool oneShot;
    double expected;
  };
  const Case cases[] = {
      {"voice volume", 0.5f, 1.0f, 1.0f, false, 0.5},
      {"master volume", 1.0f, 1.0f, 0.5f, false, 0.5},
      {"one-shot volume times voice volume", 0.5f, 0.5f, 1.0f, true, 0.25},
      {"volume above 1 is clamped", 3.0f, 1.0f, 1.0f, false, 1.0},
      {"muted", 0.0f, 1.0f, 1.0f, false, 0.0},
  };
  SoundVoice reference(device);
  reference.setClip(loopTone);
  reference.setLoop(true);
  reference.play();
  listen(0.05);
  const double full = level(0.2);
  // The reference must be silent before the cases start, or its loop would add to every level
  // measured after it.
  reference.stop();
  ASSERT_GT(full, 0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.setMasterVolume(c.master);
    // The voice lives for one pass only, and its destruction has to end the sound. Only 0.25 s of
    // the one-second tone has been used by then, so a leftover would add to the next case.
    SoundVoice voice(device);
    voice.setVolume(c.voiceVolume);
    if (c.oneShot) {
      voice.playOneShot(loopTone, c.shotVolume);
    } else {
      voice.setClip(loopTone);
      voice.play();
    }
    listen(0.05);
    EXPECT_NEAR(level(0.2) / full, c.expected, 0.02);
    device.setMasterVolume(1.0f);
  }
}

// Gain falls in a straight line from 1 at the min distance to 0 at the max, and is held at those
// ends outside them. For 17 units in a range of 2 to 22 that is 1 - 15/20 = 0.25. With the
// listener at z = 5 and the source at z = -5 the distance is 10, giving 1 - 8/20 = 0.6.
TEST_F(VoiceTest, VolumeFadesLinearlyWithDistance) {
  struct Case {
    const char* name;
    bool spatial;
    glm::vec3 source, listener;
    float minDistance, maxDistance;
    double expected;  // of the non-spatial level
  };
  const glm::vec3 origin(0.0f);
  const Case cases[] = {
      {"half the max distance is half volume", true, {0, 0, -10}, origin, 0, 20, 0.5},
      {"inside min distance is full volume", true, {0, 0, -1}, origin, 2, 22, 1.0},
      {"halfway from min to max is half", true, {0, 0, -12}, origin, 2, 22, 0.5},
      {"three quarters of the way is a quarter", true, {0, 0, -17}, origin, 2, 22, 0.25},
      {"at max distance silent", true, {0, 0, -22}, origin, 2, 22, 0.0},
      {"beyond max distance silent", true, {0, 0, -40}, origin, 2, 22, 0.0},
      {"distance counts from the listener", true, {0, 0, -5}, {0, 0, 5}, 2, 22, 0.6},
      {"non-spatial voice ignores distance", false, {0, 0, -40}, {0, 0, 30}, 2, 22, 1.0},
  };
  SoundVoice reference(device);
  reference.setClip(loopTone);
  reference.setLoop(true);
  reference.play();
  listen(0.05);
  const double full = level(0.2);
  reference.stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the listener's position differs between cases; both direction vectors stay the same, so
    // any change in level comes from distance.
    device.setListener(c.listener, {0, 0, -1}, {0, 1, 0});
    SoundVoice voice(device);
    voice.setPosition(c.source);
    voice.setSpatial(c.spatial);
    voice.setDistanceRange(c.minDistance, c.maxDistance);
    voice.setClip(loopTone);
    voice.setLoop(true);
    voice.play();
    listen(0.05);
    const double heard = level(0.2);
    // Silence is held to the absolute limit, because the 0.03 tolerance of the ratio check would
    // let a faint sound pass as zero.
    if (c.expected == 0.0) {
      EXPECT_LT(heard, kSilent);
    } else {
      EXPECT_NEAR(heard / full, c.expected, 0.03);
    }
  }
}

// The voice goes from 1 unit away, a gain of 0.95, to 30 units, beyond its range of 20. The
// one-second tone is only about 0.27 s old at the last check, so the silence there comes from
// distance and not from the clip ending. setSpatial() is not called, so a new voice has to be
// spatial by default.
TEST_F(VoiceTest, MovingAVoiceMovesItsPlayingOneShots) {
  SoundVoice voice(device);
  voice.setDistanceRange(0, 20);
  voice.setPosition({0, 0, -1});
  voice.playOneShot(loopTone);
  listen(0.05);
  const double near = level(0.1);
  voice.setPosition({0, 0, -30});
  listen(0.02);
  EXPECT_GT(near, 0.1);
  EXPECT_LT(level(0.1), kSilent);
}

// Each burst has five one-shots sounding at once, and the 0.25 s wait outlasts the 0.2 s clip, so
// all their sources are free again before the next burst. The first burst creates what is needed;
// the next twenty, a hundred shots in all, must get by with those.
TEST_F(VoiceTest, SteadyStateOneShotsCreateNoSources) {
  SoundVoice voice(device), other(device);
  auto burst = [&] {
    for (int i = 0; i < 4; ++i) voice.playOneShot(blip);
    other.playOneShot(blip);
    listen(0.25);  // all finished
  };
  burst();
  const int afterWarmUp = device.sourcesCreated();
  for (int round = 0; round < 20; ++round) burst();
  EXPECT_EQ(device.sourcesCreated(), afterWarmUp);
  // A voice made and dropped again hands its source back.
  for (int i = 0; i < 10; ++i) SoundVoice passing(device);
  // One extra source is allowed because the first passing voice may find none free. The other nine
  // have to reuse it.
  EXPECT_LE(device.sourcesCreated(), afterWarmUp + 1);
}

TEST_F(VoiceTest, FullPoolStealsTheOldestOneShot) {
  SoundVoice voice(device);
  SoundClip longLow(device, test::tone(400.0, 2.0, kRate), kRate);
  SoundClip high(device, test::tone(700.0, 0.5, kRate), kRate);
  // No time passes between these calls and the clip lasts 2 s, so none of the hundred can have
  // finished when the next sound asks for a source. The tiny volume keeps their sum from swamping
  // the 700 Hz tone.
  for (int i = 0; i < 100; ++i) voice.playOneShot(longLow, 0.005f);
  voice.playOneShot(high);
  EXPECT_LT(device.sourcesCreated(), 100) << "one-shots must come from a bounded pool";
  listen(0.02);
  EXPECT_GT(test::toneAmplitude(listen(0.1), 700.0, kRate), 0.1) << "the newest sound must be heard";
}

TEST_F(VoiceTest, DestroyingAPlayingClipSilencesItsVoices) {
  const int warningsBefore = log::warningCount();
  SoundVoice voice(device);
  {
    SoundClip doomed(device, test::tone(441.0, 1.0, kRate), kRate);
    // The clip is in use twice, as the voice's looping clip and as a one-shot, so its destructor
    // has to detach both. OpenAL refuses to delete a buffer that is still attached to a source.
    voice.setClip(doomed);
    voice.setLoop(true);
    voice.play();
    voice.playOneShot(doomed);
    listen(0.05);
    ASSERT_TRUE(voice.isPlaying());
  }
  EXPECT_FALSE(voice.isPlaying());
  // The voice outlives its clip, so it must have forgotten it: play() here has to do nothing and
  // not reach for the destroyed clip.
  voice.play();
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_LT(level(0.1), kSilent);
  EXPECT_EQ(log::warningCount(), warningsBefore) << "no AL errors on the way";
}

TEST_F(VoiceTest, MovedVoiceKeepsPlayingAndTheOldOneIsInert) {
  SoundVoice original(device);
  original.setClip(loopTone);
  original.setLoop(true);
  original.play();
  SoundVoice moved(std::move(original));
  original.stop();  // must not reach the moved voice's source
  EXPECT_TRUE(moved.isPlaying());
  EXPECT_GT(level(0.1), 0.1);
}

TEST_F(VoiceTest, UpdateAdvancesTheSilentMixer) {
  // Headless runs never render; update() still lets sounds finish on time.
  SoundVoice voice(device);
  voice.playOneShot(blip);
  device.update(0.1);
  EXPECT_TRUE(voice.isPlaying());
  // The two updates add up to 0.25 s, past the clip's 0.2 s, while the first alone left it half
  // played.
  device.update(0.15);
  EXPECT_FALSE(voice.isPlaying());
}

}  // namespace
}  // namespace sl
