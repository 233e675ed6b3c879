/*
 * Drives the main menu by switching numbered panels on and off. start() sets the opening state
 * from the saved data and from the flags a finished level left behind. Button names then move
 * between panels, LevelFunction() stores the chosen level and fills the task panel, and TaskNext()
 * leads on to the garage or the loading panel. The chosen level, modes and reward flag are static,
 * so they survive the scene loads between menu and ride. Music, locks and totals come from the
 * store.
 */
#include "menus/MenuManager2.hpp"

#include "ads/ADManager.hpp"
#include "menus/MenuRules.hpp"
#include "menus/SceneRefs.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/app/WebLinks.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/CoinTask.hpp"
#include "results/TaskKinds.hpp"
#include "results/failcomplete.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

void MenuManager2::panel(int i, bool on) { menus::setActive(*this, Panels, i, on, "Panels"); }

void MenuManager2::start() {
  // The time scale may have been changed before the menu opened; without this the menu would keep
  // it.
  time().setTimeScale(1.0f);
  panel(0, true);
  for (int i = 1; i <= 8; ++i) panel(i, false);
  for (auto* line : {&lvltimetxt, &backfliptext, &timelevl5txt, &noCrashTxt, &lvl16_25_26_29})
    if (sl::Object* o = sl::live(*line)) o->setActive(false);

  // Back from a level's result through its level-list button.
  if (failcomplete::lvls_mode2) {
    panel(0, false);
    panel(1, true);
    panel(8, false);
    panel(9, false);
    // Stops the next branch from replacing the mode panel with panel 9.
    failcomplete::lvls_mode1 = false;
  }
  if (failcomplete::lvls_mode1) {
    panel(0, false);
    panel(1, false);
    panel(8, false);
    panel(9, true);
    failcomplete::lvls_mode2 = false;
  }

  // Only a saved 1 opens a lock. Locks are never closed here, so the scene has to start with them
  // shown.
  for (int k = 0; k < 28; ++k)
    if (store().getInt(keys::levelUnlock(k + 1), 0) == 1)
      if (sl::Object* lock = menus::at(*this, levellock, k, "levellock")) lock->setActive(false);

  // The player's music choice outlives the run: absent counts as on.
  applyMusic(store().getFloat(keys::MusicVolume, 1.0f) == 0.0f ? 0.0f : 1.0f);
  // The coin offers judge the saved total, also before any ride or garage visit of this run.
  BodyTrigger::prefabScorer = store().getInt(keys::TotalScore, 0);
  // Shows the total just loaded, so the text and the coin offers agree.
  if (auto* t = sl::live(coinText)) t->setText(std::to_string(BodyTrigger::prefabScorer));
  if (auto* t = sl::live(starText)) {
    int total = 0;
    // A level without saved stars adds 0, so the sum needs no test for finished levels.
    for (int level = 0; level < 30; ++level) total += store().getInt(menus::levelStarsKey(level), 0);
    t->setText(std::to_string(total));
  }
}

// Sets volume and icons without saving, so opening the menu does not rewrite the player's choice.
// start() passes only 0 or 1: a saved 0.3 plays at full volume.
void MenuManager2::applyMusic(float volume) {
  if (auto* m = sl::live(BackgroundMusic)) m->setVolume(volume);
  else menus::warn(*this, "BackgroundMusic is not set or is gone");
  menus::setActive(*this, SoundOn, volume == 0.0f, "SoundOn");
  menus::setActive(*this, Soundoff, volume != 0.0f, "Soundoff");
}

// The threshold itself is enough: for an offer at 1000, a total of 999 opens panel 7 and 1000 goes
// on to the rewarded video.
void MenuManager2::coinOffer(int threshold) {
  if (BodyTrigger::prefabScorer < threshold) {
    panel(7, true);
    return;
  }
  if (ADManager* ads = ADManager::Instance()) ads->ShowRewarded();
}

// The tests are separate rather than chained, and each compares the whole name, case included. A
// name that matches none of them and has no offer threshold does nothing.
void MenuManager2::ButtonFunction(const std::string& ButtonName) {
  const std::string& n = ButtonName;
  if (n == "Play") {
    // Clears the saved checkpoint before a level is chosen, so an earlier ride's progress does not
    // carry over.
    store().setFloat(keys::CheckPoint, 0.0f);
    panel(0, false);
    panel(1, true);
  }
  if (n == "Mode_1") {
    Mode_1 = true;
    if (sl::Object* o = menus::need(*this, animationpanel, "animationpanel"))
      if (auto* a = o->get<sl::Animation>()) a->setEnabled(true);
    panel(1, false);
    panel(2, true);
  }
  if (n == "Mode_2") {
    Mode_2 = true;
    if (sl::Object* o = menus::need(*this, animationpanel1, "animationpanel1"))
      if (auto* a = o->get<sl::Animation>()) a->setEnabled(true);
    panel(1, false);
    panel(3, true);
  }
  if (n == "Mode_Back") {
    panel(1, false);
    panel(0, true);
  }
  if (n == "garage") engine().loadScene("Garage");
  // Offer buttons are recognised by having a threshold, so their names are kept in the menu rules
  // and not here.
  if (auto t = menus::offerThreshold(n)) coinOffer(*t);
  if (n == "ADBtn")
    if (ADManager* ads = ADManager::Instance()) ads->ShowRewarded();
  if (n == "plus") {
    panel(0, false);
    panel(8, true);
  }
  if (n == "Exit") {
    panel(0, false);
    panel(6, true);
    if (ADManager* ads = ADManager::Instance()) ads->Exit();
  }
  if (n == "Yes") engine().quit();
  if (n == "No") {
    panel(0, true);
    panel(6, false);
  }
  // This button is visible while the music is off, so pressing it turns the music on. The choice
  // is saved even when no player is bound.
  if (n == "SoundOn") {
    menus::setActive(*this, SoundOn, false, "SoundOn");
    if (auto* m = sl::live(BackgroundMusic)) m->setVolume(1.0f);
    store().setFloat(keys::MusicVolume, 1.0f);
    menus::setActive(*this, Soundoff, true, "Soundoff");
  }
  if (n == "SoundOff") {
    menus::setActive(*this, Soundoff, false, "Soundoff");
    if (auto* m = sl::live(BackgroundMusic)) m->setVolume(0.0f);
    store().setFloat(keys::MusicVolume, 0.0f);
    menus::setActive(*this, SoundOn, true, "SoundOn");
  }
  if (n == "Ok") {
    panel(4, false);
    panel(0, true);
  }
  if (n == "Forest_Back") {
    panel(2, false);
    panel(1, true);
  }
  if (n == "Sky_Back") {
    panel(3, false);
    panel(1, true);
  }
  if (n == "Task_Back") {
    panel(4, false);
    panel(1, true);
  }
  if (n == "RateUs") sl::openLink(engine().assets(), "store");
  if (n == "pp") sl::openLink(engine().assets(), "privacy");
}

void MenuManager2::BuySystem(const std::string& button) {
  if (button == "failpurchaseclose1") {
    panel(8, false);
    panel(0, true);
  }
  if (button == "failpurchaseclose2") {
    panel(7, false);
    panel(0, true);
  }
}

// Shows the one line that fits the level's task and hides the other five, so nothing remains from
// a level chosen before. Unbound lines are skipped.
void MenuManager2::showTaskLine() {
  const auto kind = results::taskKind(LevelNo);
  if (!kind) return;  // 30 after the last level, or a stray number: no line changes
  using K = results::TaskKind;
  const std::pair<K, sl::ObjectRef*> lines[] = {
      {K::NoCrash, &noCrashTxt},    {K::Mode2Time, &Mode2_txt},     {K::Time16_25_26_29, &lvl16_25_26_29},
      {K::LevelTime, &lvltimetxt},  {K::Backflip, &backfliptext},   {K::Level5Time, &timelevl5txt}};
  for (const auto& [k, ref] : lines) {
    sl::Object* o = sl::live(*ref);
    if (!o) continue;
    o->setActive(k == *kind);
    if (k == *kind)
      if (auto* t = o->get<sl::UiText>()) t->setText(results::levelTaskLine(scene(), LevelNo));
  }
}

// LevelNo is set first because the task line and the title both read it. It counts from 0, so
// level 6 is titled "LEVEL 7".
void MenuManager2::LevelFunction(int LevelName) {
  LevelNo = LevelName;
  results::startAttempt();
  panel(4, true);
  panel(2, false);
  panel(3, false);
  showTaskLine();
  if (auto* t = sl::live(levelTitle)) t->setText("LEVEL " + std::to_string(LevelNo + 1));
}

// Only a saved 1 skips the garage; a missing key reads as 0 and loads it.
void MenuManager2::TaskNext() {
  if (store().getInt(keys::GarageScene, 0) == 1) {
    panel(4, false);
    panel(5, true);
  } else {
    engine().loadScene("Garage");
  }
}

// Buttons reach the four methods by these strings, so a changed string breaks the scenes that use
// it.
void MenuManager2::describe(sl::TypeBuilder<MenuManager2>& t) {
  t.field("Panels", &MenuManager2::Panels)
      .field("levellock", &MenuManager2::levellock)
      .field("SoundOn", &MenuManager2::SoundOn)
      .field("Soundoff", &MenuManager2::Soundoff)
      .field("BackgroundMusic", &MenuManager2::BackgroundMusic)
      .field("animationpanel", &MenuManager2::animationpanel)
      .field("animationpanel1", &MenuManager2::animationpanel1)
      .field("noCrashTxt", &MenuManager2::noCrashTxt)
      .field("Mode2_txt", &MenuManager2::Mode2_txt)
      .field("lvl16_25_26_29", &MenuManager2::lvl16_25_26_29)
      .field("lvltimetxt", &MenuManager2::lvltimetxt)
      .field("backfliptext", &MenuManager2::backfliptext)
      .field("timelevl5txt", &MenuManager2::timelevl5txt)
      .field("levelTitle", &MenuManager2::levelTitle)
      .field("coinText", &MenuManager2::coinText)
      .field("starText", &MenuManager2::starText)
      .method("ButtonFunction", &MenuManager2::ButtonFunction)
      .method("BuySystem", &MenuManager2::BuySystem)
      .method("LevelFunction", &MenuManager2::LevelFunction)
      .method("TaskNext", &MenuManager2::TaskNext);
}

SL_REGISTER(MenuManager2);
