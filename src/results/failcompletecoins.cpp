/*
 * Adds the ride's coins to the saved total on each showing and prints the result, then keeps the
 * current level's task line up. start writes the wordings and hides all the lines once; update
 * then picks one every frame.
 */
#include "results/failcompletecoins.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/TaskKinds.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

// Rows follow TaskKind order, because the helpers index them by kind.
results::TaskLines failcompletecoins::lines() const {
  return {{{&noCrashTxt, "noCrashTxt"},
           {&lvl16_25_26_29, "lvl16_25_26_29"},
           {&Mode2_txt, "Mode2_txt"},
           {&lvltimetxt, "lvltimetxt"},
           {&timelevl5txt, "timelevl5txt"},
           {&backfliptext, "backfliptext"}}};
}

void failcompletecoins::onEnable() {
  // Every showing banks the ride's coins: a panel shown twice in one ride banks them twice.
  BodyTrigger::prefabScorer = store().getInt(keys::TotalScore, 0) + BodyTrigger::Coinss;
  // With 120 saved and 3 collected, the store and the text both become 123.
  store().setInt(keys::TotalScore, BodyTrigger::prefabScorer);
  results::setText(*this, coins, std::to_string(store().getInt(keys::TotalScore, 0)), "coins");
}

void failcompletecoins::start() {
  // If the scene has a complete panel, these are its own targets, so the wording names the seconds
  // it judges by.
  results::writeTaskWording(*this, lines(), results::targetTimes(scene()));
  results::hideTaskLines(*this, lines());
}

void failcompletecoins::update() { results::selectTaskLine(*this, lines(), MenuManager2::LevelNo); }

void failcompletecoins::describe(sl::TypeBuilder<failcompletecoins>& t) {
  t.field("coins", &failcompletecoins::coins)
      .field("backfliptext", &failcompletecoins::backfliptext)
      .field("timelevl5txt", &failcompletecoins::timelevl5txt)
      .field("lvltimetxt", &failcompletecoins::lvltimetxt)
      .field("noCrashTxt", &failcompletecoins::noCrashTxt)
      .field("lvl16_25_26_29", &failcompletecoins::lvl16_25_26_29)
      .field("Mode2_txt", &failcompletecoins::Mode2_txt);
}

SL_REGISTER(failcompletecoins);
