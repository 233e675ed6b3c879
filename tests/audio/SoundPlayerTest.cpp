// Sound players, listeners and clip names in scenes, heard through the silent loopback mixer while
// the engine runs its frames.
#include "audio/AudioSignals.hpp"
#include "core/TempAssets.hpp"
#include "platform/audio/AudioLibrary.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sl {
namespace {

/// A component with a list of clips, to see references in arrays resolve.
struct ClipHolder : Component {
  std::vector<ClipRef> clips;
  static void describe(TypeBuilder<ClipHolder>& t) { t.field("clips", &ClipHolder::clips); }
};
// Registration lets the scene files below name this type in their component lists.
SL_REGISTER(ClipHolder);

constexpr int kRate = 44100;
constexpr double kSilent = 1e-4;  // RMS below this is silence
constexpr double kFrame = 1.0 / 60.0;

// With one channel, neighbouring floats are neighbouring moments in time, so the mix can go
// straight into rms and zeroCrossingHz. Interleaved stereo would have to be split first.
AudioDevice::Options monoLoopback() { return {.mode = AudioDevice::Mode::Loopback, .channels = 1}; }

// Gives each test its own engine with sound installed on a loopback device. Two things move a test
// along: frames() steps the engine, which starts, updates and ends sounds, and listen() or level()
// pulls rendered samples to measure. Field changes on a player reach its sound in a frame, so
// tests usually change something, run a frame, drop a short stretch with listen(0.02) and then
// measure.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    // 441 Hz fits whole cycles in a second, so the tone loops without a seam.
    lib->add("tone", test::tone(441.0, 1.0, kRate), kRate);
    // 400 Hz for 0.15 s, then 700 Hz: which tone sounds tells how far into the clip playback is.
    lib->add("twoPart", test::tone(400.0, 0.45, kRate, 0.4, 700.0, 0.15), kRate);
    lib->add("blip", test::tone(441.0, 0.2, kRate), kRate);
  }
  // A fatal assertion cannot be used in a constructor, so the mode is checked here; if it fails,
  // GoogleTest skips the test body.
  void SetUp() override { ASSERT_EQ(device().mode(), AudioDevice::Mode::Loopback); }

  AudioDevice& device() { return lib->device(); }
  std::vector<float> listen(double seconds) { return test::render(device(), seconds); }
  double level(double seconds) { return test::rms(listen(seconds)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  /// A player with `clip` on a new object of the current scene.
  SoundPlayer& makePlayer(const char* name, ClipRef clip, bool loop = true, Object* parent = nullptr) {
    // The object goes into the scene that is current now, so a test that wants a new scene must
    // call newScene() first.
    auto* p = engine.scene().create(name, parent).add<SoundPlayer>();
    p->clip = std::move(clip);
    p->loop = loop;
    return *p;
  }
  /// The level of the tone clip played plainly, what the other levels are measured against.
  double fullLevel() {
    // Levels are compared as ratios to this one, which cancels whatever fixed gain the mixer
    // applies.
    SoundPlayer& ref = makePlayer("Reference", "tone");
    ref.play();
    frames(1);
    const double full = level(0.2);
    // The reference loops by default; left running, it would add to each later measurement.
    ref.stop();
    return full;
  }

  // Declaration order matters: the engine takes the folder's path and the library is installed
  // into the engine, so each must be built after the one it uses. They are destroyed in reverse.
  sltest::TempAssets assets;
  Engine engine{EngineConfig{assets.root()}};
  std::shared_ptr<AudioLibrary> lib = installAudio(engine, monoLoopback());
};

TEST_F(PlayerTest, ShortAndSynthNamesGiveTheSameClip) {
  struct Case {
    const char* shortName;
    const char* synthName;
  };
  // Where both names are equal, the second lookup still checks that repeated finds return the same
  // clip instead of making another.
  const Case cases[] = {
      {"engine", "engine_loop"}, {"music", "menu_music"}, {"bones", "bones_crack"}, {"groan", "crowd_groan"},
      {"coin", "coin"},          {"boost", "boost"},      {"impact", "impact"},     {"click", "click"},
  };
  // Collects the clips found so far, so that two different sounds ending up as one clip is
  // noticed.
  std::vector<const SoundClip*> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortName);
    const SoundClip* clip = lib->find(c.shortName);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(lib->find(c.synthName), clip) << "synthesised twice";
    EXPECT_TRUE(clip->isLoaded());
    EXPECT_GT(clip->lengthSeconds(), 0.01);
    EXPECT_EQ(clip->sampleRate(), device().sampleRate());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), clip), 0) << "two names share a clip";
    seen.push_back(clip);
  }
  EXPECT_EQ(lib->find("kazoo"), nullptr);
  EXPECT_FALSE(lib->knows("kazoo"));
  EXPECT_TRUE(lib->knows("tone"));
  // find() reports an unknown name with null, while ref() throws, so a caller of ref() does not
  // get an unusable reference back.
  EXPECT_THROW(lib->ref("kazoo"), std::invalid_argument);
  EXPECT_EQ(lib->ref("bones").get(), lib->find("bones_crack"));
}

TEST_F(PlayerTest, SceneBuiltInCodePlaysANamedClip) {
  engine.newScene("Code");
  SoundPlayer& p = makePlayer("Pickup", "coin", false);
  EXPECT_EQ(p.clip.get(), nullptr) << "a name alone resolves when first played";
  p.play();
  EXPECT_EQ(p.clip.get(), lib->find("coin"));
  EXPECT_TRUE(p.isPlaying());
  frames(1);
  EXPECT_GT(level(0.1), 0.05);
  // Runs for the clip's whole length. The division is cut down to whole frames, so two more are
  // added: a 0.51 s clip gives int(30.6) + 2 = 32 frames.
  frames(int(lib->find("coin")->lengthSeconds() / kFrame) + 2);
  EXPECT_FALSE(p.isPlaying()) << "a one-off clip ends by itself";
}

TEST_F(PlayerTest, SceneFileSetsFieldsAndPlaysOnAwake) {
  // Covers the forms a clip field can take in a file: a short name, null for no clip, and a list
  // mixing short and synth names.
  assets.write("scenes/Ride.json", R"({"objects": [
    {"name": "Cam", "components": [{"type": "AudioListener"}]},
    {"name": "Bike", "components": [{"type": "SoundPlayer", "clip": "engine", "volume": 0.5, "pitch": 1.2,
      "loop": true, "playOnAwake": true, "spatial": true, "minDistance": 2, "maxDistance": 30}]},
    {"name": "Quiet", "components": [{"type": "SoundPlayer", "clip": null}]},
    {"name": "Shelf", "components": [{"type": "ClipHolder", "clips": ["coin", "bones_crack", "groan"]}]}
  ]})");
  ASSERT_TRUE(engine.loadSceneNow("Ride")) << engine.lastError();
  Scene& s = engine.scene();
  auto* bike = s.find("Bike")->get<SoundPlayer>();
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->clip.name, "engine");
  EXPECT_EQ(bike->clip.get(), lib->find("engine_loop")) << "resolved at load";
  EXPECT_FLOAT_EQ(bike->getVolume(), 0.5f);
  EXPECT_FLOAT_EQ(bike->getPitch(), 1.2f);
  EXPECT_TRUE(bike->loop);
  EXPECT_TRUE(bike->spatial);
  EXPECT_FLOAT_EQ(bike->minDistance, 2.0f);
  EXPECT_FLOAT_EQ(bike->maxDistance, 30.0f);
  // No frame has run since loading, so playOnAwake must have started the sound during the load
  // itself.
  EXPECT_TRUE(bike->isPlaying());
  frames(30);
  EXPECT_TRUE(bike->isPlaying()) << "looping";
  EXPECT_GT(level(0.1), 0.05);

  auto* quiet = s.find("Quiet")->get<SoundPlayer>();
  EXPECT_TRUE(quiet->clip.empty());
  quiet->play();
  EXPECT_FALSE(quiet->isPlaying());

  auto* shelf = s.find("Shelf")->get<ClipHolder>();
  ASSERT_EQ(shelf->clips.size(), 3u);
  EXPECT_EQ(shelf->clips[0].get(), lib->find("coin"));
  EXPECT_EQ(shelf->clips[1].get(), lib->find("bones"));
  EXPECT_EQ(shelf->clips[2].get(), lib->find("crowd_groan"));

  nlohmann::json written;
  // Writing gives back the name as the file spelled it, "engine" and not "engine_loop", and an
  // empty reference becomes null again, so a saved scene reads back the same.
  bike->type().field("clip")->write(*bike, written);
  EXPECT_EQ(written, "engine");
  quiet->type().field("clip")->write(*quiet, written);
  EXPECT_TRUE(written.is_null());
}

TEST(ClipFields, BadClipNamesRefuseTheFile) {
  struct Case {
    const char* name;
    const char* component;
    const char* expected;
  };
  // The expected text leads from the file through object, component and field to the bad value. In
  // a list the index counts from zero, so [1] is the second entry.
  const Case cases[] = {
      {"unknown clip", R"({"type": "SoundPlayer", "clip": "kazoo"})",
       R"(scenes/Bad.json: Horn: SoundPlayer: clip: unknown sound clip "kazoo")"},
      {"not a name", R"({"type": "SoundPlayer", "clip": 3})",
       "scenes/Bad.json: Horn: SoundPlayer: clip: expected a clip name, got 3"},
      {"unknown clip in a list", R"({"type": "ClipHolder", "clips": ["coin", "kazoo"]})",
       R"(scenes/Bad.json: Horn: ClipHolder: clips: [1]: unknown sound clip "kazoo")"},
  };
  // Names are checked while loading whether or not sound is installed, so a bad scene file fails
  // with the same message on a machine without audio.
  for (const bool withSound : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withSound ? " with sound" : " without sound"));
      sltest::TempAssets assets;
      Engine engine{EngineConfig{assets.root()}};
      std::shared_ptr<AudioLibrary> lib;
      if (withSound) lib = installAudio(engine, monoLoopback());
      // Gives the engine a running scene, to show below that the refused load did not replace it.
      engine.newScene("Before");
      assets.write("scenes/Bad.json",
                   std::string(R"({"objects": [{"name": "Horn", "components": [)") + c.component + "]}]}");
      EXPECT_FALSE(engine.loadSceneNow("Bad"));
      EXPECT_EQ(engine.lastError(), c.expected);
      EXPECT_EQ(engine.scene().name(), "Before") << "a refused file leaves the scene running";
    }
  }
}

TEST(ClipFields, LoadedWithoutSoundResolvesOnceSoundIsThere) {
  sltest::TempAssets assets;
  Engine engine{EngineConfig{assets.root()}};
  assets.write("scenes/Quiet.json", R"({"objects": [
    {"name": "Horn", "components": [{"type": "SoundPlayer", "clip": "coin", "volume": 0.8}]}]})");
  ASSERT_TRUE(engine.loadSceneNow("Quiet")) << engine.lastError();
  auto* p = engine.scene().find("Horn")->get<SoundPlayer>();
  EXPECT_EQ(p->clip.name, "coin");
  // The name passed the check at load, but without a library there is no clip to point to yet.
  EXPECT_EQ(p->clip.get(), nullptr);

  // Without sound every call is harmless and the fields still follow the setters.
  p->play();
  p->playOneShot("boost");
  EXPECT_FALSE(p->isPlaying());
  // Volume is clamped to 1, and the limit holds even with no sound behind the player.
  p->setVolume(3.0f);
  EXPECT_FLOAT_EQ(p->getVolume(), 1.0f);
  p->setPitch(0.7f);
  EXPECT_FLOAT_EQ(p->getPitch(), 0.7f);
  p->setClip("impact");
  EXPECT_EQ(p->clip.name, "impact");
  engine.frame(kFrame);

  // Sound arrives while the scene is already running. The existing player must pick it up at its
  // next play(), using the clip set last.
  std::shared_ptr<AudioLibrary> lib = installAudio(engine, monoLoopback());
  p->play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->clip.get(), lib->find("impact"));
}

TEST_F(PlayerTest, UnknownClipInCodeWarnsOnceAndPlaysNothing) {
  SoundPlayer& p = makePlayer("Horn", "kazoo");
  // The count is running, so it is compared with its value before the calls. play(), playOneShot()
  // and three frames all meet the bad name, yet together may add one warning.
  const int before = log::warningCount();
  p.play();
  p.playOneShot("kazoo");
  frames(3);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(log::warningCount(), before + 1);
}

TEST_F(PlayerTest, DisabledPlayerFallsSilent) {
  struct Case {
    const char* name;
    std::function<void(Scene&, Object& rig, SoundPlayer&)> disable;
    std::function<void(Object& rig, SoundPlayer&)> enable;  // none: the player is gone
  };
  // Each row silences the player in a different way: by its own switch, its object's, its
  // parent's, or by destroying the object. The last has no enable step, as nothing is left to
  // switch on.
  const Case cases[] = {
      {"component disabled", [](Scene&, Object&, SoundPlayer& p) { p.setEnabled(false); },
       [](Object&, SoundPlayer& p) { p.setEnabled(true); }},
      {"object hidden", [](Scene&, Object&, SoundPlayer& p) { p.object().setActive(false); },
       [](Object&, SoundPlayer& p) { p.object().setActive(true); }},
      {"parent hidden", [](Scene&, Object& rig, SoundPlayer&) { rig.setActive(false); },
       [](Object& rig, SoundPlayer&) { rig.setActive(true); }},
      {"object destroyed", [](Scene& s, Object&, SoundPlayer& p) { s.destroy(p.object()); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row also removes the previous row's player and its sound.
    Scene& s = engine.newScene(c.name);
    Object& rig = s.create("Rig");
    SoundPlayer& p = makePlayer("Horn", "tone", true, &rig);
    p.play();
    // Plays a loop and a one-shot together, since disabling has to silence both. The one-shot
    // cannot simply have run out by the silence check: at most 0.25 s of its 0.45 s has passed
    // when that window ends.
    p.playOneShot("twoPart");
    frames(2);
    ASSERT_GT(level(0.1), 0.1);

    c.disable(s, rig, p);
    frames(1);  // a destroyed object goes at the end of the frame
    EXPECT_LT(level(0.1), kSilent);
    if (!c.enable) {
      // A few more frames show that the sound does not come back once the object is gone.
      frames(3);
      EXPECT_LT(level(0.1), kSilent);
      // The player was destroyed with its object, so p must not be touched from here on.
      continue;
    }
    EXPECT_FALSE(p.isPlaying());
    // These calls must be dropped, not queued: after enabling, the player is expected to be still
    // silent until play() is called again.
    p.play();
    p.playOneShot("twoPart");
    frames(1);
    EXPECT_FALSE(p.isPlaying()) << "a disabled player ignores play calls";
    EXPECT_LT(level(0.1), kSilent);

    c.enable(rig, p);
    frames(1);
    EXPECT_FALSE(p.isPlaying()) << "enabling plays only with playOnAwake";
    p.play();
    frames(1);
    EXPECT_GT(level(0.1), 0.1) << "plays again once enabled";
  }
}

TEST_F(PlayerTest, PlayOnAwakePlaysOnEveryEnabling) {
  SoundPlayer& p = makePlayer("Horn", "tone");
  // Set after the component was added, so nothing has played yet; the first round's hiding and
  // showing is what starts it.
  p.playOnAwake = true;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p.object().setActive(false);
    frames(1);
    EXPECT_FALSE(p.isPlaying());
    p.object().setActive(true);
    // Checked before any frame runs, so the sound has to start inside setActive() itself.
    EXPECT_TRUE(p.isPlaying());
    frames(1);
    EXPECT_GT(level(0.1), 0.1);
  }
}

// Start the two-part clip, wait until it has moved on to 700 Hz, start it again, then see which
// tones sound: a restart gives 400 Hz alone, an overlap gives both.
struct Heard {
  // Amplitudes of the 400 Hz and the 700 Hz tone in the same window.
  double low, high;
};

TEST_F(PlayerTest, OneShotsOverlapAndPlayRestarts) {
  auto startTwice = [&](const std::function<void()>& start) {
    start();
    frames(12);  // 0.2 s: into the 700 Hz part
    start();
    listen(0.02);  // let the mixer's gain ramp settle
    // The second start is 0.02 to 0.12 s in here, before the switch at 0.15 s, so it gives 400 Hz.
    // The first, if still running, is 0.22 to 0.32 s in, past the switch and short of its end at
    // 0.45 s, so it gives 700 Hz. Moving either time can make the two runs sound alike.
    const std::vector<float> window = listen(0.1);
    return Heard{test::toneAmplitude(window, 400.0, kRate), test::toneAmplitude(window, 700.0, kRate)};
  };
  // Has no clip of its own, as playOneShot() brings one with each call.
  SoundPlayer& shots = makePlayer("Shots", ClipRef());
  const Heard overlapped = startTwice([&] { shots.playOneShot("twoPart"); });
  EXPECT_GT(overlapped.low, 0.1);
  EXPECT_GT(overlapped.high, 0.1);
  // stop() must end one-shots as well, or their 700 Hz would spill into the restart check below.
  shots.stop();

  SoundPlayer& clip = makePlayer("Clip", "twoPart", false);
  const Heard restarted = startTwice([&] { clip.play(); });
  EXPECT_GT(restarted.low, 0.1);                   // back at the start...
  EXPECT_LT(restarted.high, 0.02 * restarted.low);  // ...and the first run is gone
}

TEST_F(PlayerTest, PitchReachesTheSound) {
  struct Case {
    const char* name;
    std::function<void(SoundPlayer&)> before, during;  // before play(), and a frame after it
    float expected;
  };
  // Covers the setter before and during playback, and a plain write to the field, which has no
  // setter to pass it on and so depends on the next frame.
  const Case cases[] = {
      {"set before playing", [](SoundPlayer& p) { p.setPitch(1.5f); }, [](SoundPlayer&) {}, 1.5f},
      {"set while playing", [](SoundPlayer&) {}, [](SoundPlayer& p) { p.setPitch(0.5f); }, 0.5f},
      {"field written, applied after the frame's updates", [](SoundPlayer&) {},
       [](SoundPlayer& p) { p.pitch = 1.25f; }, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundPlayer& p = makePlayer(c.name, "tone");
    c.before(p);
    p.play();
    frames(1);
    c.during(p);
    // This frame carries a written field over to the playing sound; measuring without it would
    // still hear the old pitch.
    frames(1);
    listen(0.02);
    // Allows half a percent: for 1.5 that is 661.5 Hz give or take 3.3. The player has to loop,
    // because at that pitch the 1 s clip is over after 0.67 s.
    EXPECT_NEAR(test::zeroCrossingHz(listen(1.0), kRate), 441.0 * c.expected, 441.0 * c.expected * 0.005);
    p.stop();
  }
}

TEST_F(PlayerTest, VolumeReachesTheSound) {
  // Taken before the rows, while nothing else is playing.
  const double full = fullLevel();
  ASSERT_GT(full, 0.1);
  struct Case {
    const char* name;
    std::function<void(SoundPlayer&)> start;
    double expected;
  };
  // A one-shot's own scale multiplies the player's volume: 0.5 x 0.5 = 0.25. In the second row the
  // field is written after play(), so the frame below has to apply it.
  const Case cases[] = {
      {"setVolume", [](SoundPlayer& p) { p.setVolume(0.5f); p.play(); }, 0.5},
      {"field written while playing", [](SoundPlayer& p) { p.play(); p.volume = 0.25f; }, 0.25},
      {"one-shot scale times volume", [](SoundPlayer& p) { p.setVolume(0.5f); p.playOneShot("tone", 0.5f); }, 0.25},
      {"muted", [](SoundPlayer& p) { p.setVolume(0.0f); p.play(); }, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundPlayer& p = makePlayer(c.name, "tone");
    c.start(p);
    frames(1);
    listen(0.02);
    EXPECT_NEAR(level(0.2) / full, c.expected, 0.02);
    p.stop();
  }
}

TEST_F(PlayerTest, SpatialVolumeFollowsTheListenersObject) {
  // Measured before any listener or spatial player exists, so it is the plain level without
  // distance.
  const double full = fullLevel();
  Object& cam = engine.scene().create("Cam");
  auto* ear = cam.add<AudioListener>();
  Object& cam2 = engine.scene().create("Cam2");
  cam2.setPosition({0, 0, -25});
  cam2.add<AudioListener>();
  Object& rig = engine.scene().create("Rig");
  SoundPlayer& p = makePlayer("Horn", "tone", true, &rig);
  // A local offset under the rig, so that moving the parent moves the sound without touching the
  // player's own object.
  p.object().setLocalPosition({0, 0, -10});
  p.spatial = true;
  // With these limits the volume falls in a straight line, 1 - distance / 20, reaching zero at 20
  // m.
  p.minDistance = 0;
  p.maxDistance = 20;
  p.play();

  struct Step {
    const char* name;
    std::function<void()> change;
    double expected;  // of the plain level
  };
  // The steps build on one another. The player starts at z = -10, 10 m from the first listener:
  // 0.5. The listener at -5 makes it 5 m: 0.75. The rig at 15 puts the player at 5, 10 m away:
  // 0.5. From the second listener at -25 it is 30 m, out of range. With the first listener back it
  // is 10 m again, and turning spatial off ignores that distance.
  const Step steps[] = {
      {"10 m of 20 from the first listener", [] {}, 0.5},
      {"the listener's object moves closer", [&] { cam.setPosition({0, 0, -5}); }, 0.75},
      {"the player's parent moves", [&] { rig.setPosition({0, 0, 15}); }, 0.5},
      {"first listener disabled: 30 m from the second", [&] { ear->setEnabled(false); }, 0.0},
      {"second hidden, first back", [&] { cam2.setActive(false); ear->setEnabled(true); }, 0.5},
      {"not spatial: distance ignored", [&] { p.spatial = false; }, 1.0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    frames(1);
    listen(0.02);
    const double heard = level(0.2);
    // Out of range has to mean real silence, so this uses the absolute limit instead of the 0.03
    // tolerance, which would let a faint sound pass.
    if (s.expected == 0.0) {
      EXPECT_LT(heard, kSilent);
    } else {
      EXPECT_NEAR(heard / full, s.expected, 0.03);
    }
  }
}

TEST_F(PlayerTest, SoundsEndOnRealTimeWhenNobodyListens) {
  // At scale 0.01 the 15 frames below are only 0.0025 s of game time, so a sound timed by the
  // scaled clock would still be playing at the end.
  for (const float scale : {1.0f, 0.01f}) {
    SCOPED_TRACE(scale);
    engine.time().setTimeScale(scale);
    frames(1);
    SoundPlayer& p = makePlayer("Blip", ClipRef());
    p.playOneShot("blip");  // 0.2 s
    // 6 frames are 0.1 s, half of the clip; 9 more make 0.25 s, past its end. The test renders
    // nothing itself, so the frames alone must move playback on.
    frames(6);
    EXPECT_TRUE(p.isPlaying());
    frames(9);
    EXPECT_FALSE(p.isPlaying()) << "paused or not, a sound runs out in real time";
  }
}

TEST_F(PlayerTest, PlayersKeptAcrossLoadsStillFollowTheirObject) {
  assets.write("scenes/A.json", R"({"objects": [
    {"name": "Cam", "components": [{"type": "AudioListener"}]},
    {"name": "Music", "keepAcrossLoads": true, "position": [0, 0, -5], "components": [{"type": "SoundPlayer",
      "clip": "tone", "loop": true, "playOnAwake": true, "spatial": true, "minDistance": 0, "maxDistance": 20}]}
  ]})");
  assets.write("scenes/B.json", R"({"objects": [{"name": "Empty"}]})");
  // Loading starts the music through playOnAwake, and scene B below must take the object over with
  // its sound still running.
  ASSERT_TRUE(engine.loadSceneNow("A")) << engine.lastError();
  frames(1);
  ASSERT_TRUE(engine.loadSceneNow("B")) << engine.lastError();
  frames(1);
  Object* music = engine.scene().find("Music");
  ASSERT_NE(music, nullptr);
  auto* p = music->get<SoundPlayer>();
  EXPECT_TRUE(p->isPlaying());
  // Scene B has no AudioListener, so distance counts from the origin, which is also where Cam
  // stood. At 5 m of 20 the tone is expected at about three quarters of its level.
  EXPECT_GT(level(0.1), 0.1);

  // 40 m is beyond maxDistance, so silence shows that the move reached the sound.
  music->setPosition({0, 0, -40});
  frames(1);
  listen(0.02);
  EXPECT_LT(level(0.1), kSilent) << "the new scene moves the kept player's sound";
  // Ends the loop first, as isPlaying() would otherwise stay true whatever the one-shot does.
  p->stop();
  p->playOneShot("blip");
  frames(6);
  EXPECT_TRUE(p->isPlaying());
  frames(9);
  EXPECT_FALSE(p->isPlaying()) << "the mixer keeps advancing in the new scene";
}

TEST_F(PlayerTest, ClipReplacedInTheLibraryPlaysTheNewSound) {
  SoundPlayer& p = makePlayer("Horn", "tone");
  p.play();
  frames(1);
  const SoundClip* before = p.clip.get();
  // Adding under a name already in use swaps the samples inside the existing clip object, so
  // pointers held by players stay usable while voices playing the old samples are stopped.
  lib->add("tone", test::tone(700.0, 1.0, kRate), kRate);
  EXPECT_EQ(lib->find("tone"), before) << "references stay valid";
  EXPECT_FALSE(p.isPlaying()) << "the old sound is gone";
  p.play();
  frames(1);
  // No setClip() in between: the player still holds the reference it resolved for the 441 Hz tone
  // and now has to give 700 Hz.
  EXPECT_NEAR(test::zeroCrossingHz(listen(0.5), kRate), 700.0, 3.0);
}

TEST_F(PlayerTest, PlayersComingAndGoingReuseSources) {
  // One visit uses a clip sound and a one-shot at the same time, then destroys the player while
  // both still run. The 15 frames are 0.25 s, longer than the 0.2 s blip.
  auto round = [&] {
    SoundPlayer& p = makePlayer("Passing", "blip", false);
    p.play();
    p.playOneShot("blip");
    frames(1);
    engine.scene().destroy(p.object());
    frames(15);
  };
  round();
  // The first visit may create the sources it needs. The counter adds up creations, so if later
  // players failed to reuse them it would grow over the next ten visits.
  const int afterWarmUp = device().sourcesCreated();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(device().sourcesCreated(), afterWarmUp);
}

}  // namespace
}  // namespace sl
