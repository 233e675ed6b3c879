#pragma once
// Turns level data into scene objects under a parent: ground slabs, pieces, checkpoints,
// coins, the finish, the end-point marker, the kill volume under the track and decoration.
// Everything the rider must not touch is untagged; the volumes the body trigger reacts to
// carry their tags (docs/levels.md has the table).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "track/LevelFile.hpp"

namespace sl { class Object; }

namespace level {

/// Where a shared prop ("barrel1".."barrel4", "fire") goes, in the track's local space.
struct PropPlace {
  std::string prop;
  glm::vec3 at{0};
  std::string piece;  // "pieces[4]", for messages
};

/// Builds the level under `parent` (which should be inactive while this runs, so every
/// component sees its fields set before it wakes). Returns the shared props to place.
std::vector<PropPlace> buildLevel(sl::Object& parent, const LevelData& d);

/// The flat practice strip built when a level's file is absent or refused: 300 m of
/// ground with a checkpoint, three coins, the finish and the markers of the group.
LevelData practiceLevel(int number, const std::string& file);

}  // namespace level
