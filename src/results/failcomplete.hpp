#pragma once
// The buttons of the result panels: page two of the complete panel, the next level, a
// restart, home, or the menu's level lists. Leaving the scene always waits a little first,
// in a timed sequence; this behaviour sits on an object that stays shown meanwhile.
#include <string>

#include "platform/core/Behaviour.hpp"

class failcomplete : public sl::Behaviour {
 public:
  static inline bool lvls_mode1 = false;  // left a mode-1 level for the level lists
  static inline bool lvls_mode2 = false;  // left a mode-2 level for the level lists

  sl::ObjectRef Loadingpanel;    // shown while a scene change waits
  sl::ObjectRef completepanel;   // page one of the complete panel
  sl::ObjectRef completepanel1;  // page two
  sl::ObjectRef failpanel;
  sl::ObjectRef coinbar1;        // shown on page two
  sl::ObjectRef TimeBar;         // the ride's time

  void start() override;
  /// The result buttons, by their exact names: "Next", "NextLvl", "Restart", "Home",
  /// "Levels". Any other name does nothing.
  void ButtonFunction(const std::string& ButtonName);

  static void describe(sl::TypeBuilder<failcomplete>& t);

 private:
  sl::Routine nextcall1();  // 0.1 s, then the next level (the menu after level 29)
  sl::Routine nextcall();   // 3.5 s, then this level again
  sl::Routine homecall();   // 3.5 s, then the menu
  sl::Routine nextcall2();  // 0.5 s, then this level again; no button starts it
  void show(const sl::ObjectRef& r, bool on, const char* field);
};
