#pragma once
// On the time text of a result panel: shows the ride's coins, time and fail count each
// time the panel is shown, and hides the star and coin bars behind it.
#include "platform/core/Behaviour.hpp"

namespace sl {
class UiText;
}

class failcompletepanel : public sl::Behaviour {
 public:
  static inline float tmer = 0.0f;  // time shown when the saved "TotalTime" is absent

  sl::Ref<sl::UiText> coins1;   // coins of the ride
  sl::Ref<sl::UiText> timerr;   // the ride's time; the text on this object from the first start on
  sl::Ref<sl::UiText> failtxt;  // fails of the attempt
  sl::ObjectRef starbar2;       // hidden when the panel is shown
  sl::ObjectRef coinbar2;       // hidden when the panel is shown

  void onEnable() override;
  void start() override;

  static void describe(sl::TypeBuilder<failcompletepanel>& t);
};
