/*
 * Copies samples into an OpenAL buffer and ties the buffer's life to the clip object. Both sample
 * constructors end in upload, the one place a buffer is made, and destruction and move assignment
 * go through release. The device state is held weakly and locked for each use, so a clip may
 * outlive its device. A clip whose upload failed still knows its length, unless its sample rate
 * was rejected.
 */
#include "platform/audio/SoundClip.hpp"

#include "platform/audio/DeviceState.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sl {

SoundClip::SoundClip(AudioDevice& device, std::span<const float> samples, int sampleRate)
    : frames_(static_cast<int>(samples.size())), sampleRate_(sampleRate) {
  if (device.state_->floatBuffers) {
    upload(device, AL_FORMAT_MONO_FLOAT32, samples.data(), samples.size_bytes());
    return;
  }
  std::vector<std::int16_t> pcm(samples.size());
  // Clamping comes first because 1.5 would scale to 49151, beyond 16 bits; with it the result
  // stays within -32767..32767, and 0.5 gives 16384.
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  });
  upload(device, AL_FORMAT_MONO16, pcm.data(), pcm.size() * sizeof(std::int16_t));
}

SoundClip::SoundClip(AudioDevice& device, std::span<const std::int16_t> samples, int sampleRate)
    : frames_(static_cast<int>(samples.size())), sampleRate_(sampleRate) {
  upload(device, AL_FORMAT_MONO16, samples.data(), samples.size_bytes());
}

void SoundClip::upload(AudioDevice& device, int format, const void* data, std::size_t bytes) {
  if (sampleRate_ <= 0) {
    log::warn("audio: a clip needs a positive sample rate, got ", sampleRate_);
    frames_ = 0;
    sampleRate_ = 0;
    return;
  }
  device_ = device.state_;
  auto state = audio_detail::lockLive(device_);
  if (!state || frames_ == 0) return;
  // Clears any earlier error, so the checks below report only these calls.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (audio_detail::alFailed("creating a clip buffer")) return;
  alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), sampleRate_);
  if (audio_detail::alFailed("uploading a clip")) {
    alDeleteBuffers(1, &buffer);
    return;
  }
  buffer_ = buffer;
  state->buffers.push_back(buffer);
}

void SoundClip::release() {
  if (buffer_) {
    if (auto state = audio_detail::lockLive(device_)) state->deleteBuffer(buffer_);
  }
  buffer_ = 0;
  device_.reset();
}

SoundClip::~SoundClip() { release(); }

SoundClip::SoundClip(SoundClip&& other) noexcept
    : device_(std::move(other.device_)),
      buffer_(std::exchange(other.buffer_, 0)),
      frames_(std::exchange(other.frames_, 0)),
      sampleRate_(std::exchange(other.sampleRate_, 0)) {}

// Frees the old buffer before taking the new one; the self check keeps a clip from freeing the
// buffer it is about to keep.
SoundClip& SoundClip::operator=(SoundClip&& other) noexcept {
  if (this != &other) {
    release();
    device_ = std::move(other.device_);
    buffer_ = std::exchange(other.buffer_, 0);
    frames_ = std::exchange(other.frames_, 0);
    sampleRate_ = std::exchange(other.sampleRate_, 0);
  }
  return *this;
}

}  // namespace sl
