#pragma once
// The component registry: every component type declares its name, its fields
// (which scene files set), its timed sequences and its methods callable by name.
// Declarations live in the type's .cpp through TypeBuilder (see Fields.hpp).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Routine.hpp"

namespace sl {

class Component;
class Object;
class Engine;

/// A refused scene file: the message names file, object path and field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a field reader may ask of the scene loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object at a path: "a/b" from the root of the file being read (a prefab's own root
  /// inside a prefab), "/a/b" from the scene's root. Throws SceneError when nothing is there.
  virtual Object& resolve(std::string_view path) = 0;
  /// Runs `fn` once every object of the scene exists (references are resolved this way).
  virtual void later(std::function<void()> fn) = 0;
  virtual Engine* engine() = 0;
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // "float", "bool", "object", "ref<Rigidbody>", "array<float>", ...
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<void(const Component&, nlohmann::json&)> write;
};

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<Routine(Component&)>, std::less<>> routines;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  /// Methods taking a text argument (button dispatchers take the button's name).
  std::map<std::string, std::function<void(Component&, const std::string&)>, std::less<>> textMethods;
  /// Methods taking a whole-number argument (LevelFunction takes a level number).
  std::map<std::string, std::function<void(Component&, int)>, std::less<>> intMethods;
  /// Execution order of the type's behaviours within each hook phase: lower runs first.
  int order = 0;
  /// Run once a scene file has set the component's fields; throws SceneError to refuse the file.
  std::function<void(const Component&)> validate;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T> class TypeBuilder;

/// Calls a registered method of `c` by name: without argument, with a text or with an
/// integer argument. False (and nothing called) if the type has no such method.
bool callMethod(Component& c, std::string_view method);
bool callMethod(Component& c, std::string_view method, const std::string& text);
bool callMethod(Component& c, std::string_view method, int number);

class Registry {
 public:
  /// Registers T under `name`; `describe` declares its fields, routines and methods.
  template <class T> static bool define(const char* name, void (*describe)(TypeBuilder<T>&));
  /// A registered type by name, or nullptr.
  static const TypeInfo* find(std::string_view name);
  /// The type info of T (registered, or an anonymous entry for engine-internal types).
  template <class T> static const TypeInfo& info() { return infoFor(typeid(T)); }
  static std::vector<const TypeInfo*> all();

 private:
  static TypeInfo& infoFor(std::type_index t);
  static TypeInfo& add(std::type_index t, const char* name);
};

}  // namespace sl

/// Registers a component type in its .cpp: SL_REGISTER(BikeController). The type has
/// `static void describe(sl::TypeBuilder<BikeController>&)`.
#define SL_REGISTER(T) \
  [[maybe_unused]] static const bool sl_registered_##T = ::sl::Registry::define<T>(#T, &T::describe)
