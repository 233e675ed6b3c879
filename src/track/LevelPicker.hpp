#pragma once
// The level test scene's chooser: shows the child "LevelNN" of the level in
// MenuManager2.LevelNo (--level N), so one scene rides any level's track.
#include "platform/core/Behaviour.hpp"

class LevelPicker : public sl::Behaviour {
 public:
  void awake() override;
  static void describe(sl::TypeBuilder<LevelPicker>& t);
};
