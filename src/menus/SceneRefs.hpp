#pragma once
// Showing and hiding the objects a menu behaviour holds by reference. A reference the scene
// left unset, an index past the end of an array or an object that is gone is a scene error:
// it is logged with the scene, the object, the behaviour and the field, and skipped.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace menus {

/// The object of a reference, or nullptr with a warning naming `field`.
sl::Object* need(const sl::Component& self, const sl::ObjectRef& ref, const std::string& field);
/// Entry i of an array of references, or nullptr with a warning naming `field[i]`.
sl::Object* at(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, const char* field);
/// Shows or hides a referenced object (a warning when it is missing).
void setActive(const sl::Component& self, const sl::ObjectRef& ref, bool on, const std::string& field);
/// Shows or hides entry i of an array of references.
void setActive(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, bool on, const char* field);
/// True when entry i exists and is active in the scene (a missing one reads false, with a warning).
bool activeAt(const sl::Component& self, const std::vector<sl::ObjectRef>& refs, int i, const char* field);
/// One warning line for a scene error of this behaviour.
void warn(const sl::Component& self, const std::string& what);

}  // namespace menus
