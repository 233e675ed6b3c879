/*
 * Holds the table of component types and looks up types and their methods by name. A type's entry
 * is created on first request by infoFor(), and add() then gives it its public name, so asking for
 * a type before or after its registration reaches the same entry. callMethod() goes through the
 * component's own type entry.
 */
#include "platform/core/Registry.hpp"

#include <unordered_map>

#include "platform/core/Component.hpp"

namespace sl {
namespace {
struct Tables {
  // Entries sit on the heap, so pointers in byName and references handed out stay valid as the
  // table grows.
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
};
Tables& tables() {
  // Built on first use, because SL_REGISTER runs during static initialisation, whose order across
  // source files is not fixed.
  static Tables t;
  return t;
}
}  // namespace

bool callMethod(Component& c, std::string_view method) {
  auto& m = c.type().methods;
  auto it = m.find(method);
  if (it == m.end()) return false;
  it->second(c);
  return true;
}

bool callMethod(Component& c, std::string_view method, const std::string& text) {
  auto& m = c.type().textMethods;
  auto it = m.find(method);
  if (it == m.end()) return false;
  it->second(c, text);
  return true;
}

bool callMethod(Component& c, std::string_view method, int number) {
  auto& m = c.type().intMethods;
  auto it = m.find(method);
  if (it == m.end()) return false;
  it->second(c, number);
  return true;
}

const TypeInfo* Registry::find(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, info] : tables().byName) out.push_back(info);
  return out;
}

TypeInfo& Registry::infoFor(std::type_index t) {
  auto& tb = tables();
  auto it = tb.byType.find(t);
  if (it != tb.byType.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  // A placeholder; until add() runs, the entry is missing from byName, so find() and all() do not
  // return it.
  info->name = t.name();
  auto& ref = *info;
  tb.byType.emplace(t, std::move(info));
  return ref;
}

TypeInfo& Registry::add(std::type_index t, const char* name) {
  TypeInfo& info = infoFor(t);
  info.name = name;
  tables().byName[name] = &info;
  return info;
}

}  // namespace sl
