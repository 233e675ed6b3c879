#pragma once
// Keyboard and controller focus over the UI: one focused control at a time, inside the shown
// UiFocusGroup that owns the focus (see UiFocusGroup.hpp for the keys). The UiSystem runs it
// once a frame after the pointers, and draws its ring over everything else.
//
// Moving: a direction goes to the nearest control that way, by the gap between edges:
// first among the controls level with this one (a row, a column), else among those wholly
// beyond it, weighing sideways distance twice; at an edge the focus stays. A held direction repeats after
// 0.4 s, every 0.12 s of real time (pausing does not slow it). A focused slider takes left
// and right as steps of a tenth of its range instead.
// A marked panel that comes up takes no key of that frame (the Escape that paused a ride
// does not also press the pause panel's way back).
// Showing: the ring is shown from start and after any focus key, hidden once a finger or
// the mouse presses; the first key after hiding only shows it again, on the same control.
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/ui/UiDraw.hpp"

namespace sl {

class UiControl;
class UiFocusGroup;

class UiFocus {
 public:
  /// The focused control, or nullptr (no marked panel shown).
  UiControl* focused() const { return focused_.lock().get(); }
  /// True while the ring is drawn.
  bool ringShown() const { return ringShown_ && focused(); }
  /// Moves the focus to a control (tests, behaviours that open a panel on a chosen button).
  void focus(UiControl& c);

  // Driven by the UiSystem.
  /// A new layout pass begins: forgets the groups of the last one.
  void beginLayout() { groups_.clear(); }
  /// A shown group met in hierarchy order during the layout pass.
  void noteGroup(UiFocusGroup& g) { groups_.push_back(&g); }
  /// After the pointers: reads the focus keys and acts on the controls laid out this pass
  /// that `reachable` allows (those a tap on their centre would reach).
  void update(Input& in, float realDelta, const std::vector<UiControl*>& controls,
              const std::function<bool(const UiControl&)>& reachable);
  /// Appends the ring around the focused control, if it is among the controls laid out.
  void draw(UiDrawBuilder& out, double realTime, const std::vector<UiControl*>& laidOut) const;

 private:
  enum class Dir { None, Up, Down, Left, Right };
  UiFocusGroup* owner() const;
  void gather(const UiFocusGroup& g, const std::vector<UiControl*>& controls,
              const std::function<bool(const UiControl&)>& reachable);
  UiControl* firstOf(const UiFocusGroup& g) const;
  UiControl* neighbour(const UiControl& from, Dir d) const;
  Dir heldDirection(const Input& in) const;
  static void click(UiControl& c);

  std::vector<UiFocusGroup*> groups_;    // shown groups of the latest layout pass
  std::vector<UiControl*> candidates_;   // the owner's focusable controls, this frame
  std::weak_ptr<UiControl> focused_;
  std::weak_ptr<UiFocusGroup> ownerSeen_;  // the owner of the last update, to spot a change
  Dir repeatDir_ = Dir::None;
  float repeatIn_ = 0.0f;
  bool ringShown_ = true;
};

}  // namespace sl
