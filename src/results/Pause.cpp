/*
 * Passes the panel's task texts to the shared results helpers: wording and hiding happen once in
 * start, then each update selects by the current MenuManager2::LevelNo.
 */
#include "results/Pause.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/core/Fields.hpp"
#include "results/TaskKinds.hpp"

// Pairs each field's address with its name. The list points into this object, so it must not
// outlive it; it is built anew for each call.
results::TaskLines Pause::lines() const {
  return {{{&noCrashTxt, "noCrashTxt"},
           {&lvl16_25_26_29, "lvl16_25_26_29"},
           {&Mode2_txt, "Mode2_txt"},
           {&lvltimetxt, "lvltimetxt"},
           {&timelevl5txt, "timelevl5txt"},
           {&backfliptext, "backfliptext"}}};
}

// Runs on every enable, so Time is hidden again each time the panel reopens.
void Pause::onEnable() { results::setShown(*this, Time, false, "Time"); }

void Pause::start() {
  results::writeTaskWording(*this, lines(), results::targetTimes(scene()));
  results::hideTaskLines(*this, lines());
}

// Runs every drawn frame, so the line is right even at the paused time scale.
void Pause::update() { results::selectTaskLine(*this, lines(), MenuManager2::LevelNo); }

void Pause::describe(sl::TypeBuilder<Pause>& t) {
  t.field("lvltimetxt", &Pause::lvltimetxt)
      .field("timelevl5txt", &Pause::timelevl5txt)
      .field("backfliptext", &Pause::backfliptext)
      .field("Mode2_txt", &Pause::Mode2_txt)
      .field("noCrashTxt", &Pause::noCrashTxt)
      .field("lvl16_25_26_29", &Pause::lvl16_25_26_29)
      .field("Time", &Pause::Time);
}

SL_REGISTER(Pause);
