/*
 * Opens OpenAL either on a sound output or on a loopback mixer that the program pulls itself, and
 * manages the sources and buffers made on it. AudioDevice is the public face; the shared
 * DeviceState holds the device, the context and the source pools, and others reach it through weak
 * pointers and lockLive. AL calls act on the current context, so bind comes before them.
 * Long-lived voices borrow sources from an idle list, while one-off shots use a capped pool that
 * recycles its oldest entry.
 */
#include "platform/audio/AudioDevice.hpp"

#include "platform/audio/DeviceState.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace sl {
namespace audio_detail {

namespace {

// On failure this closes the device as well and nulls both handles, so callers just return false
// and another open can be tried on the same state.
bool makeContext(DeviceState& s, const ALCint* attributes) {
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    s.context = nullptr;
    alcCloseDevice(s.device);
    s.device = nullptr;
    return false;
  }
  return true;
}

bool openOutput(DeviceState& s, const std::string& name) {
  // A null name asks OpenAL for its default device.
  s.device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!s.device || !makeContext(s, nullptr)) return false;
  s.mode = AudioDevice::Mode::Output;
  s.channels = 2;
  ALCint rate = 0;
  // The device picks its own rate, which replaces the requested one; a query that yields 0 leaves
  // the request in place.
  alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
  if (rate > 0) s.sampleRate = rate;
  return true;
}

// OpenAL Soft's loopback device: the same mixer, but we pull its output instead of a sound card.
bool openLoopback(DeviceState& s, int channels, int sampleRate) {
  // Loopback is an extension, so its presence is checked and its functions are fetched by name at
  // run time; without all three it cannot be used.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return false;

  s.device = open(nullptr);
  if (!s.device) return false;
  const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
  if (!supported(s.device, sampleRate, layout, ALC_FLOAT_SOFT)) {
    alcCloseDevice(s.device);
    s.device = nullptr;
    return false;
  }
  // HRTF off: the rendered mix must be plain panning so what tests measure is what they set.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  if (!makeContext(s, attributes)) return false;
  s.mode = AudioDevice::Mode::Loopback;
  s.renderSamples = render;
  s.channels = channels == 1 ? 1 : 2;
  s.sampleRate = sampleRate;
  return true;
}

}  // namespace

// alGetError also clears the error, so each failure is reported once, to the first check after it.
// The log limit is shared by all callers, but the return value stays accurate after it is reached.
bool alFailed(const char* what) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return false;
  // A broken call tends to repeat every frame; a few lines are enough to find it.
  static int logged = 0;
  if (logged < 8) {
    ++logged;
    const ALchar* text = alGetString(error);
    log::warn("audio: ", what, " failed: ", text ? text : "unknown AL error");
  }
  return true;
}

// The returned pointer keeps the state alive while the caller makes its AL calls, with the context
// already current. Null means the device is gone or has no context.
std::shared_ptr<DeviceState> lockLive(const std::weak_ptr<DeviceState>& weak) {
  auto state = weak.lock();
  if (!state || !state->bind()) return nullptr;
  return state;
}

DeviceState::~DeviceState() { shutdown(); }

bool DeviceState::bind() {
  if (!context) return false;
  // More than one device may be open (tests do it); AL calls go to whichever context is current.
  if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  return true;
}

ALuint DeviceState::newSource() {
  // Drops any stale error, so the check below judges alGenSources alone.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alFailed("creating a source")) return 0;
  ++sourcesCreated;
  // sources lists every source made here, idle or in use, and is what shutdown deletes from.
  sources.push_back(source);
  return source;
}

ALuint DeviceState::acquireVoiceSource() {
  if (!bind()) return 0;
  if (!idleVoiceSources.empty()) {
    const ALuint source = idleVoiceSources.back();
    idleVoiceSources.pop_back();
    return source;
  }
  return newSource();
}

void DeviceState::releaseVoiceSource(ALuint source) {
  if (!source || !bind()) return;
  alSourceStop(source);
  // Detaching the buffer lets its clip be deleted while the source sits idle. The source itself is
  // kept for acquireVoiceSource to hand out again.
  alSourcei(source, AL_BUFFER, 0);
  idleVoiceSources.push_back(source);
}

// Takes the first shot that is neither playing nor paused, else adds one while there are fewer
// than kMaxShots, else takes the one with the lowest serial: with 7, 3 and 5 all playing in a full
// pool, 3 is cut off. If a new source cannot be made, it falls back to the same choice. Null is
// left for a missing context or an empty pool that cannot grow.
Shot* DeviceState::acquireShot(std::uint32_t owner) {
  if (!bind()) return nullptr;
  Shot* chosen = nullptr;
  for (Shot& shot : shots) {
    ALint state = AL_STOPPED;
    alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) {
      chosen = &shot;
      break;
    }
  }
  if (!chosen && shots.size() < kMaxShots) {
    if (const ALuint source = newSource()) chosen = &shots.emplace_back(Shot{source});
  }
  if (!chosen && !shots.empty()) {
    // Pool full: the newest sound matters more than the tail of the oldest.
    chosen = &*std::min_element(shots.begin(), shots.end(),
                                [](const Shot& a, const Shot& b) { return a.serial < b.serial; });
  }
  if (!chosen) return nullptr;
  alSourceStop(chosen->source);
  alSourcei(chosen->source, AL_BUFFER, 0);
  chosen->owner = owner;
  // Serials rise with each use, so a reused shot becomes the newest and the last in line to be cut
  // off.
  chosen->serial = nextSerial++;
  return chosen;
}

void DeviceState::deleteBuffer(ALuint buffer) {
  if (!buffer || !bind()) return;
  // AL refuses to delete a buffer a source still holds, so take it off every source first.
  for (const ALuint source : sources) {
    ALint attached = 0;
    alGetSourcei(source, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) == buffer) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
    }
  }
  alDeleteBuffers(1, &buffer);
  alFailed("deleting a clip buffer");
  // Forgotten here so that shutdown does not delete it a second time.
  buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

// The order matters: sources go before the buffers they may hold, the context is released before
// it is destroyed, and the device closes last. Handles and lists are reset afterwards, so a
// repeated call, such as the destructor's, finds nothing left to free.
void DeviceState::shutdown() {
  if (context) {
    bind();
    for (const ALuint source : sources) alSourceStop(source);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
  renderSamples = nullptr;
  sources.clear();
  idleVoiceSources.clear();
  shots.clear();
  buffers.clear();
  mode = AudioDevice::Mode::Null;
}

}  // namespace audio_detail

using audio_detail::DeviceState;

// Tries what was asked for and steps down: output, then loopback, then no sound. A failed output
// leaves channels and sampleRate untouched, so loopback starts from the requested values.
AudioDevice::AudioDevice(Options options) : state_(std::make_shared<DeviceState>()) {
  DeviceState& s = *state_;
  s.channels = options.channels == 1 ? 1 : 2;
  s.sampleRate = options.sampleRate > 0 ? options.sampleRate : 44100;

  const bool outputFailed = options.mode == Mode::Output && !audio_detail::openOutput(s, options.deviceName);
  if (options.mode == Mode::Output && !outputFailed) {
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    log::info("audio: playing on '", name ? name : "?", "' at ", s.sampleRate, " Hz");
  } else if (options.mode != Mode::Null && audio_detail::openLoopback(s, s.channels, s.sampleRate)) {
    if (outputFailed) {
      log::info("audio: no sound output (", options.deviceName.empty() ? "default device" : options.deviceName,
                " did not open); running silent on the loopback mixer");
    } else {
      log::info("audio: running silent on the loopback mixer, as asked");
    }
  } else if (options.mode != Mode::Null) {
    log::warn("audio: OpenAL opened neither a sound output nor its loopback mixer; sound is off");
  } else {
    log::info("audio: sound is off, as asked");
  }

  if (s.context) {
    // Sounds fade linearly from each voice's min to max distance and are silent beyond it.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    s.floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    audio_detail::alFailed("setting up the context");
  }
}

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::~AudioDevice() = default;

AudioDevice::Mode AudioDevice::mode() const { return state_->mode; }
int AudioDevice::sampleRate() const { return state_->sampleRate; }
int AudioDevice::channels() const { return state_->channels; }
int AudioDevice::sourcesCreated() const { return state_->sourcesCreated; }
float AudioDevice::masterVolume() const { return state_->masterVolume; }

// frames counts samples per channel, so out needs frames * channels floats: 960 for 480 stereo
// frames. Outside loopback mode the buffer is filled with silence and the result is false.
bool AudioDevice::render(float* out, int frames) {
  if (frames <= 0 || !out) return false;
  DeviceState& s = *state_;
  if (s.mode != Mode::Loopback || !s.bind()) {
    std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(s.channels), 0.0f);
    return false;
  }
  s.renderSamples(s.device, out, frames);
  return true;
}

// No sound card pulls the loopback mixer, so its sounds advance only as it is rendered; this
// renders as much as the elapsed time calls for and discards the samples. At 44100 Hz, 1/60 s is
// 735 frames in one chunk, and the 0.25 s cap is 11025 frames in eleven.
void AudioDevice::update(double realSeconds) {
  DeviceState& s = *state_;
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (s.mode != Mode::Loopback || !(realSeconds > 0.0)) return;
  // A stall (debugger, loading) should not cost seconds of mixing on the next frame.
  s.pendingFrames += std::min(realSeconds, 0.25) * s.sampleRate;
  constexpr int kChunk = 1024;
  s.scratch.resize(static_cast<std::size_t>(kChunk * s.channels));
  // The fraction of a frame left over stays in pendingFrames for the next update, so rounding does
  // not build up into drift.
  while (s.pendingFrames >= 1.0) {
    const int frames = static_cast<int>(std::min(s.pendingFrames, double(kChunk)));
    render(s.scratch.data(), frames);
    s.pendingFrames -= frames;
  }
}

void AudioDevice::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up,
                              const glm::vec3& velocity) {
  if (!state_->bind()) return;
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
  // OpenAL takes the orientation as six floats, the forward vector first and then up.
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
  audio_detail::alFailed("placing the listener");
}

void AudioDevice::setMasterVolume(float volume) {
  // Stored before the bind check, so masterVolume() reports the clamped value even when sound is
  // off.
  state_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!state_->bind()) return;
  alListenerf(AL_GAIN, state_->masterVolume);
}

}  // namespace sl
