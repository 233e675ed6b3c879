#pragma once
// The input state behaviours read each frame: keys by name or code, mouse, touches,
// device tilt and screen orientation. The window (SDL) or a script feeds it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sl {

/// Key codes of the game (stable numbers, not SDL's).
enum class Key : int {
  None = 0,
  Up, Down, Left, Right, Space, Return, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  LeftShift, RightShift, LeftCtrl, RightCtrl,
  Count
};

/// "up", "down", "left", "right", "space", "return", "escape", "a".."z", "0".."9", "f1".."f12"; Key::None if unknown.
Key keyFromName(std::string_view name);
std::string keyName(Key k);

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  glm::vec2 position{0};  // pixels at the 1280x720 reference, origin top-left
  glm::vec2 delta{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Reading (behaviours).
  bool held(Key k) const { return !keysCaptured_ && held_[idx(k)]; }
  bool pressed(Key k) const { return !keysCaptured_ && pressed_[idx(k)]; }
  bool released(Key k) const { return !keysCaptured_ && released_[idx(k)]; }
  bool held(std::string_view name) const { return held(keyFromName(name)); }
  bool pressed(std::string_view name) const { return pressed(keyFromName(name)); }
  bool released(std::string_view name) const { return released(keyFromName(name)); }
  /// Device acceleration in g; x is the tilt the bike reads. Zero without a source.
  glm::vec3 acceleration() const { return accel_; }
  Orientation orientation() const { return orientation_; }
  bool isLandscape() const { return orientation_ == Orientation::LandscapeLeft || orientation_ == Orientation::LandscapeRight; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
  glm::vec2 mousePosition() const { return mouse_; }  // reference pixels
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  bool mouseHeld(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
  bool mousePressed(int button) const { return button >= 0 && button < 3 && mousePressed_[button]; }
  bool mouseReleased(int button) const { return button >= 0 && button < 3 && mouseReleased_[button]; }
  /// "Mouse X" / "Mouse Y": pointer movement this frame in reference pixels / 10 (y up).
  float axis(std::string_view name) const;

  // Feeding (window, script, tests). A key that goes down and up within one frame
  // counts as pressed and released in that frame and is not held afterwards.
  void keyDown(Key k);
  void keyUp(Key k);
  void setAcceleration(const glm::vec3& g) { accel_ = g; }
  /// Sets orientation from the window size: landscape when wider than tall.
  void setWindowSize(int w, int h);
  void setOrientation(Orientation o) { orientation_ = o; }
  void touchDown(int id, glm::vec2 p);
  void touchMove(int id, glm::vec2 p);
  void touchUp(int id);
  void mouseMove(glm::vec2 p);
  void mouseButton(int button, bool down);
  /// Clears the per-frame pressed/released flags and ended touches; called by the engine after each frame.
  void endFrame();
  /// While captured (a full-screen ad has the keyboard) every key reads as up; the keys'
  /// state is still kept, so a key held through it reads held again afterwards.
  void setKeysCaptured(bool on) { keysCaptured_ = on; }
  bool keysCaptured() const { return keysCaptured_; }

 private:
  static size_t idx(Key k) { return size_t(k) < size_t(Key::Count) ? size_t(k) : 0; }
  std::array<bool, size_t(Key::Count)> held_{}, pressed_{}, released_{};
  glm::vec3 accel_{0};
  Orientation orientation_ = Orientation::LandscapeLeft;
  std::vector<Touch> touches_;
  bool multiTouch_ = false;
  glm::vec2 mouse_{0}, mouseDelta_{0};
  std::array<bool, 3> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
  bool keysCaptured_ = false;
};

}  // namespace sl
