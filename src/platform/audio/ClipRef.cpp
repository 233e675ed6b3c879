/*
 * Turns clip names into clip pointers, at load through the engine's library or later through
 * resolve, where a bad name gives null instead of an error.
 */
#include "platform/audio/ClipRef.hpp"

#include "platform/audio/AudioLibrary.hpp"
#include "platform/core/Engine.hpp"

namespace sl {

const SoundClip* ClipRef::resolve(AudioLibrary& library) const {
  if (const SoundClip* c = get()) return c;
  if (name.empty()) return nullptr;
  clip_ = library.find(name);
  // Stored with the pointer so get() notices a rename: resolved as "coin", then renamed "boost",
  // the two differ and the next call searches again. A failed search leaves clip_ null and is
  // repeated too.
  for_ = name;
  return clip_;
}

void FieldCodec<ClipRef>::read(ClipRef& d, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) {
    d = ClipRef();
    return;
  }
  if (!j.is_string()) detail::wrongType("a clip name", j);
  std::string name = j.get<std::string>();
  if (name.empty()) {
    d = ClipRef();
    return;
  }
  Engine* engine = ctx.engine();
  AudioLibrary* library = engine ? engine->service<AudioLibrary>() : nullptr;
  if (library) {
    const SoundClip* clip = library->find(name);
    if (!clip) throw SceneError("unknown sound clip \"" + name + "\"");
    d = ClipRef(*clip, std::move(name));
    return;
  }
  // Without sound only the built-in names can be checked; a typo still refuses the file.
  if (!AudioLibrary::isBuiltIn(name)) throw SceneError("unknown sound clip \"" + name + "\"");
  d = ClipRef(std::move(name));
}

}  // namespace sl
