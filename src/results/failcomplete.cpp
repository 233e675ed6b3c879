/*
 * Answers the result buttons by name. ButtonFunction resets shared ride state and swaps panels at
 * once, and where the scene is to change it starts a routine that waits before loading. Stored
 * values and static members outlast the scene change: LevelNo tells the next scene which level to
 * run, and lvls_mode1 or lvls_mode2 carries the choice of level list until the next start clears
 * both.
 */
#include "results/failcomplete.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "results/CoinTask.hpp"
#include "results/ResultUi.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

void failcomplete::start() {
  time().setTimeScale(1.f);
  lvls_mode1 = false;
  lvls_mode2 = false;
}

void failcomplete::show(const sl::ObjectRef& r, bool on, const char* field) { results::setShown(*this, r, on, field); }

void failcomplete::ButtonFunction(const std::string& ButtonName) {
  if (ButtonName == "Next") {
    BodyTrigger::mainfail = 0;
    show(completepanel, false, "completepanel");
    show(completepanel1, true, "completepanel1");
    show(coinbar1, true, "coinbar1");
  } else if (ButtonName == "NextLvl") {
    // The level number and the checkpoint change inside the routine, so both keep their old values
    // during its wait.
    startRoutine("nextcall1");
  } else if (ButtonName == "Restart") {
    time().setTimeScale(1.f);
    BodyTrigger::mainfail = 0;
    results::startAttempt();
    show(TimeBar, false, "TimeBar");
    // Restart and Levels drop the saved checkpoint, so the next ride does not resume from it.
    store().setFloat(keys::CheckPoint, 0.f);
    show(Loadingpanel, true, "Loadingpanel");
    show(failpanel, false, "failpanel");
    show(completepanel, false, "completepanel");
    startRoutine("nextcall");
  } else if (ButtonName == "Home") {
    // The saved checkpoint stays: the next ride of this level may resume there.
    time().setTimeScale(1.f);
    BodyTrigger::mainfail = 0;
    show(Loadingpanel, true, "Loadingpanel");
    show(failpanel, false, "failpanel");
    show(completepanel, false, "completepanel");
    startRoutine("homecall");
  } else if (ButtonName == "Levels") {
    show(Loadingpanel, true, "Loadingpanel");
    // Levels up to 14 belong to mode 1: level 14 sets lvls_mode1 and level 15 sets lvls_mode2.
    if (MenuManager2::LevelNo <= 14) lvls_mode1 = true;
    else lvls_mode2 = true;
    BodyTrigger::mainfail = 0;
    show(failpanel, false, "failpanel");
    show(completepanel, false, "completepanel");
    store().setFloat(keys::CheckPoint, 0.f);
    startRoutine("homecall");
  }
}

sl::Routine failcomplete::nextcall1() {
  co_await sl::WaitSeconds{0.1};
  store().setFloat(keys::CheckPoint, 0.f);
  results::startAttempt();
  // Raised before the choice of scene: 14 becomes 15 and loads "GamePlay", while 29 becomes 30 and
  // loads "Main".
  MenuManager2::LevelNo += 1;
  // Level 14 runs on into level 15, the first of mode 2; after level 29 comes the menu.
  engine().loadScene(MenuManager2::LevelNo == 30 ? "Main" : "GamePlay");
}

sl::Routine failcomplete::nextcall() {
  show(coinbar1, false, "coinbar1");
  co_await sl::WaitSeconds{3.5};
  engine().loadScene("GamePlay");
}

// The coin bar is hidden ahead of the wait, so it is gone while the loading panel is up.
sl::Routine failcomplete::homecall() {
  show(coinbar1, false, "coinbar1");
  co_await sl::WaitSeconds{3.5};
  engine().loadScene("Main");
}

sl::Routine failcomplete::nextcall2() {
  co_await sl::WaitSeconds{0.5};
  engine().loadScene("GamePlay");
  show(coinbar1, false, "coinbar1");
}

// ButtonFunction starts its routines by these strings, so a name changed here must change there
// too.
void failcomplete::describe(sl::TypeBuilder<failcomplete>& t) {
  t.field("Loadingpanel", &failcomplete::Loadingpanel)
      .field("completepanel", &failcomplete::completepanel)
      .field("completepanel1", &failcomplete::completepanel1)
      .field("failpanel", &failcomplete::failpanel)
      .field("coinbar1", &failcomplete::coinbar1)
      .field("TimeBar", &failcomplete::TimeBar)
      .method("ButtonFunction", &failcomplete::ButtonFunction)
      .routine("nextcall1", &failcomplete::nextcall1)
      .routine("nextcall", &failcomplete::nextcall)
      .routine("homecall", &failcomplete::homecall)
      .routine("nextcall2", &failcomplete::nextcall2);
}

SL_REGISTER(failcomplete);
