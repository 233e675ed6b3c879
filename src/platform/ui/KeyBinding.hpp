#pragma once
// A keyboard or controller key that acts like an on-screen control: pressing the key
// makes the "onPress" call, letting go the "onRelease" call. The jump button's space bar
// and the pause button's escape key are bindings like this.
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiCall.hpp"

namespace sl {

/// A key by its name in a scene file ("space"); an unknown name refuses the file.
template <> struct FieldCodec<Key> {
  static std::string name() { return "key"; }
  static void read(Key& d, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) detail::wrongType("a key name", j);
    d = keyFromName(j.get<std::string>());
    if (d == Key::None) throw SceneError("unknown key \"" + j.get<std::string>() + "\"");
  }
  static void write(const Key& k, nlohmann::json& j) { j = keyName(k); }
};

class KeyBinding : public Behaviour {
 public:
  Key key = Key::None;  // scene: a key name, "space", "escape", "p"
  UiCall onPress;
  UiCall onRelease;

  void update() override;
  static void describe(TypeBuilder<KeyBinding>& t);
};

}  // namespace sl
