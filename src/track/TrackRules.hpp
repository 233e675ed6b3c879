#pragma once
// The small rules of level play as plain functions: which end point a level uses, which
// level a finish unlocks, which paint a paint number names, how the HUD writes its figures.
#include <string>

namespace sl {
class Component;
class Object;
}  // namespace sl

namespace track {

/// The three end-point groups; each has its own end-point object, marker name, camera and fireworks.
enum class EndGroup { None, A, B, C };

/// The end-point group of level `level` given the mode flags (first match wins: A, B, C).
EndGroup endPointGroup(int level, bool mode1, bool mode2);
/// The marker object a group's end point is placed at: "Endpoint1", "Endpoint", "EndPoint"; "" for none.
const char* endPointMarker(EndGroup g);
const char* groupName(EndGroup g);

/// The saved key a finish of `level` writes 1 under: "l1".."l14" for 0..13, "l15".."l28" for 15..28, else "".
std::string unlockKeyAfterFinish(int level);

/// Where a paint number lands: bike material 0..3 and its texture 0..3; model -1 for none.
struct PaintSlot {
  int model = -1;
  int texture = -1;
};
/// 1..4 paint Bike_1 with texture v-1, 5..8 Bike_2 with v-5, and so on; 0 and anything else none.
PaintSlot paintSlot(int paintNumber);

/// The fail counter: "2/3".
std::string failText(int fails);
/// The timer: seconds with exactly one decimal, "12.3".
std::string timerText(float seconds);

/// Sets every mode flag a level of that mode implies: entering a level counts as having
/// chosen its mode, so a level reached by "next level" or from the garage keeps its finish.
void noteModeOfLevel(int level);

/// The object of a reference, or nullptr with one warning naming the scene, the object,
/// the behaviour and the field.
sl::Object* need(const sl::Component& self, sl::Object* target, const char* field);
/// Logs one warning naming where the scene data let the behaviour down.
void sceneWarn(const sl::Component& self, const std::string& what);

}  // namespace track
