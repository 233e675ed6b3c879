#include "platform/input/InputScript.hpp"

#include <algorithm>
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
    if (e.time < 0) return fail("time must not be negative");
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
    } else if (v == "touch-down" || v == "touch-move") {
      if (!(words >> e.id >> e.x >> e.y)) return fail(v + " needs ID X Y");
    } else if (v == "touch-up") {
      if (!(words >> e.id)) return fail("touch-up needs an ID");
    } else {
      return fail("unknown verb \"" + v + "\"");
    }
    std::string extra;
    if (v != "press" && v != "release" && v != "click" && (words >> extra))
      return fail("unexpected \"" + extra + "\" at the end of the line");
    events_.push_back(e);
  }
  // Events of equal time keep their file order.
  std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return true;
}

bool InputScript::load(const std::filesystem::path& file, std::string& error) {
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
  while (next_ < events_.size() && events_[next_].time <= sceneTime + 1e-9) {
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
