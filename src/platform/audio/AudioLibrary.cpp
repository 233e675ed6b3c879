#include "platform/audio/AudioLibrary.hpp"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderCache.hpp"

namespace sl {

namespace {

struct Alias {
  std::string_view shortName, synthName;
};
// The names the game's scenes use, for the synthesiser's longer ones.
constexpr std::array<Alias, 4> kAliases{{
    {"engine", "engine_loop"},
    {"music", "menu_music"},
    {"bones", "bones_crack"},
    {"groan", "crowd_groan"},
}};

}  // namespace

AudioLibrary::AudioLibrary(AudioDevice::Options options) : device_(std::move(options)) {}

std::string_view AudioLibrary::canonicalName(std::string_view name) {
  for (const Alias& a : kAliases)
    if (a.shortName == name) return a.synthName;
  return name;
}

bool AudioLibrary::isBuiltIn(std::string_view name) { return synth::findClip(canonicalName(name)) != nullptr; }

bool AudioLibrary::knows(std::string_view name) const {
  return clips_.find(canonicalName(name)) != clips_.end() || isBuiltIn(name);
}

namespace {
// A synthesised clip, from the disk cache when a windowed launch made it before (the menu
// music takes a good part of a launch to make); the recipes are code, so the build is in the key.
std::vector<float> synthesised(std::string_view name, int rate) {
  const std::uint64_t key = gfx::cache::Hasher().text("clip 1").value(gfx::cache::programIdentity()).text(name).value(rate).done();
  if (auto hit = gfx::cache::load("clip", key); hit && hit->size() % sizeof(float) == 0 && !hit->empty()) {
    std::vector<float> samples(hit->size() / sizeof(float));
    std::memcpy(samples.data(), hit->data(), hit->size());
    return samples;
  }
  std::vector<float> samples = synth::synthesise(name, rate);
  if (!gfx::cache::folder().empty()) {
    std::vector<std::uint8_t> payload(samples.size() * sizeof(float));
    std::memcpy(payload.data(), samples.data(), payload.size());
    gfx::cache::store("clip", key, payload);
  }
  return samples;
}
}  // namespace

const SoundClip* AudioLibrary::find(std::string_view name) {
  const std::string_view key = canonicalName(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
  if (!synth::findClip(key)) return nullptr;
  const std::vector<float> samples = synthesised(key, device_.sampleRate());
  auto clip = std::make_unique<SoundClip>(device_, samples, device_.sampleRate());
  const SoundClip* raw = clip.get();
  clips_.emplace(std::string(key), std::move(clip));
  return raw;
}

ClipRef AudioLibrary::ref(std::string_view name) {
  const SoundClip* clip = find(name);
  if (!clip) throw std::invalid_argument("unknown sound clip \"" + std::string(name) + "\"");
  return ClipRef(*clip, std::string(name));
}

const SoundClip& AudioLibrary::add(std::string_view name, std::span<const float> samples, int sampleRate) {
  const std::string_view key = canonicalName(name);
  SoundClip fresh(device_, samples, sampleRate);
  if (auto it = clips_.find(key); it != clips_.end()) {
    // Moved into the same object, so pointers held by references and players stay good.
    *it->second = std::move(fresh);
    return *it->second;
  }
  auto clip = std::make_unique<SoundClip>(std::move(fresh));
  const SoundClip& ref = *clip;
  clips_.emplace(std::string(key), std::move(clip));
  return ref;
}

void AudioLibrary::preloadAll() {
  for (const synth::ClipInfo& info : synth::clips()) find(info.name);
}

std::shared_ptr<AudioLibrary> installAudio(Engine& engine, bool headless) {
  AudioDevice::Options options;
  options.mode = headless ? AudioDevice::Mode::Loopback : AudioDevice::Mode::Output;
  return installAudio(engine, std::move(options));
}

std::shared_ptr<AudioLibrary> installAudio(Engine& engine, AudioDevice::Options options) {
  auto library = std::make_shared<AudioLibrary>(std::move(options));
  engine.setService<AudioLibrary>(library.get());
  engine.setService<AudioDevice>(&library->device());
  // The hook holds the library: the engine destroys its hooks after its scene, so the clips and
  // the device outlive every player. Making the system in each new scene keeps the mixer advancing
  // even in scenes without players, and takes in players on objects kept across the load.
  engine.sceneLoadedHooks.push_back([library](Engine& e) { e.scene().system<AudioSystem>().adoptEnabled(); });
  engine.scene().system<AudioSystem>().adoptEnabled();
  return library;
}

}  // namespace sl
