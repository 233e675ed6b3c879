/*
 * Turns scene references into usable pointers, or logs why one can't be used. The indexed calls go
 * through at(), which checks the bounds and passes the entry on to need(), so a null result has
 * already been reported once and the callers only have to skip their work.
 */
#include "menus/SceneRefs.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace menus {

void warn(const sl::Component& self, const std::string& what) {
  sl::log::warn(self.object().scene().name(), ": ", self.object().path(), ": ", self.type().name, ": ", what);
}

sl::Object* need(const sl::Component& self, const sl::ObjectRef& ref, const std::string& field) {
  sl::Object* o = sl::live(ref);
  if (!o) warn(self, field + " is not set or is gone");
  return o;
}

sl::Object* at(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, const char* field) {
  // Built before the bounds check because both warnings use it, for example "Bikespe[4]".
  const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
  if (i < 0 || size_t(i) >= refs.size()) {
    warn(self, name + " is past the end (" + std::to_string(refs.size()) + " entries)");
    return nullptr;
  }
  return need(self, refs[size_t(i)], name);
}

// A missing object costs one warning and nothing else, so a caller that sets several goes on with
// the rest.
void setActive(const sl::Component& self, const sl::ObjectRef& ref, bool on, const std::string& field) {
  if (sl::Object* o = need(self, ref, field)) o->setActive(on);
}

void setActive(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, bool on, const char* field) {
  if (sl::Object* o = at(self, refs, i, field)) o->setActive(on);
}

bool activeAt(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, const char* field) {
  sl::Object* o = at(self, refs, i, field);
  return o && o->activeInHierarchy();
}

}  // namespace menus
