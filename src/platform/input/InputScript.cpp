#include "platform/input/InputScript.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"

namespace sl {

bool InputScript::parse(const std::string& text, const std::string& label, std::string& error) {
  events_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = label + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    InputEvent e;
    if (!(words >> e.time)) {
      std::string rest;
      if (std::istringstream(line) >> rest) return fail("expected a time in seconds first");
      continue;  // blank line
    }
    e.line = lineNo;
    if (e.time < 0) return fail("time must not be negative");
    if (!std::isfinite(e.time) || e.time > kMaxTime)
      return fail("time must be at most " + std::to_string(int(kMaxTime)) + " seconds");
    if (!(words >> e.verb)) return fail("missing verb after the time");
    const std::string& v = e.verb;
    if (v == "key-down" || v == "key-up") {
      if (!(words >> e.name)) return fail(v + " needs a key name");
      if (keyFromName(e.name) == Key::None) return fail("unknown key \"" + e.name + "\"");
    } else if (v == "press" || v == "release" || v == "click") {
      std::getline(words >> std::ws, e.name);  // object names may hold spaces
      while (!e.name.empty() && std::isspace(static_cast<unsigned char>(e.name.back()))) e.name.pop_back();
      if (e.name.empty()) return fail(v + " needs an object name");
    } else if (v == "tilt") {
      if (!(words >> e.x)) return fail("tilt needs an acceleration in g");
      if (!(std::abs(e.x) <= kMaxTilt)) return fail("tilt must be from -16 to 16 g");
    } else if (v == "touch-down" || v == "touch-move") {
      if (!(words >> e.id >> e.x >> e.y)) return fail(v + " needs ID X Y");
      if (!(std::abs(e.x) <= kMaxPixels && std::abs(e.y) <= kMaxPixels))
        return fail(v + ": X and Y must lie within 100000 pixels of the screen");
    } else if (v == "touch-up") {
      if (!(words >> e.id)) return fail("touch-up needs an ID");
    } else if (v == "next-scene") {
      // A barrier: the lines after it count from the start of the next scene loaded.
    } else {
      return fail("unknown verb \"" + v + "\"");
    }
    std::string extra;
    if (v != "press" && v != "release" && v != "click" && (words >> extra))
      return fail("unexpected \"" + extra + "\" at the end of the line");
    events_.push_back(e);
  }
  // Events of equal time keep their file order. Each stretch up to a next-scene barrier has
  // its own clock, so each is put in order on its own, the barrier last.
  auto byTime = [](auto& a, auto& b) { return a.time < b.time; };
  for (auto from = events_.begin(); from != events_.end();) {
    auto to = std::find_if(from, events_.end(), [](const InputEvent& e) { return e.verb == "next-scene"; });
    std::stable_sort(from, to, byTime);
    if (to != events_.end() && to != from && std::prev(to)->time > to->time) to->time = std::prev(to)->time;
    from = to == events_.end() ? to : std::next(to);
  }
  // A screen reports a few fingers at once; more would only be a runaway script.
  std::vector<int> down;  // at most kMaxTouches ids, so each step stays constant
  for (const InputEvent& e : events_) {
    auto it = std::find(down.begin(), down.end(), e.id);
    if (e.verb == "touch-down" && it == down.end()) {
      if (down.size() >= kMaxTouches) {
        lineNo = e.line;
        events_.clear();
        return fail("more than " + std::to_string(kMaxTouches) + " fingers down at once (touch-down " +
                    std::to_string(e.id) + ")");
      }
      down.push_back(e.id);
    } else if (e.verb == "touch-up" && it != down.end()) {
      down.erase(it);
    }
  }
  return true;
}

bool InputScript::load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = file.string() + ": cannot be read (missing)";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = file.string() + ": cannot be read (not a file)";
    return false;
  }
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
    error = file.string() + ": too large (at most 64 MB)";
    return false;
  }
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return parse(buf.str(), file.string(), error);
}

void InputScript::apply(double sceneTime, Input& input, PointerTarget* pointer) {
  // A scene load restarts the clock, which is how a waiting barrier sees it.
  const bool newScene = sceneTime + 1e-9 < lastSceneTime_;
  lastSceneTime_ = sceneTime;
  if (waitingForScene_) {
    if (!newScene) return;
    waitingForScene_ = false;
  } else if (newScene && next_ < events_.size() && events_[next_].verb == "next-scene") {
    ++next_;  // the load came before the barrier's time: it is the load the barrier waits for
  }
  while (next_ < events_.size() && events_[next_].time <= sceneTime + 1e-9) {
    if (events_[next_].verb == "next-scene") {
      ++next_;
      waitingForScene_ = true;
      return;
    }
    // A frame reports at most kMaxTouches touches (lifted ones stay listed until it ends);
    // further fingers wait for the next frame, so no frame's work grows with the script.
    if (events_[next_].verb == "touch-down" && input.touches().size() >= kMaxTouches) break;
    const InputEvent& e = events_[next_++];
    const std::string& v = e.verb;
    if (v == "key-down") input.keyDown(keyFromName(e.name));
    else if (v == "key-up") input.keyUp(keyFromName(e.name));
    else if (v == "tilt") input.setAcceleration({e.x, 0, 0});
    else if (v == "touch-down") input.touchDown(e.id, {e.x, e.y});
    else if (v == "touch-move") input.touchMove(e.id, {e.x, e.y});
    else if (v == "touch-up") input.touchUp(e.id);
    else if (!pointer) log::warn("input script: no UI to ", v, " \"", e.name, "\"");
    else if (v == "press") pointer->pressObject(e.name);
    else if (v == "release") pointer->releaseObject(e.name);
    else if (v == "click") pointer->clickObject(e.name);
  }
}

}  // namespace sl
