#pragma once
// The scene's UI: once a frame, after lateUpdate, it lays out every UI part, hands this
// frame's pointers to the controls under them and builds the draw list, parents before
// children and siblings in order. Get it with scene.system<UiSystem>(); UI components
// create it when they wake.
//
// Pointers: each touch in Input is a finger with its own id (>= 0); the mouse's left
// button is the finger -1. Input holds positions stretched to the 1280x720 reference
// whatever the window's shape (the SDL feed does px * 1280 / windowWidth), while the canvas
// keeps square reference px and grows on the long side (UiCanvas). So a point becomes
// canvas = input * canvas.size / (1280, 720): on a 16:9 window the two agree, on a
// 2400x1080 window input x 1184 is canvas x 1480 of 1600. Scripted touch-down coordinates
// are input positions too.
//
// Fingers: a finger that goes down on a button holds it (onPress) until it lifts (onRelease,
// then onClick if it lifts on the button) or slides off (onRelease only). Several fingers
// hold several buttons at once. A finger that goes down on no UI part goes to
// onWorldPress; one that lands on a panel goes nowhere.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/render/Ui.hpp"
#include "platform/ui/UiFocus.hpp"
#include "platform/ui/UiPart.hpp"

namespace sl {

class UiButton;

class UiSystem final : public SceneSystem, public PointerTarget {
 public:
  /// Registers itself as the engine's PointerTarget (scripted press/release/click).
  explicit UiSystem(Scene& scene);
  /// Unregisters the PointerTarget if it is still this one.
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// The window size in px the UI is shown in (default 1280x720); sets the canvas.
  void setWindowSize(glm::vec2 px);
  const gfx::UiCanvas& canvas() const { return canvas_; }
  /// This frame's UI in canvas coordinates, every element anchored top-left.
  const gfx::UiDrawList& drawList() const { return draw_; }

  /// Called with the canvas point when a pointer goes down on no UI part (world presses).
  std::function<void(glm::vec2 canvasPoint)> onWorldPress;
  /// Turns a UiImage's image name into a texture (the app wires the renderer's loader).
  std::function<gfx::TextureId(const std::string& image)> textureLookup;

  /// Lays out, handles this frame's pointers and builds the draw list (the scene calls it).
  void endOfUpdates() override;
  /// Lays out and rebuilds the draw list now, taking no input (tests, tools).
  void refresh();

  /// An Input position (1280x720 reference, stretched) as a canvas point.
  glm::vec2 inputToCanvas(glm::vec2 p) const {
    return p * canvas_.size / glm::vec2(gfx::kUiReferenceWidth, gfx::kUiReferenceHeight);
  }
  /// The enabled control under a canvas point in the latest layout, or nullptr.
  UiControl* controlAt(glm::vec2 p) const;
  /// True when a canvas point is over a UI part that takes or blocks presses.
  bool blocksAt(glm::vec2 p) const;
  /// Fingers down right now (touches, mouse, scripted), on UI or not. Touch ids are >= 0.
  int fingersDown() const { return int(fingers_.size()); }

  /// Scripted input: a finger goes down on the active button of that object name (at the
  /// next UI pass), holding it until releaseObject. A warning if there is no such button.
  void pressObject(const std::string& name) override;
  /// Scripted input: the finger of an earlier pressObject lifts on the button (onRelease, onClick).
  void releaseObject(const std::string& name) override;
  /// Scripted input: press and release at once.
  void clickObject(const std::string& name) override;

  /// The keyboard and controller focus (UiFocusGroup panels).
  UiFocus& focus() { return focus_; }
  const UiFocus& focus() const { return focus_; }

  /// Drops every reference to a control that goes away (UiControl::onDestroy calls it).
  void forget(UiControl& c);

 private:
  struct Node;
  struct Hit {
    UiBox box;
    UiControl* control;  // nearest enabled control at or above the part; null over a plain panel
  };
  struct Finger {
    int id;
    std::weak_ptr<UiControl> control;  // empty: the finger holds nothing
    bool scripted;
  };
  enum class ScriptVerb { Press, Release, Click };
  struct ScriptOp {
    ScriptVerb verb;
    std::string name;
  };

  void layout(bool drawing);
  void visit(Object& o, const Node& parent, bool drawing, UiDrawBuilder* out);
  void handlePointers();
  void runScript(const ScriptOp& op);
  void fingerDown(int id, glm::vec2 p, bool scripted);
  void fingerMove(int id, glm::vec2 p);
  void fingerUp(int id, glm::vec2 p);
  Finger* finger(int id);
  const Hit* hitAt(glm::vec2 p) const;
  UiButton* buttonNamed(const std::string& name) const;

  Scene& scene_;
  gfx::UiCanvas canvas_;
  gfx::UiDrawList draw_;
  std::vector<Hit> hits_;
  std::vector<UiControl*> controls_;  // enabled controls of the latest layout, in hierarchy order
  std::vector<Finger> fingers_;
  std::vector<ScriptOp> script_;
  std::vector<ScriptOp> scriptNow_;
  std::weak_ptr<UiControl> hovered_;
  UiControl* hoveredNow_ = nullptr;  // hovered_ during a layout pass
  unsigned stamp_ = 0;
  bool mouseSeen_ = false;
  int nextScriptFinger_ = -2;
  UiFocus focus_;
};

}  // namespace sl
