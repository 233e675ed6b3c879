/*
 * Gives the result and pause panels one way to touch scene objects: each reference is resolved at
 * the moment of use, and one that names nothing is reported through sceneError while the rest of
 * the panel carries on. The task-line functions walk a panel's table by TaskKind index, so the
 * order of that table decides which wording lands on which object.
 */
#include "results/ResultUi.hpp"

#include <cstdio>
#include <set>

#include "platform/core/Log.hpp"
#include "platform/ui/UiText.hpp"
#include "results/TaskKinds.hpp"

namespace results {

void sceneError(const sl::Component& self, const std::string& what) {
  static std::set<std::string> told;  // a panel shown every frame would otherwise flood the log
  std::string line = self.object().path() + ": " + self.type().name + ": " + what;
  // insert reports true only for a line not seen before, so a repeat from the same object path
  // stays silent.
  if (told.insert(line).second) sl::log::warn(line);
}

void setShown(const sl::Component& self, const sl::ObjectRef& r, bool on, const char* field) {
  if (auto* o = sl::live(r)) o->setActive(on);
  else sceneError(self, std::string(field) + " is not set");
}

void setText(const sl::Component& self, const std::weak_ptr<sl::UiText>& r, const std::string& text, const char* field) {
  if (auto t = r.lock()) t->setText(text);
  else sceneError(self, std::string(field) + " is not set");
}

void writeTaskWording(const sl::Component& self, const TaskLines& lines, const std::vector<int>& targetTime) {
  for (int k = 0; k < kTaskKindCount; ++k) {
    auto* o = sl::live(*lines[size_t(k)].ref);
    if (!o) continue;  // told when the line is shown or hidden
    if (auto* t = o->getInChildren<sl::UiText>()) t->setText(taskWording(TaskKind(k), targetTime));
    else sceneError(self, std::string(lines[size_t(k)].field) + " has no UI text for its wording");
  }
}

void hideTaskLines(const sl::Component& self, const TaskLines& lines) {
  for (auto& l : lines) setShown(self, *l.ref, false, l.field);
}

void selectTaskLine(const sl::Component& self, const TaskLines& lines, int level) {
  auto kind = taskKind(level);
  if (!kind) return;
  for (int k = 0; k < kTaskKindCount; ++k) {
    auto& l = lines[size_t(k)];
    setShown(self, *l.ref, k == int(*kind), l.field);
  }
}

std::string generalNumber(float v) {
  char buf[32];
  // Turns 83.25 into "83.25" and 60 into "60"; even -1.234567e-38 needs only 13 characters of the
  // buffer.
  std::snprintf(buf, sizeof buf, "%.7g", double(v));
  return buf;
}

}  // namespace results
