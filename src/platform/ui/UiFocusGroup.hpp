#pragma once
// Marks a panel whose buttons a keyboard or a game controller can reach. While the panel is
// shown, the arrow keys (the d-pad, the stick) move a visible focus between its buttons and
// sliders, Return, Space or the controller's A presses the focused one, and Escape,
// Backspace or B presses its back button. When several marked panels are shown, the one
// with the highest priority owns the focus; among equals, the one drawn last (the popup on
// top). Screens without a marked panel (a riding HUD) keep the arrow keys to themselves.
//
//   {"type": "UiFocusGroup", "back": "Panel/Back", "first": "Panel/Play", "priority": 0}
//
// Fields: back (the button Escape presses; none: Escape does nothing here), first (the
// button focused when the panel comes up; none: the top-left one), priority.
#include "platform/ui/UiPart.hpp"

namespace sl {

class UiFocusGroup : public UiPart {
 public:
  ObjectRef back;
  ObjectRef first;
  int priority = 0;

  static void describe(TypeBuilder<UiFocusGroup>& t);
};

}  // namespace sl
