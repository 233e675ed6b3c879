#pragma once
// The main menu: the main panel, the mode choice, the two level lists with their locks, the
// task panel of the chosen level, the loading panel, the exit confirmation and the coin
// panels. UI buttons call ButtonFunction or BuySystem with their own names, LevelFunction
// with their level number, or TaskNext.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace sl {
class SoundPlayer;
class UiText;
}  // namespace sl

class MenuManager2 : public sl::Behaviour {
 public:
  static inline int32_t LevelNo = 0;          // chosen level 0..29 (0..14 mode 1, 15..29 mode 2); 30 after the last
  static inline bool Mode_1 = false;          // mode 1 chosen in this run; never set back
  static inline bool Mode_2 = false;          // mode 2 chosen in this run; never set back
  static inline bool rewardedvideo = false;   // a rewarded video finished and waits to be credited

  /// Panels by index: 0 main, 1 modes, 2 forest levels, 3 sky levels, 4 task, 5 loading,
  /// 6 exit confirmation, 7 "more coins needed", 8 coin offers, 9 shown on return from a
  /// mode-1 level.
  std::vector<sl::ObjectRef> Panels;
  std::vector<sl::ObjectRef> levellock;       // 28 lock overlays; levellock[k] opens with "l(k+1)"
  sl::ObjectRef SoundOn;                      // shown while the music is off
  sl::ObjectRef Soundoff;                     // shown while the music is on
  sl::Ref<sl::SoundPlayer> BackgroundMusic;
  sl::ObjectRef animationpanel;               // entrance animation of the mode-1 level list
  sl::ObjectRef animationpanel1;              // entrance animation of the mode-2 level list
  sl::ObjectRef noCrashTxt, Mode2_txt, lvl16_25_26_29, lvltimetxt, backfliptext, timelevl5txt;
  sl::Ref<sl::UiText> levelTitle;             // "LEVEL 7" on the task panel (optional)
  sl::Ref<sl::UiText> coinText;               // the coin total in the top bar (optional)
  sl::Ref<sl::UiText> starText;               // the stars of every level, summed (optional)

  void start() override;
  /// The main dispatcher: the button's name, compared exactly.
  void ButtonFunction(const std::string& ButtonName);
  /// The coin panels' close buttons.
  void BuySystem(const std::string& button);
  /// A level button: chooses the level and shows its task panel.
  void LevelFunction(int LevelName);
  /// The task panel's go-on button: the garage the first time, the loading panel after.
  void TaskNext();

  static void describe(sl::TypeBuilder<MenuManager2>& t);

 private:
  void panel(int i, bool on);
  void coinOffer(int threshold);
  void showTaskLine();
  void applyMusic(float volume);
};
