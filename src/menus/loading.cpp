/*
 * Holds a loading panel up for a fixed time and then changes the scene. Each showing restarts both
 * the count and the Loading routine; the routine alone decides when to load, while update() only
 * draws the bar from its own sum of frame times.
 */
#include "menus/loading.hpp"

#include <algorithm>

#include "menus/SceneRefs.hpp"
#include "platform/core/Fields.hpp"
#include "platform/ui/UiElement.hpp"

namespace {
constexpr float kFirstWait = 0.7f, kSecondWait = 3.0f;
}

void loading::onEnable() {
  // The waits run on game time, so a scale left at 0 would hold the panel up forever.
  time().setTimeScale(1.0f);
  shown_ = 0.0f;
  startRoutine("Loading");
}

void loading::update() {
  shown_ += time().deltaTime();
  // Half the width at 1.85 s; the clamp stops a late frame from overfilling the bar.
  if (auto* fill = sl::live(progressFill))
    fill->size.x = progressWidth * std::clamp(shown_ / (kFirstWait + kSecondWait), 0.0f, 1.0f);
}

sl::Routine loading::Loading() {
  for (auto* ref : {&sbar, &cbar, &plus, &taskbtn, &backbtn, &coinads})
    if (sl::Object* o = sl::live(*ref)) o->setActive(false);
  co_await sl::WaitSeconds{kFirstWait};
  co_await sl::WaitSeconds{kSecondWait};
  if (sceneName.empty()) menus::warn(*this, "sceneName is empty: nothing to load");
  else engine().loadScene(sceneName);
}

void loading::describe(sl::TypeBuilder<loading>& t) {
  t.field("sceneName", &loading::sceneName)
      .field("sbar", &loading::sbar)
      .field("cbar", &loading::cbar)
      .field("plus", &loading::plus)
      .field("taskbtn", &loading::taskbtn)
      .field("backbtn", &loading::backbtn)
      .field("coinads", &loading::coinads)
      .field("progressFill", &loading::progressFill)
      .field("progressWidth", &loading::progressWidth)
      .routine("Loading", &loading::Loading);
}

SL_REGISTER(loading);
