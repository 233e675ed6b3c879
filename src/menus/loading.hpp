#pragma once
// A loading panel: showing it hides six bars and buttons of the screen behind, waits
// 0.7 s and 3 s more of game time, then loads the scene named on it. While it waits a
// progress bar fills over the same 3.7 s.
#include <string>

#include "platform/core/Behaviour.hpp"

namespace sl {
class UiElement;
}

class loading : public sl::Behaviour {
 public:
  std::string sceneName;  // the scene to load
  sl::ObjectRef sbar, cbar, plus, taskbtn, backbtn, coinads;
  sl::Ref<sl::UiElement> progressFill;  // the bar's fill, widened from 0 to progressWidth (optional)
  float progressWidth = 0.0f;           // reference px of the full bar

  void onEnable() override;
  void update() override;
  /// Seconds of game time the panel has been shown in this showing.
  float shownFor() const { return shown_; }
  static void describe(sl::TypeBuilder<loading>& t);

 private:
  sl::Routine Loading();
  float shown_ = 0.0f;
};
