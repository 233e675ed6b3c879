/*
 * Connects controls to registered methods and number fields of other objects. Reading a call from
 * a scene checks its shape at once and defers the target lookup through LoadContext::later, which
 * then stores a weak reference. Invoking takes the live object from that reference and searches
 * its components again by name, so nothing is cached between calls. The load check and the
 * invocation use the same lookup helpers, so they agree on which names and kinds count as a match.
 */
#include "platform/ui/UiCall.hpp"

#include <cmath>

#include "platform/core/Log.hpp"

namespace sl {
namespace {

const char* argWords(UiCall::Arg a) {
  switch (a) {
    case UiCall::Arg::None: return "without argument";
    case UiCall::Arg::Text: return "taking a text";
    case UiCall::Arg::Int: return "taking a whole number";
  }
  return "";
}

std::string componentNames(const Object& o) {
  std::string s;
  for (auto& c : o.components()) s += (s.empty() ? "" : ", ") + c->type().name;
  return s.empty() ? "no components" : "components: " + s;
}

// Field writes at run time go through the same readers the scene loader uses; a number
// needs no references, so this context is never asked for one.
class NoReferences final : public LoadContext {
 public:
  Object& resolve(std::string_view path) override {
    throw SceneError("no reference \"" + std::string(path) + "\" outside a load");
  }
  void later(std::function<void()>) override {}
  Engine* engine() override { return nullptr; }
};

// Finds a field only if its type is float or int; a field of another type counts as absent,
// because the slider has just a number to write.
const FieldInfo* numberField(const Component& c, std::string_view name) {
  const FieldInfo* f = c.type().field(name);
  return f && (f->typeName == "float" || f->typeName == "int") ? f : nullptr;
}

Component* fieldOwner(Object& o, std::string_view name) {
  for (auto& c : o.components())
    if (numberField(*c, name)) return c.get();
  return nullptr;
}

// Tries the method without argument before the one taking a whole number, the same order
// UiValueCall::invoke uses.
Component* valueMethodOwner(Object& o, std::string_view method) {
  if (auto* c = findMethodOwner(o, method, UiCall::Arg::None)) return c;
  return findMethodOwner(o, method, UiCall::Arg::Int);
}

std::string readTarget(const nlohmann::json& j) {
  if (!j.contains("target") || !j["target"].is_string()) throw SceneError("needs a \"target\" object path");
  return j["target"].get<std::string>();
}

}  // namespace

// Each argument kind has its own table, so a method registered only for text is not found when Int
// is asked for. Components are searched in order and the first match wins.
Component* findMethodOwner(Object& o, std::string_view method, UiCall::Arg arg) {
  for (auto& c : o.components()) {
    const TypeInfo& t = c->type();
    const bool has = arg == UiCall::Arg::None ? t.methods.count(method) > 0
                     : arg == UiCall::Arg::Text ? t.textMethods.count(method) > 0
                                                : t.intMethods.count(method) > 0;
    if (has) return c.get();
  }
  return nullptr;
}

// Keeps only a weak reference, so the call does not hold its target alive.
UiCall UiCall::to(Object& target, std::string method) {
  UiCall c;
  c.target = target.weak_from_this();
  c.method = std::move(method);
  return c;
}

// Works on a temporary, as in UiCall::to(menu, "OnButton").withText("Play"). Inside, *this is an
// lvalue, so the return needs std::move to avoid a copy.
UiCall UiCall::withText(std::string t) && {
  arg = Arg::Text;
  text = std::move(t);
  return std::move(*this);
}

UiCall UiCall::withInt(int n) && {
  arg = Arg::Int;
  number = n;
  return std::move(*this);
}

bool UiCall::invoke() const {
  if (!bound()) return false;
  Object* o = live(target);
  Component* c = o ? findMethodOwner(*o, method, arg) : nullptr;
  if (!c) {
    // describe() still works when the target is gone, showing "?" in place of its path.
    log::warn("UI: cannot call ", describe(), ": ", o ? "no such method" : "the target is gone");
    return false;
  }
  switch (arg) {
    case Arg::None: return callMethod(*c, method);
    case Arg::Text: return callMethod(*c, method, text);
    case Arg::Int: return callMethod(*c, method, number);
  }
  return false;
}

std::string UiCall::describe() const {
  Object* o = live(target);
  std::string s = (o ? o->path() : std::string("?")) + "." + method + "(";
  if (arg == Arg::Text) s += "\"" + text + "\"";
  if (arg == Arg::Int) s += std::to_string(number);
  return s + ")";
}

bool UiValueCall::invoke(float value) const {
  if (!bound()) return false;
  Object* o = live(target);
  if (!o) {
    log::warn("UI: slider target is gone");
    return false;
  }
  bool ok = true;
  // The field is written before the method is called, so a method that reads the field sees the
  // new value. A missing field clears ok but does not stop the method call.
  if (!field.empty()) {
    Component* c = fieldOwner(*o, field);
    if (c) {
      const FieldInfo* f = numberField(*c, field);
      NoReferences none;
      // lround rounds halves away from zero: 2.5 is stored as 3 and -2.5 as -3.
      if (f->typeName == "int") f->read(*c, nlohmann::json(int(std::lround(value))), none);
      else f->read(*c, nlohmann::json(value), none);
    } else {
      log::warn("UI: ", o->path(), " has no number field \"", field, "\"");
      ok = false;
    }
  }
  if (!method.empty()) {
    if (Component* c = findMethodOwner(*o, method, UiCall::Arg::None)) callMethod(*c, method);
    else if (Component* n = findMethodOwner(*o, method, UiCall::Arg::Int)) callMethod(*n, method, int(std::lround(value)));
    else {
      log::warn("UI: ", o->path(), " has no method \"", method, "\"");
      ok = false;
    }
  }
  return ok;
}

void FieldCodec<UiCall>::read(UiCall& d, const nlohmann::json& j, LoadContext& ctx) {
  // Starting from a fresh call clears any earlier values, so null leaves it unbound.
  d = UiCall();
  if (j.is_null()) return;
  if (!j.is_object()) detail::wrongType("{\"target\": PATH, \"method\": NAME}", j);
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "method" && k != "text" && k != "int" && k != "comment")
      throw SceneError("unknown key \"" + k + "\" (target, method, text or int)");
  std::string path = readTarget(j);
  // An empty name is refused because bound() would take the call for an unset one.
  if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
    throw SceneError("needs a \"method\" name");
  d.method = j["method"].get<std::string>();
  if (j.contains("text") && j.contains("int")) throw SceneError("takes \"text\" or \"int\", not both");
  if (j.contains("text")) {
    if (!j["text"].is_string()) detail::wrongType("a string", j["text"]);
    d.arg = UiCall::Arg::Text;
    d.text = j["text"].get<std::string>();
  }
  if (j.contains("int")) {
    d.arg = UiCall::Arg::Int;
    d.number = detail::readInt(j["int"]);
  }
  // The step holds d and ctx by reference, so both must still exist, with d at the same address,
  // when it runs; path is a local and is copied. The lookup includes the argument kind, so a name
  // registered for another kind is refused too.
  ctx.later([&d, path, &ctx] {
    Object& o = ctx.resolve(path);
    if (!findMethodOwner(o, d.method, d.arg))
      throw SceneError("object \"" + path + "\" has no method \"" + d.method + "\" " + argWords(d.arg) + " (" +
                       componentNames(o) + ")");
    d.target = o.weak_from_this();
  });
}

void FieldCodec<UiCall>::write(const UiCall& c, nlohmann::json& j) {
  // An unbound call becomes null, which read() turns back into an unbound call. If the target is
  // gone, the path is written as an empty string.
  if (!c.bound()) { j = nullptr; return; }
  Object* o = live(c.target);
  j = {{"target", o ? "/" + o->path() : std::string()}, {"method", c.method}};
  if (c.arg == UiCall::Arg::Text) j["text"] = c.text;
  if (c.arg == UiCall::Arg::Int) j["int"] = c.number;
}

void FieldCodec<UiValueCall>::read(UiValueCall& d, const nlohmann::json& j, LoadContext& ctx) {
  d = UiValueCall();
  if (j.is_null()) return;
  if (!j.is_object()) detail::wrongType("{\"target\": PATH, \"field\": NAME}", j);
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "field" && k != "method" && k != "comment")
      throw SceneError("unknown key \"" + k + "\" (target, field or method)");
  std::string path = readTarget(j);
  // Types are checked first because json's value() would throw its own error on a non-string
  // instead of the scene message.
  for (const char* key : {"field", "method"})
    if (j.contains(key) && !j[key].is_string()) detail::wrongType("a name", j[key]);
  d.field = j.value("field", std::string());
  d.method = j.value("method", std::string());
  if (!d.bound()) throw SceneError("needs a \"field\" or a \"method\"");
  // Field and method are looked up separately, so they may belong to different components of the
  // target.
  ctx.later([&d, path, &ctx] {
    Object& o = ctx.resolve(path);
    if (!d.field.empty() && !fieldOwner(o, d.field))
      throw SceneError("object \"" + path + "\" has no number field \"" + d.field + "\" (" + componentNames(o) + ")");
    if (!d.method.empty() && !valueMethodOwner(o, d.method))
      throw SceneError("object \"" + path + "\" has no method \"" + d.method +
                       "\" without argument or taking a whole number (" + componentNames(o) + ")");
    d.target = o.weak_from_this();
  });
}

void FieldCodec<UiValueCall>::write(const UiValueCall& c, nlohmann::json& j) {
  if (!c.bound()) { j = nullptr; return; }
  Object* o = live(c.target);
  j = {{"target", o ? "/" + o->path() : std::string()}};
  if (!c.field.empty()) j["field"] = c.field;
  if (!c.method.empty()) j["method"] = c.method;
}

}  // namespace sl
