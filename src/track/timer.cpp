#include "track/timer.hpp"

#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "state/SavedKeys.hpp"
#include "track/TrackRules.hpp"

void timer::start() {
  // The count starts at one second, so even the quickest ride never shows 0.0.
  tmer = 1.0f;
  time = object().get<sl::UiText>();
  if (!time) track::sceneWarn(*this, "its object has no UiText to show the time in");
  else time->setText(track::timerText(tmer));
}

void timer::update() {
  tmer += Behaviour::time().deltaTime();
  store().setFloat(keys::TotalTime, tmer);
  if (time) time->setText(track::timerText(tmer));
}

void timer::describe(sl::TypeBuilder<timer>&) {}

SL_REGISTER(timer);
