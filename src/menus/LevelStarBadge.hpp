#pragma once
// The stars of one level button: the level's best star count (saved "Stars<N>") as gold
// stars, the rest grey; nothing shown for a level not finished yet. Refreshed whenever the
// button is shown.
#include "platform/core/Behaviour.hpp"

namespace sl {
class UiIcon;
}

class LevelStarBadge : public sl::Behaviour {
 public:
  int level = 0;
  sl::ObjectRef row;                 // the star row, hidden until the level is finished
  sl::Ref<sl::UiIcon> star1, star2;  // gold when earned

  void onEnable() override;
  static void describe(sl::TypeBuilder<LevelStarBadge>& t);
};
