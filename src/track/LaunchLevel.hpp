#pragma once
// --level N: the run state that choosing level N in the menu would leave.
namespace track {
void launchAtLevel(int level);
}  // namespace track
