#pragma once
// The task of each level and its plain wording. One table for every screen that names a
// level's task: the menu's level panel, the pause panel and the result panels.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sl {
class Scene;
}

namespace results {

/// The six tasks; the order is the order of the task lines in the scenes' tables.
enum class TaskKind { NoCrash, Time16_25_26_29, Mode2Time, LevelTime, Level5Time, Backflip };
inline constexpr int kTaskKindCount = 6;

/// The task of level 0..29; no kind for any other number (30 after the last level, -1).
std::optional<TaskKind> taskKind(int level);
/// The entry of the complete panel's TargetTime a timed kind is judged against (0..3); -1
/// for the no-crash and backflip kinds.
int targetEntry(TaskKind kind);
/// "NoCrash", "LevelTime", ... (messages, test names).
const char* taskKindName(TaskKind kind);

/// The task in plain words; timed kinds name their target in whole seconds
/// ("Finish in 45 s or less"), read from `targetTime` as the complete panel holds it.
std::string taskWording(TaskKind kind, const std::vector<int>& targetTime);
/// The task line of a level; empty for a number without a kind.
std::string taskLine(int level, const std::vector<int>& targetTime);

/// The targets the riding scene judges by: the TargetTime of "CompletePanel" in
/// assets/prefabs/ResultPanels.json. A missing or unreadable file logs why and gives the
/// built-in defaults, so a menu still shows sensible lines.
std::vector<int> targetTimes(const std::filesystem::path& assets);
/// The targets of the complete panel in this scene if it has one (the riding scene), else
/// those of the results prefab.
std::vector<int> targetTimes(const sl::Scene& scene);
/// The task line of a level as every screen shows it: taskLine with the targets above.
std::string levelTaskLine(const sl::Scene& scene, int level);

/// The targets the results prefab ships with (level, level-5, Mode 2, 16/25/26/29 time).
inline const std::vector<int> kDefaultTargetTime{60, 75, 45, 50};

}  // namespace results
