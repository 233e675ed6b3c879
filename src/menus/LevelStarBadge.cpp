/*
 * Reads the level's saved stars and unlock state on each enable, then shows or hides the row and
 * colours both icons.
 */
#include "menus/LevelStarBadge.hpp"

#include "menus/MenuRules.hpp"
#include "platform/core/Fields.hpp"
#include "platform/render/Palette.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiIcon.hpp"
#include "state/SavedKeys.hpp"

void LevelStarBadge::onEnable() {
  const std::string key = menus::levelStarsKey(level);
  // A level without a key leaves the row as it stands.
  if (key.empty()) return;
  // A finished level either kept its stars or opened the next level of its mode.
  const int lock = menus::lockOfLevel(level + 1);
  // Levels 14 and 29 end their modes, so no next lock can prove them finished; only their own
  // saved stars can.
  const bool opened = level != 14 && level != 29 && lock >= 0 && store().getInt(keys::levelUnlock(lock + 1), 0) == 1;
  const bool finished = store().hasKey(key) || opened;
  const int earned = store().getInt(key, 0);
  if (auto* r = sl::live(row)) r->setActive(finished);
  int n = 0;
  for (auto* ref : {&star1, &star2}) {
    ++n;
    // With one star earned, star1 (n = 1) turns gold and star2 (n = 2) stays grey.
    if (auto* icon = sl::live(*ref)) icon->color = sl::UiColor(earned >= n ? sl::gfx::palette::Accent : sl::gfx::palette::StarEmpty);
  }
}

void LevelStarBadge::describe(sl::TypeBuilder<LevelStarBadge>& t) {
  t.field("level", &LevelStarBadge::level)
      .field("row", &LevelStarBadge::row)
      .field("star1", &LevelStarBadge::star1)
      .field("star2", &LevelStarBadge::star2);
}

SL_REGISTER(LevelStarBadge);
