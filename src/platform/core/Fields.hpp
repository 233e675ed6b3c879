#pragma once
// Field declarations for component types, read from scene files.
//
//   void BikeController::describe(sl::TypeBuilder<BikeController>& t) {
//     t.field("speed", &BikeController::speed)
//      .field("body", &BikeController::body)
//      .routine("CrashedCoroutine", &BikeController::CrashedCoroutine)
//      .method("ActivateJumpButton", &BikeController::ActivateJumpButton);
//   }
//
// A field's default is its member initialiser. New field types specialise FieldCodec.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
// Behaviours describe themselves in their .cpp, where they also use the scene and engine.
#include "platform/core/Engine.hpp"

namespace sl {

template <class T, class Enable = void> struct FieldCodec;

namespace detail {
/// Plain number fields hold at most this much either way; beyond it a value is a typo.
constexpr double kMaxFieldValue = 1e9;
[[noreturn]] void wrongType(const char* expected, const nlohmann::json& got);
/// A finite number within +-kMaxFieldValue; throws SceneError otherwise.
float readFloat(const nlohmann::json& j);
/// A finite number within [lo, hi]; throws SceneError otherwise.
float readFloatIn(const nlohmann::json& j, double lo, double hi);
/// A whole number that fits an int; throws SceneError otherwise.
int readInt(const nlohmann::json& j);
template <int N> glm::vec<N, float> readVec(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != N) wrongType(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = readFloat(j[i]);
  return v;
}
}  // namespace detail

template <> struct FieldCodec<bool> {
  static std::string name() { return "bool"; }
  static void read(bool& d, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) detail::wrongType("true or false", j);
    d = j.get<bool>();
  }
  static void write(const bool& v, nlohmann::json& j) { j = v; }
};

template <> struct FieldCodec<int> {
  static std::string name() { return "int"; }
  static void read(int& d, const nlohmann::json& j, LoadContext&) {
    d = detail::readInt(j);
  }
  static void write(const int& v, nlohmann::json& j) { j = v; }
};

template <> struct FieldCodec<float> {
  static std::string name() { return "float"; }
  static void read(float& d, const nlohmann::json& j, LoadContext&) { d = detail::readFloat(j); }
  static void write(const float& v, nlohmann::json& j) { j = v; }
};

template <> struct FieldCodec<std::string> {
  static std::string name() { return "string"; }
  static void read(std::string& d, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) detail::wrongType("a string", j);
    d = j.get<std::string>();
  }
  static void write(const std::string& v, nlohmann::json& j) { j = v; }
};

template <int N> struct FieldCodec<glm::vec<N, float>> {
  static std::string name() { return "vec" + std::to_string(N); }
  static void read(glm::vec<N, float>& d, const nlohmann::json& j, LoadContext&) { d = detail::readVec<N>(j); }
  static void write(const glm::vec<N, float>& v, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (int i = 0; i < N; ++i) j.push_back(v[i]);
  }
};

/// Orientations are written as euler angles in degrees.
template <> struct FieldCodec<glm::quat> {
  static std::string name() { return "euler"; }
  static void read(glm::quat& d, const nlohmann::json& j, LoadContext&) { d = quatFromEuler(detail::readVec<3>(j)); }
  static void write(const glm::quat& q, nlohmann::json& j) {
    auto e = eulerFromQuat(q);
    j = {e.x, e.y, e.z};
  }
};

/// An object reference: a path string (see LoadContext::resolve) or null.
template <> struct FieldCodec<ObjectRef> {
  static std::string name() { return "object"; }
  static void read(ObjectRef& d, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) { d.reset(); return; }
    if (!j.is_string()) detail::wrongType("an object path", j);
    std::string path = j.get<std::string>();
    ctx.later([&d, path, &ctx] { d = ctx.resolve(path).weak_from_this(); });
  }
  static void write(const ObjectRef& r, nlohmann::json& j) {
    if (auto* o = live(r)) j = o->path(); else j = nullptr;
  }
};

/// A component reference: the path of an object carrying a component of type T.
template <class T> struct FieldCodec<Ref<T>> {
  static std::string name() { return "ref<" + Registry::info<T>().name + ">"; }
  static void read(Ref<T>& d, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) { d.reset(); return; }
    if (!j.is_string()) detail::wrongType("an object path", j);
    std::string path = j.get<std::string>();
    ctx.later([&d, path, &ctx] {
      Object& o = ctx.resolve(path);
      auto c = o.getShared<T>();
      if (!c) throw SceneError("object \"" + path + "\" has no " + Registry::info<T>().name);
      d = c;
    });
  }
  static void write(const Ref<T>& r, nlohmann::json& j) {
    if (auto* c = live(r)) j = c->object().path(); else j = nullptr;
  }
};

template <class T> struct FieldCodec<std::vector<T>> {
  static std::string name() { return "array<" + FieldCodec<T>::name() + ">"; }
  static void read(std::vector<T>& d, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) detail::wrongType("an array", j);
    d.clear();
    d.resize(j.size());  // sized once, so deferred references keep pointing at live elements
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(d[i], j[i], ctx);
      } catch (const SceneError& e) {
        throw SceneError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static void write(const std::vector<T>& v, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (auto& e : v) { nlohmann::json x; FieldCodec<T>::write(e, x); j.push_back(x); }
  }
};

template <class T> class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F> TypeBuilder& field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::name();
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c, nlohmann::json& j) {
      FieldCodec<F>::write(static_cast<const T&>(c).*member, j);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// Where the type's behaviours run within each hook phase: lower first, default 0;
  /// within one order, in the order they were created (docs/frame-order.md).
  TypeBuilder& order(int n) {
    info_.order = n;
    return *this;
  }
  /// A check of the fields as a whole, run after a scene file set them; throw SceneError to refuse.
  TypeBuilder& check(void (*fn)(const T&)) {
    info_.validate = [fn](const Component& c) { fn(static_cast<const T&>(c)); };
    return *this;
  }
  TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
    info_.routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)()) {
    info_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(std::string)) {
    info_.textMethods[name] = [fn](Component& c, const std::string& s) { (static_cast<T&>(c).*fn)(s); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(const std::string&)) {
    info_.textMethods[name] = [fn](Component& c, const std::string& s) { (static_cast<T&>(c).*fn)(s); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(int)) {
    info_.intMethods[name] = [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); };
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T> bool Registry::define(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo& info = add(typeid(T), name);
  info.make = [] { return std::make_shared<T>(); };
  TypeBuilder<T> b(info);
  describe(b);
  return true;
}

}  // namespace sl
