#pragma once
// The game's sound service: the one AudioDevice and every clip by name, synthesised the first time
// something asks for it. Scene files and behaviours name clips by their short names ("engine",
// "coin", "boost", "impact", "bones", "groan", "click", "music") or by the synthesiser's own
// ("engine_loop", "bones_crack", ...); both give the same clip.
//
// The app installs it once, before the first scene loads:
//
//   sl::installAudio(engine, opt.headless);   // sound card, or the silent mixer when headless
//
// after which SoundPlayer and AudioListener components work in every scene. Without it they are
// silent no-ops, which is what most tests want.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/ClipRef.hpp"
#include "platform/audio/SoundClip.hpp"

namespace sl {

class Engine;

class AudioLibrary {
 public:
  /// Opens the device as asked (falling back as AudioDevice does; never throws for a missing card).
  explicit AudioLibrary(AudioDevice::Options options);
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  AudioDevice& device() { return device_; }

  /// The synthesiser's name for a short one ("engine" -> "engine_loop"); any other name unchanged.
  static std::string_view canonicalName(std::string_view name);
  /// True for the synthesised clips, by short or synthesiser name.
  static bool isBuiltIn(std::string_view name);
  /// True if find(name) would give a clip: built in, or added.
  bool knows(std::string_view name) const;

  /// The named clip, synthesised at the device's rate on first use; nullptr for an unknown name.
  /// The clip lives as long as the library, at the same address.
  const SoundClip* find(std::string_view name);
  /// A resolved reference to the named clip; throws std::invalid_argument for an unknown name.
  ClipRef ref(std::string_view name);
  /// Adds a clip of mono samples in [-1, 1] at `sampleRate` Hz under `name` (tests, custom sounds).
  /// An existing clip of that name is replaced in place: references stay valid, voices playing it stop.
  const SoundClip& add(std::string_view name, std::span<const float> samples, int sampleRate);
  /// Synthesises every built-in clip now (a loading screen) instead of on first use.
  void preloadAll();
  /// Clips made or added so far.
  std::size_t clipCount() const { return clips_.size(); }

 private:
  AudioDevice device_;  // first, so the clips go before it
  std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips_;
};

/// Opens the sound output (headless: the silent loopback mixer, which still lets sounds end on
/// time), installs the library as the engine's AudioLibrary and AudioDevice services and keeps
/// every scene's AudioSystem running, including scenes loaded later. The engine keeps the library
/// alive until it is destroyed itself; the returned pointer may be kept or dropped. Call once.
std::shared_ptr<AudioLibrary> installAudio(Engine& engine, bool headless);
/// The same with the device options spelled out (tests pick a mono loopback mixer).
std::shared_ptr<AudioLibrary> installAudio(Engine& engine, AudioDevice::Options options);

}  // namespace sl
