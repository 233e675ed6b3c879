#include "track/LaunchLevel.hpp"

#include "menus/MenuManager2.hpp"

namespace track {
void launchAtLevel(int level) { MenuManager2::LevelNo = level; }
}  // namespace track
