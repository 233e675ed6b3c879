#pragma once
// A reference to a sound clip by name, as scene files write it: "clip": "coin". The loader resolves
// it through the engine's AudioLibrary; without one (tests without sound) only the name is kept and
// the clip is looked up when a player first needs it. Unknown names refuse the file either way.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.hpp"

namespace sl {

class SoundClip;
class AudioLibrary;

class ClipRef {
 public:
  /// No clip: players given it play nothing.
  ClipRef() = default;
  /// A clip by name, looked up in the library when first played ("coin", "engine", "menu_music", ...).
  /// Implicit, so behaviours can write player.playOneShot("coin").
  ClipRef(std::string clipName) : name(std::move(clipName)) {}
  ClipRef(const char* clipName) : name(clipName ? clipName : "") {}
  /// An already resolved clip; `clipName` is what scene files would call it (may be empty).
  ClipRef(const SoundClip& clip, std::string clipName) : name(std::move(clipName)), clip_(&clip), for_(name) {}

  /// The clip's name as written in the scene file (empty for none).
  std::string name;

  /// The clip, or nullptr if none, or not resolved yet (no library at load), or `name` changed since.
  const SoundClip* get() const { return clip_ && for_ == name ? clip_ : nullptr; }
  /// The clip, looked up in `library` if not resolved yet; nullptr for no clip or an unknown name.
  const SoundClip* resolve(AudioLibrary& library) const;
  /// True when it names no clip at all.
  bool empty() const { return name.empty() && !clip_; }

 private:
  // Cached by resolve(); for_ is the name it was resolved for, so a rename looks up again.
  mutable const SoundClip* clip_ = nullptr;
  mutable std::string for_;
};

/// A clip field: the clip's name, or null (or "") for none. Resolved at load through the engine's
/// AudioLibrary service when there is one; an unknown name throws SceneError.
template <> struct FieldCodec<ClipRef> {
  static std::string name() { return "clip"; }
  static void read(ClipRef& d, const nlohmann::json& j, LoadContext& ctx);
  static void write(const ClipRef& c, nlohmann::json& j) {
    if (c.name.empty()) j = nullptr; else j = c.name;
  }
};

}  // namespace sl
