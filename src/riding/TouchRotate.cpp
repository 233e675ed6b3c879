/*
 * Plays the assigned sound on each press of its object; without a live sound, a press only logs.
 */
#include "riding/TouchRotate.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"

void TouchRotate::onPress() {
  sl::log::info("iiii");
  if (auto* a = sl::live(audioData)) a->play();  // restarts a sound still playing
}

void TouchRotate::describe(sl::TypeBuilder<TouchRotate>& t) { t.field("audioData", &TouchRotate::audioData); }

SL_REGISTER(TouchRotate);
