/*
 * Turns key, mouse and touch events into state that can be polled for one frame, and maps key
 * names to codes and back. Feeding calls update lasting state, such as held keys, together with
 * per-frame edges and movement sums. endFrame then clears the edges and sums but keeps what is
 * still held, so it must run after the frame's readers.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cctype>

namespace sl {
namespace {
struct Named { const char* name; Key key; };
constexpr Named kNamed[] = {
    {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left}, {"right", Key::Right},
    {"space", Key::Space}, {"return", Key::Return}, {"enter", Key::Return}, {"escape", Key::Escape},
    {"backspace", Key::Backspace}, {"tab", Key::Tab},
    {"left shift", Key::LeftShift}, {"right shift", Key::RightShift},
    {"left ctrl", Key::LeftCtrl}, {"right ctrl", Key::RightCtrl},
};
}  // namespace

Key keyFromName(std::string_view n) {
  for (auto& e : kNamed)
    if (n == e.name) return e.key;
  if (n.size() == 1) {
    char c = n[0];
    if (c >= 'a' && c <= 'z') return Key(int(Key::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return Key(int(Key::Num0) + (c - '0'));
  }
  // A lone "f" has already returned as the letter. "f12" builds v as 1, then 12, and gives F1 +
  // 11; "f0" and "f13" end as Key::None.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int v = 0;
    for (char c : n.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return Key::None;
      v = v * 10 + (c - '0');
    }
    if (v >= 1 && v <= 12) return Key(int(Key::F1) + v - 1);
  }
  return Key::None;
}

std::string keyName(Key k) {
  // The first match wins, so Key::Return gives "return", not its alias "enter".
  for (auto& e : kNamed)
    if (e.key == k) return e.name;
  int v = int(k);
  if (v >= int(Key::A) && v <= int(Key::Z)) return std::string(1, char('a' + v - int(Key::A)));
  if (v >= int(Key::Num0) && v <= int(Key::Num9)) return std::string(1, char('0' + v - int(Key::Num0)));
  if (v >= int(Key::F1) && v <= int(Key::F12)) {
    std::string s = "f";
    s += std::to_string(v - int(Key::F1) + 1);
    return s;
  }
  return "";
}

void Input::keyDown(Key k) {
  if (k == Key::None) return;
  // A repeated down while the key is held raises no second press.
  if (!held_[idx(k)]) pressed_[idx(k)] = true;
  held_[idx(k)] = true;
}

void Input::keyUp(Key k) {
  if (k == Key::None) return;
  if (held_[idx(k)]) released_[idx(k)] = true;
  held_[idx(k)] = false;
}

void Input::setWindowSize(int w, int h) {
  if (w > h) {
    // An existing LandscapeRight is kept; a square window counts as portrait.
    if (!isLandscape()) orientation_ = Orientation::LandscapeLeft;
  } else {
    orientation_ = Orientation::Portrait;
  }
}

void Input::touchDown(int id, glm::vec2 p) {
  // Ends a live touch with the same id, so at most one per id is still active.
  touchUp(id);
  touches_.push_back({id, p, {0, 0}, TouchPhase::Began});
}

void Input::touchMove(int id, glm::vec2 p) {
  for (auto& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) {
      // Several moves in one frame add up, and a new touch stays Began until endFrame.
      t.delta += p - t.position;
      t.position = p;
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
}

void Input::touchUp(int id) {
  for (auto& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) t.phase = TouchPhase::Ended;
}

void Input::mouseMove(glm::vec2 p) {
  mouseDelta_ += p - mouse_;
  mouse_ = p;
}

void Input::mouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  if (down && !mouseHeld_[b]) mousePressed_[b] = true;
  if (!down && mouseHeld_[b]) mouseReleased_[b] = true;
  mouseHeld_[b] = down;
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x / 10.f;
  // Pixel y grows downward, so moving 20 pixels down gives -2.
  if (name == "Mouse Y") return -mouseDelta_.y / 10.f;
  return 0;
}

void Input::endFrame() {
  pressed_.fill(false);
  released_.fill(false);
  mousePressed_.fill(false);
  mouseReleased_.fill(false);
  mouseDelta_ = {0, 0};
  // Ended touches stay listed until here so that readers see them once.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.delta = {0, 0};
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  }
}

}  // namespace sl
