#pragma once
// The rules every level holds to, for the builder, the tests and tools/level_check:
// the markers of its end-point group, three coins in the three coin groups, checkpoints
// with their two flags and volumes that do not overlap, sane numbers, a ground to ride.
#include <string>
#include <vector>

#include "track/LevelFile.hpp"

namespace sl { class Object; }

namespace level {

/// Problems with the level's data, each "FILE: PATH: REASON"; empty when it is sound.
std::vector<std::string> checkData(const LevelData& d);
/// Problems with a built track (the LevelTrack's object) for level number `level`.
std::vector<std::string> checkBuilt(const sl::Object& track, int level);

// Sizes of the volumes the builder makes (m), shared with the checks.
inline constexpr float kCheckpointWidth = 1.5f;   // along x
inline constexpr float kCheckpointHeight = 4.0f;
inline constexpr float kTrackDepth = 5.0f;        // along z, centred on z = 0

}  // namespace level
