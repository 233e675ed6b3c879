#pragma once
// Small pieces the result and pause panels share: showing referenced objects, writing
// texts, the six task lines of a panel, and the number format of the ride's time.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace sl {
class UiText;
}

namespace results {

/// Shows or hides a referenced object. A reference that names nothing is a scene error:
/// logged once, with the behaviour's object and the field, and skipped.
void setShown(const sl::Component& self, const sl::ObjectRef& r, bool on, const char* field);
/// Writes a UI text; a missing text is handled as above.
void setText(const sl::Component& self, const std::weak_ptr<sl::UiText>& r, const std::string& text, const char* field);
/// Logs a scene error of a behaviour once per object and message.
void sceneError(const sl::Component& self, const std::string& what);

/// One task line of a panel: the reference and the name of its field.
struct TaskLineRef {
  const sl::ObjectRef* ref;
  const char* field;
};
/// A panel's six task lines, in the order of results::TaskKind.
using TaskLines = std::array<TaskLineRef, 6>;

/// Writes each line's wording into the UI text on its object (or the first one below it).
void writeTaskWording(const sl::Component& self, const TaskLines& lines, const std::vector<int>& targetTime);
void hideTaskLines(const sl::Component& self, const TaskLines& lines);
/// Shows the line of the level's kind and hides the other five; a level number without a
/// kind changes nothing.
void selectTaskLine(const sl::Component& self, const TaskLines& lines, int level);

/// A number as the result panels print it: at most seven significant digits, no trailing
/// zeros, no decimal point for a whole number ("42.5", "1", "0.01666667").
std::string generalNumber(float v);

}  // namespace results
