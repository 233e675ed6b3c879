#pragma once
// --level N: the run state that choosing level N in the menu would leave.
namespace sl {
class Engine;
}

namespace track {
/// Level number, the mode's flag and the saved checkpoint cleared, as the menu's
/// "Play", mode and level buttons leave them.
void launchAtLevel(sl::Engine& engine, int level);
}  // namespace track
