#pragma once
// On a result panel: banks the ride's coins into the saved total each time the panel is
// shown, shows the new total, and keeps the level's task line shown.
#include "platform/core/Behaviour.hpp"
#include "results/ResultUi.hpp"

namespace sl {
class UiText;
}

class failcompletecoins : public sl::Behaviour {
 public:
  sl::Ref<sl::UiText> coins;  // the saved coin total
  // Task lines, one per kind.
  sl::ObjectRef backfliptext, timelevl5txt, lvltimetxt, noCrashTxt, lvl16_25_26_29, Mode2_txt;

  void onEnable() override;
  void start() override;
  void update() override;

  static void describe(sl::TypeBuilder<failcompletecoins>& t);

 private:
  results::TaskLines lines() const;
};
