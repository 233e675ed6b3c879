#pragma once
// The pause panel: keeps the level's task line shown while the ride is paused, and hides
// the ride's time each time the panel is shown.
#include "platform/core/Behaviour.hpp"
#include "results/ResultUi.hpp"

class Pause : public sl::Behaviour {
 public:
  // Task lines, one per kind.
  sl::ObjectRef lvltimetxt, timelevl5txt, backfliptext, Mode2_txt, noCrashTxt, lvl16_25_26_29;
  sl::ObjectRef Time;  // hidden each time the panel is shown

  void onEnable() override;
  void start() override;
  void update() override;

  static void describe(sl::TypeBuilder<Pause>& t);

 private:
  results::TaskLines lines() const;
};
