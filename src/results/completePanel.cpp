/*
 * Runs page one of the complete panel from update, which idles until BodyTrigger::finish is set
 * and the level has a kind. From then on the task line is shown every frame, but the stars are
 * judged once, guarded by kuchb: the coins and the kind's own test can each earn one, and the
 * count is saved if it beats the stored best. start clears the guard and hides the lines, so it
 * has to run before the first judging.
 */
#include "results/completePanel.hpp"

#include "menus/MenuManager2.hpp"
#include "menus/MenuRules.hpp"
#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "riding/BikeController.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"
#include "track/timer.hpp"

using results::TaskKind;

// The entries point at this panel's own fields, so the table must not outlive the panel. update
// and the shared helpers index it by TaskKind, so a reordered row would show the wrong line.
results::TaskLines completePanel::lines() const {
  // In TaskKind order.
  return {{{&noCrashtxt, "noCrashtxt"},
           {&lvl16_25_26_29txt, "lvl16_25_26_29txt"},
           {&Mode2_txt, "Mode2_txt"},
           {&timetxt, "timetxt"},
           {&levl5text, "levl5text"},
           {&backfliptext, "backfliptext"}}};
}

void completePanel::start() {
  time().setTimeScale(1.f);
  results::writeTaskWording(*this, lines(), TargetTime);
  results::hideTaskLines(*this, lines());
  kuchb = false;
}

void completePanel::update() {
  if (!BodyTrigger::finish) return;
  const int level = MenuManager2::LevelNo;
  auto kind = results::taskKind(level);
  if (!kind) return;
  // Shown every frame, so the line stays up whatever else touches it.
  const auto l = lines();
  // Only this kind's line is touched; the other five stay hidden from start.
  results::setShown(*this, *l[size_t(*kind)].ref, true, l[size_t(*kind)].field);
  if (kuchb) return;

  int earned = 0;
  // A missing key reads as 0 and earns nothing.
  if (store().getInt(keys::coincount, 0) == 3) {
    results::setShown(*this, strimage1, true, "strimage1");
    results::setShown(*this, allcoinschk, true, "allcoinschk");
    ++earned;
  }
  if (secondStarEarned(*kind)) {
    results::setShown(*this, strimage2, true, "strimage2");
    lightTaskTick(*kind, level);
    ++earned;
  }
  // Later frames stop at the check above, so a change in coins, time or fails after this point
  // cannot alter the stars.
  kuchb = true;
  // The level's best, for the stars on its button in the level list.
  const std::string best = menus::levelStarsKey(level);
  // A replay can raise the saved best but not lower it: 1 star after a saved 2 writes nothing.
  if (earned > store().getInt(best, 0)) store().setInt(best, earned);
}

// The no-crash and backflip kinds have tests of their own; the others compare the ride's time with
// their TargetTime entry. With the default list a LevelTime ride passes at 60.0 and misses at
// 60.1.
bool completePanel::secondStarEarned(TaskKind kind) {
  switch (kind) {
    case TaskKind::NoCrash: return BodyTrigger::mainfail == 0;
    case TaskKind::Backflip: return BikeController::flipcount >= 2;
    default: break;
  }
  const int entry = results::targetEntry(kind);
  // The list is a scene field and may be shorter than the default: with three entries,
  // Time16_25_26_29 asks for index 3 and ends here.
  if (entry < 0 || entry >= int(TargetTime.size())) {
    results::sceneError(*this, "TargetTime has no entry " + std::to_string(entry) + " for the " +
                                   results::taskKindName(kind) + " task; no second star");
    return false;
  }
  // A time equal to the target earns the star.
  return timer::tmer <= float(TargetTime[size_t(entry)]);
}

void completePanel::lightTaskTick(TaskKind kind, int level) {
  switch (kind) {
    case TaskKind::NoCrash: results::setShown(*this, noCrashchk, true, "noCrashchk"); return;
    case TaskKind::Time16_25_26_29: results::setShown(*this, lvl16_25_26_29chk, true, "lvl16_25_26_29chk"); return;
    case TaskKind::Mode2Time: results::setShown(*this, Mode2_chk, true, "Mode2_chk"); return;
    case TaskKind::LevelTime: results::setShown(*this, lvltimechk, true, "lvltimechk"); return;
    case TaskKind::Level5Time:
    case TaskKind::Backflip: {
      // Levels 23 and 27 have a tick of their own; the rest of both kinds share one.
      const bool own = level == 23 || level == 27;
      // The level number decides, not the kind: level 21 is a Backflip level yet lights
      // lvltime5chk.
      if (own) results::setShown(*this, backflipchk, true, "backflipchk");
      else results::setShown(*this, lvltime5chk, true, "lvltime5chk");
      results::setShown(*this, lvltimechk, false, "lvltimechk");
      return;
    }
  }
}

void completePanel::describe(sl::TypeBuilder<completePanel>& t) {
  t.field("allcoinschk", &completePanel::allcoinschk)
      .field("lvltimechk", &completePanel::lvltimechk)
      .field("backflipchk", &completePanel::backflipchk)
      .field("noCrashchk", &completePanel::noCrashchk)
      .field("Mode2_chk", &completePanel::Mode2_chk)
      .field("lvl16_25_26_29chk", &completePanel::lvl16_25_26_29chk)
      .field("lvltime5chk", &completePanel::lvltime5chk)
      .field("strimage1", &completePanel::strimage1)
      .field("strimage2", &completePanel::strimage2)
      .field("timetxt", &completePanel::timetxt)
      .field("backfliptext", &completePanel::backfliptext)
      .field("levl5text", &completePanel::levl5text)
      .field("noCrashtxt", &completePanel::noCrashtxt)
      .field("Mode2_txt", &completePanel::Mode2_txt)
      .field("lvl16_25_26_29txt", &completePanel::lvl16_25_26_29txt)
      .field("TargetTime", &completePanel::TargetTime);
}

SL_REGISTER(completePanel);
