#pragma once
// A pressable control over its box. It draws nothing itself: put a UiPanel (and a UiText
// or UiIcon) on it. While held it and its subtree are drawn darker and slightly smaller;
// under the mouse, lighter. A disabled button is drawn greyed and takes no input.
//
//   {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "LevelFunction", "int": 3}}
//   {"type": "UiButton", "onPress": {"target": "/Bike", "method": "AccelerateStart"},
//                        "onRelease": {"target": "/Bike", "method": "AccelerateStop"}}
//
// onPress runs when the first finger goes down on it, onRelease when the last finger
// holding it lifts or slides off (or the button is hidden or disabled while held), and
// onClick when a finger that went down on it lifts on it. Fields: onClick, onPress,
// onRelease (see UiCall.hpp), pressScale (size while held, default 0.94).
#include <vector>

#include "platform/ui/UiCall.hpp"
#include "platform/ui/UiPart.hpp"

namespace sl {

class UiButton : public UiControl {
 public:
  UiCall onClick;
  UiCall onPress;
  UiCall onRelease;
  float pressScale = 0.94f;

  /// True while at least one finger holds the button.
  bool held() const { return !holders_.empty(); }
  /// How many fingers hold it.
  int holdCount() const { return int(holders_.size()); }

  bool pointerDown(int finger, glm::vec2 p) override;
  bool pointerMove(int finger, glm::vec2 p) override;
  void pointerUp(int finger, glm::vec2 p) override;
  void pointerCancel(int finger) override;
  UiFeedback feedback(bool hovered) const override;
  static void describe(TypeBuilder<UiButton>& t);

 private:
  /// Drops a finger; true when it held the button.
  bool letGo(int finger);
  std::vector<int> holders_;
};

}  // namespace sl
