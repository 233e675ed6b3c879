#pragma once
// Internal to src/platform/audio: the OpenAL side of AudioDevice, shared by the clip and voice
// code. Clips and voices hold it weakly, so once the device is gone they quietly do nothing.
#include "platform/audio/AudioDevice.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sl::audio_detail {

/// A pooled source playing a one-shot for the voice `owner` (0 once the voice is gone).
struct Shot {
  ALuint source = 0;
  std::uint32_t owner = 0;
  float volume = 1.0f;
  std::uint64_t serial = 0;  // start order, to steal the oldest when the pool is full
};

struct DeviceState {
  // Enough for a crash (three sounds), a burst of coins and boosts; beyond it the oldest is cut.
  static constexpr std::size_t kMaxShots = 32;

  AudioDevice::Mode mode = AudioDevice::Mode::Null;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  int sampleRate = 44100;
  int channels = 2;
  bool floatBuffers = false;
  float masterVolume = 1.0f;

  std::vector<ALuint> sources;       // every source made, for detaching buffers and shutdown
  std::vector<ALuint> idleVoiceSources;
  std::vector<Shot> shots;
  std::vector<ALuint> buffers;       // live clip buffers, deleted at shutdown
  std::uint32_t nextOwner = 1;
  std::uint64_t nextSerial = 1;
  int sourcesCreated = 0;
  double pendingFrames = 0.0;
  std::vector<float> scratch;

  ~DeviceState();

  /// Makes this context current; false when there is nothing to talk to (Null mode).
  bool bind();
  /// A source for a voice's own clip: reused from the idle list or newly made; 0 if AL refuses.
  ALuint acquireVoiceSource();
  /// Returns a voice's source to the idle list, stopped and empty.
  void releaseVoiceSource(ALuint source);
  /// A pooled source for a one-shot of `owner`: a finished one, a new one, or the oldest stolen.
  Shot* acquireShot(std::uint32_t owner);
  /// Stops and empties every source playing `buffer`, then deletes it.
  void deleteBuffer(ALuint buffer);
  /// Deletes every AL object and closes the device; afterwards the state is Null.
  void shutdown();

 private:
  ALuint newSource();
};

/// The device state if it is still alive and has a context to talk to, made current; else null.
std::shared_ptr<DeviceState> lockLive(const std::weak_ptr<DeviceState>& weak);

/// Logs the first few AL errors, tagged with what was being done; returns true if one happened.
bool alFailed(const char* what);

}  // namespace sl::audio_detail
