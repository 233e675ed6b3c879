#pragma once
// Keyframed motion of an object: local position, rotation and scale, and the alpha of its
// UI element (a scale key also scales a UI element, by its x). It plays from the start
// each time it is enabled, once or looping, in scaled game time (a falling bridge, a
// swinging barrier, a panel sliding in, a star popping in).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Fields.hpp"

namespace sl {

/// One key: a time in seconds and the channels it sets.
struct AnimationKey {
  float time = 0;
  std::optional<glm::vec3> position;  // local, metres
  std::optional<glm::vec3> rotation;  // local euler degrees
  std::optional<glm::vec3> scale;
  std::optional<float> alpha;         // the UiElement's alpha on this object
};

class Animation : public Behaviour {
 public:
  std::vector<AnimationKey> keys;  // in time order
  bool loop = false;
  std::string ease = "smooth";     // between keys: "linear" or "smooth"

  void play();  // from the start
  void stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  float position() const { return t_; }
  float length() const { return keys.empty() ? 0 : keys.back().time; }

  void onEnable() override { play(); }
  void update() override;
  static void describe(TypeBuilder<Animation>& t);

 private:
  void apply(float t);
  float t_ = 0;
  bool playing_ = false;
};

template <> struct FieldCodec<AnimationKey> {
  static std::string name() { return "key"; }
  static void read(AnimationKey& k, const nlohmann::json& j, LoadContext&);
  static void write(const AnimationKey& k, nlohmann::json& j);
};

}  // namespace sl
