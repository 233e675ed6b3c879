#pragma once
// One level's track: reads its level file and builds the ground, pieces, checkpoints,
// coins, finish and markers as children, once, when its object is first activated. So
// the riding scene can hold all thirty levels inactive and pay only for the one shown.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"

class LevelTrack : public sl::Behaviour {
 public:
  std::string file;  // e.g. "levels/level07.json", under the assets folder

  // Worked out here, for tests and tools.
  enum class Outcome { NotBuilt, Built, Practice, Refused };
  Outcome outcome = Outcome::NotBuilt;
  std::string message;                // why a practice strip was built (absent or refused file)
  std::vector<std::string> problems;  // the level checks that failed, logged as warnings
  int level = -1;                     // the level number built

  void awake() override;
  static void describe(sl::TypeBuilder<LevelTrack>& t);

 private:
  void build();
};
