#include "results/failcompletepanel.hpp"

#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/ResultUi.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

void failcompletepanel::onEnable() {
  results::setShown(*this, starbar2, false, "starbar2");
  results::setShown(*this, coinbar2, false, "coinbar2");
  // Only a fallback: the level timer writes "TotalTime" every frame of a ride. On the very
  // first showing this is one frame's time, since start (which sets 1) runs after it.
  tmer += time().deltaTime();
  results::setText(*this, coins1, std::to_string(BodyTrigger::Coinss), "coins1");
  results::setText(*this, timerr, results::generalNumber(store().getFloat(keys::TotalTime, tmer)), "timerr");
  results::setText(*this, failtxt, std::to_string(BodyTrigger::mainfail), "failtxt");
}

void failcompletepanel::start() {
  tmer = 1.0f;
  if (auto own = object().getShared<sl::UiText>()) timerr = own;
  else results::sceneError(*this, "no UI text on its own object for the time");
}

void failcompletepanel::describe(sl::TypeBuilder<failcompletepanel>& t) {
  t.field("coins1", &failcompletepanel::coins1)
      .field("timerr", &failcompletepanel::timerr)
      .field("failtxt", &failcompletepanel::failtxt)
      .field("starbar2", &failcompletepanel::starbar2)
      .field("coinbar2", &failcompletepanel::coinbar2);
}

SL_REGISTER(failcompletepanel);
