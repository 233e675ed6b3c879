#include "track/TrackRules.hpp"

#include <cmath>
#include <cstdio>

#include "menus/MenuManager2.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace track {

EndGroup endPointGroup(int L, bool mode1, bool mode2) {
  switch (L) {
    case 19: return mode2 ? EndGroup::A : EndGroup::None;
    case 21: case 23: case 25: case 26: case 28: return EndGroup::A;
    case 15: return mode2 ? EndGroup::B : EndGroup::None;
    case 16: case 17: case 18: case 20: case 22: case 24: case 27: case 29: return EndGroup::B;
    default: break;
  }
  // Negative numbers are "14 or less" too; the level set-up never lets one through.
  if (L <= 14 && mode1) return EndGroup::C;
  return EndGroup::None;
}

const char* endPointMarker(EndGroup g) {
  switch (g) {
    case EndGroup::A: return "Endpoint1";
    case EndGroup::B: return "Endpoint";
    case EndGroup::C: return "EndPoint";
    case EndGroup::None: break;
  }
  return "";
}

const char* groupName(EndGroup g) {
  switch (g) {
    case EndGroup::A: return "A";
    case EndGroup::B: return "B";
    case EndGroup::C: return "C";
    case EndGroup::None: break;
  }
  return "none";
}

std::string unlockKeyAfterFinish(int L) {
  // The last level of each mode (14, 29) opens nothing; mode 2's keys are numbered from its first level.
  if (L >= 0 && L <= 13) return "l" + std::to_string(L + 1);
  if (L >= 15 && L <= 28) return "l" + std::to_string(L);
  return "";
}

PaintSlot paintSlot(int v) {
  if (v < 1 || v > 16) return {};
  return {(v - 1) / 4, (v - 1) % 4};
}

std::string failText(int fails) { return std::to_string(fails) + "/3"; }

std::string timerText(float seconds) {
  char buf[32];
  // Rounds half away from zero like the usual "F1" format; %.1f alone would round 0.25 down.
  double r = std::round(double(seconds) * 10.0) / 10.0;
  if (r == 0) r = 0;  // no "-0.0"
  std::snprintf(buf, sizeof buf, "%.1f", r);
  return buf;
}

void noteModeOfLevel(int L) {
  if (L >= 0 && L <= 14) MenuManager2::Mode_1 = true;
  else if (L >= 15 && L <= 29) MenuManager2::Mode_2 = true;
}

void sceneWarn(const sl::Component& self, const std::string& what) {
  std::string scene = self.object().scene().name();
  sl::log::warn(scene, ": ", self.object().path(), ": ", self.type().name, ": ", what);
}

sl::Object* need(const sl::Component& self, sl::Object* target, const char* field) {
  if (!target) sceneWarn(self, std::string(field) + " is not set or is gone");
  return target;
}

}  // namespace track
