/*
 * On waking, activates the children named after the chosen level and deactivates the rest.
 */
#include "track/LevelPicker.hpp"

#include <cstdio>

#include "menus/MenuManager2.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"

void LevelPicker::awake() {
  int n = MenuManager2::LevelNo;
  if (n < 0 || n > 29) {
    sl::log::warn("LevelPicker: level ", n, " is not one of 0..29; showing level 0");
    n = 0;
  }
  char name[16];
  // Two digits with a leading zero: level 7 matches "Level07", level 12 "Level12".
  std::snprintf(name, sizeof name, "Level%02d", n);
  for (auto* c : object().children()) c->setActive(c->name() == name);
}

void LevelPicker::describe(sl::TypeBuilder<LevelPicker>&) {}

SL_REGISTER(LevelPicker);
