#pragma once
// What a control calls on another object, as a scene file names it:
//   "onClick": {"target": "/GameManager", "method": "LevelFunction", "int": 3}
//   "onClick": {"target": "/Menu", "method": "OnButton", "text": "Play"}
//   "onPress": {"target": "/Bike", "method": "AccelerateStart"}
// The first component of the target that has a registered method of that name and kind
// (no argument, text or whole number) is called. A file naming a method the target lacks
// is refused at load, with the file, the object and the field in the message.
#include <string>

#include "platform/ui/UiTypes.hpp"

namespace sl {

struct UiCall {
  enum class Arg { None, Text, Int };
  ObjectRef target;
  std::string method;
  Arg arg = Arg::None;
  std::string text;
  int number = 0;

  /// A call of a method without argument on `target`.
  static UiCall to(Object& target, std::string method);
  /// The same call passing a text.
  UiCall withText(std::string t) &&;
  /// The same call passing a whole number.
  UiCall withInt(int n) &&;

  /// True when a method is named.
  bool bound() const { return !method.empty(); }
  /// Calls the method on the first component of the target that has it; false (and a
  /// warning) when the target is gone or has no such method. Nothing happens when unbound.
  bool invoke() const;
  /// "Menu.OnButton(\"Play\")", for messages.
  std::string describe() const;
};

/// What a slider tells on change: {"target": "/Settings", "field": "MusicVolume"} writes the
/// value into a float (or, rounded, an int) field of the first component that has it;
/// "method" then calls a method without argument (it reads the slider or the field), or
/// one taking a whole number, which gets the value rounded.
struct UiValueCall {
  ObjectRef target;
  std::string field;
  std::string method;

  bool bound() const { return !field.empty() || !method.empty(); }
  /// Writes the field and calls the method; false (and a warning) when either is missing.
  bool invoke(float value) const;
};

/// The component of `o` with a method of this name and kind, or nullptr.
Component* findMethodOwner(Object& o, std::string_view method, UiCall::Arg arg);

template <> struct FieldCodec<UiCall> {
  static std::string name() { return "call"; }
  static void read(UiCall& d, const nlohmann::json& j, LoadContext& ctx);
  static void write(const UiCall& c, nlohmann::json& j);
};

template <> struct FieldCodec<UiValueCall> {
  static std::string name() { return "value-call"; }
  static void read(UiValueCall& d, const nlohmann::json& j, LoadContext& ctx);
  static void write(const UiValueCall& c, nlohmann::json& j);
};

}  // namespace sl
