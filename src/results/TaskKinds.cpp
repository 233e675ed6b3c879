/*
 * Turns a level number into its task and the task into a sentence. A fixed table gives the kind,
 * targetEntry maps a timed kind to its slot in the list of target seconds, and taskWording joins
 * the two. The targets come from a live panel if the scene has one, then from the prefab file,
 * then from the built-in defaults, so an absent or malformed file still leaves a list to word the
 * tasks from.
 */
#include "results/TaskKinds.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "results/completePanel.hpp"

namespace results {

namespace {
using K = TaskKind;
// By level number 0..29. Levels 21, 24 and 27 are back-flip levels among level-5 time
// neighbours; the two modes mix kinds freely.
constexpr K kByLevel[30] = {
    K::NoCrash,         K::Time16_25_26_29, K::Mode2Time,       K::NoCrash,    K::Mode2Time,   // 0-4
    K::NoCrash,         K::Mode2Time,       K::Mode2Time,       K::NoCrash,    K::Mode2Time,   // 5-9
    K::Time16_25_26_29, K::Time16_25_26_29, K::NoCrash,         K::Mode2Time,  K::Time16_25_26_29,  // 10-14
    K::LevelTime,       K::LevelTime,       K::LevelTime,       K::LevelTime,  K::Level5Time,  // 15-19
    K::Level5Time,      K::Backflip,        K::Level5Time,      K::Level5Time, K::Backflip,    // 20-24
    K::Level5Time,      K::Level5Time,      K::Backflip,        K::Level5Time, K::Level5Time,  // 25-29
};

// Searches depth first, testing the object itself before its children, so the first match in
// document order wins. The result points into the parsed document and is valid only while that
// document lives.
const nlohmann::json* findCompletePanel(const nlohmann::json& o) {
  if (!o.is_object()) return nullptr;
  if (o.value("name", "") == "CompletePanel" && o.contains("components") && o["components"].is_array())
    for (auto& c : o["components"])
      if (c.is_object() && c.value("type", "") == "completePanel") return &c;
  if (o.contains("children") && o["children"].is_array())
    for (auto& child : o["children"])
      if (auto* found = findCompletePanel(child)) return found;
  return nullptr;
}

const completePanel* findPanel(const sl::Object& o) {
  if (auto* p = o.get<completePanel>()) return p;
  for (auto* c : o.children())
    if (auto* p = findPanel(*c)) return p;
  return nullptr;
}
}  // namespace

std::optional<TaskKind> taskKind(int level) {
  if (level < 0 || level >= 30) return std::nullopt;
  return kByLevel[level];
}

int targetEntry(TaskKind kind) {
  switch (kind) {
    case K::LevelTime: return 0;
    case K::Level5Time: return 1;
    case K::Mode2Time: return 2;
    case K::Time16_25_26_29: return 3;
    case K::NoCrash:
    case K::Backflip: return -1;
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a stray
  // integer.
  return -1;
}

const char* taskKindName(TaskKind kind) {
  switch (kind) {
    case K::NoCrash: return "NoCrash";
    case K::Time16_25_26_29: return "Time16_25_26_29";
    case K::Mode2Time: return "Mode2Time";
    case K::LevelTime: return "LevelTime";
    case K::Level5Time: return "Level5Time";
    case K::Backflip: return "Backflip";
  }
  return "?";
}

std::string taskWording(TaskKind kind, const std::vector<int>& targetTime) {
  if (kind == K::NoCrash) return "Finish without a single crash";
  if (kind == K::Backflip) return "Land 2 back flips";
  int entry = targetEntry(kind);
  // A list too short for the kind gives wording without a number. With 60, 75, 45, 50, Level5Time
  // reads entry 1 and becomes "Finish in 75 s or less".
  if (entry < 0 || entry >= int(targetTime.size())) return "Finish as fast as you can";
  return "Finish in " + std::to_string(targetTime[size_t(entry)]) + " s or less";
}

std::string taskLine(int level, const std::vector<int>& targetTime) {
  auto kind = taskKind(level);
  return kind ? taskWording(*kind, targetTime) : std::string();
}

std::vector<int> targetTimes(const std::filesystem::path& assets) {
  const auto file = assets / "prefabs" / "ResultPanels.json";
  std::ifstream in(file);
  if (!in) {
    sl::log::warn(file.string(), ": cannot be read; the task lines use the built-in targets");
    return kDefaultTargetTime;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which is tested next.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) {
    sl::log::warn(file.string(), ": not valid JSON; the task lines use the built-in targets");
    return kDefaultTargetTime;
  }
  const nlohmann::json* panel = findCompletePanel(doc);
  if (!panel || !panel->contains("TargetTime")) {
    sl::log::warn(file.string(), ": CompletePanel: completePanel: TargetTime is not set; the task lines use the built-in targets");
    return kDefaultTargetTime;
  }
  const auto& t = (*panel)["TargetTime"];
  std::vector<int> out;
  if (t.is_array())
    for (auto& v : t)
      if (v.is_number_integer()) out.push_back(v.get<int>());
  // Entries that are not integers were dropped above, so a size difference reveals them: 60, 75.5,
  // 45, 50 leaves 3 of 4 and falls back to the defaults. More than four entries are accepted.
  if (!t.is_array() || out.size() != t.size() || out.size() < 4) {
    sl::log::warn(file.string(), ": CompletePanel: completePanel: TargetTime needs four whole numbers of seconds; "
                  "the task lines use the built-in targets");
    return kDefaultTargetTime;
  }
  return out;
}

std::vector<int> targetTimes(const sl::Scene& scene) {
  for (auto* root : scene.roots())
    if (auto* p = findPanel(*root)) return p->TargetTime;
  // The assets folder is reached through the engine, so a scene without one goes straight to the
  // defaults. The file is parsed again on each call that gets here.
  if (scene.hasEngine()) return targetTimes(scene.engine().assets());
  return kDefaultTargetTime;
}

std::string levelTaskLine(const sl::Scene& scene, int level) {
  // Checked first, so a number without a kind costs no scene search or file read.
  if (!taskKind(level)) return {};
  return taskLine(level, targetTimes(scene));
}

}  // namespace results
