/*
 * Turns a level file into live track objects in one pass when the component wakes. The data is
 * parsed and checked, built under a holder object, checked again as built, and then the shared
 * props are moved into place. A missing or refused file is replaced by a practice level that takes
 * the same build path but skips both checks.
 */
#include "track/LevelTrack.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "track/LevelBuild.hpp"
#include "track/LevelCheck.hpp"
#include "track/LevelFile.hpp"

void LevelTrack::awake() { build(); }

void LevelTrack::build() {
  // The outcome doubles as the built flag: every path below changes it, so a second call adds no
  // second track.
  if (outcome != Outcome::NotBuilt) return;
  std::filesystem::path full = scene().hasEngine() ? engine().assets() / file : std::filesystem::path(file);
  level::LevelData data;
  std::ifstream in(full);
  if (file.empty() || !in) {
    outcome = Outcome::Practice;
    message = (file.empty() ? std::string("LevelTrack: no file given") : file + ": not found") +
              "; building a flat practice strip";
    sl::log::warn(message);
    data = level::practiceLevel(level::levelNumberFromName(file), file);
  } else {
    std::stringstream text;
    text << in.rdbuf();
    try {
      data = level::parseLevel(text.str(), file);
      // Reached only when parsing did not throw; a LevelError leaves data to be filled by the
      // practice level below.
      outcome = Outcome::Built;
    } catch (const level::LevelError& e) {
      outcome = Outcome::Refused;
      message = std::string(e.what()) + "; building a flat practice strip instead";
      sl::log::error(message);
      data = level::practiceLevel(level::levelNumberFromName(file), file);
    }
  }
  level = data.level;
  if (outcome == Outcome::Built) {
    problems = level::checkData(data);
    for (auto& p : problems) sl::log::warn(p);
  }

  // Built under an inactive holder, so every component has its fields before it wakes.
  sl::Object& holder = scene().create("Track", &object());
  holder.setActive(false);
  std::vector<level::PropPlace> props = level::buildLevel(holder, data);
  holder.setActive(true);
  // Runs after the holder is active again, so the check sees the track in its woken state.
  if (outcome == Outcome::Built)
    for (auto& p : level::checkBuilt(object(), data.level)) {
      sl::log::warn(p);
      problems.push_back(p);
    }

  // One set of shared props serves every level: put them where this level wants them.
  for (const auto& p : props) {
    sl::Object* prop = scene().findPath("Props/" + p.prop);
    if (!prop) {
      sl::log::warn(file, ": ", p.piece, ": no object /Props/", p.prop, " in the scene to place");
      continue;
    }
    // The place is given in the holder's space; w = 1 makes the matrix apply its translation as
    // well as rotation and scale.
    prop->setPosition(glm::vec3(holder.worldMatrix() * glm::vec4(p.at, 1)));
  }
}

void LevelTrack::describe(sl::TypeBuilder<LevelTrack>& t) { t.field("file", &LevelTrack::file); }

SL_REGISTER(LevelTrack);
