#pragma once
// Scripted input: a text timeline, one event a line, "SECONDS VERB ARGS" in game
// seconds since the scene started. '#' starts a comment. Verbs:
//   key-down NAME | key-up NAME            (key names as the game reads them: up, w, space)
//   press OBJECT | release OBJECT | click OBJECT   (a finger on a UI button, by object name)
//   tilt X                                 (device acceleration x in g)
//   touch-down ID X Y | touch-move ID X Y | touch-up ID   (pixels at the 1280x720 reference)
//   next-scene                             (once its time is reached, wait for the next scene
//                                           load; the lines after it count from that scene's start.
//                                           A load before its time, with nothing else left
//                                           before it, is the load it waits for)
// At most 32 fingers are down at once.
// The same format records and replays rides.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sl {

class Input;

struct InputEvent {
  double time = 0;
  std::string verb;
  std::string name;  // key or object name
  int id = 0;
  float x = 0, y = 0;
  int line = 0;  // where it stands in the script, for messages
};

/// What presses and clicks on named UI objects go to (the UI layer provides it).
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void pressObject(const std::string& name) = 0;
  virtual void releaseObject(const std::string& name) = 0;
  virtual void clickObject(const std::string& name) = 0;
};

class InputScript {
 public:
  /// Fingers down at once that a script may hold; a touch-down past it is refused.
  static constexpr size_t kMaxTouches = 32;
  static constexpr double kMaxTime = 1e7;          // seconds
  static constexpr float kMaxTilt = 16;            // g
  static constexpr float kMaxPixels = 1e5f;        // either way from the screen's corner
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  /// Parses a timeline; on a bad line returns false with "FILE:LINE: reason" in error. Every
  /// step is linear in the number of events (fingers are capped at kMaxTouches).
  bool parse(const std::string& text, const std::string& label, std::string& error);
  bool load(const std::filesystem::path& file, std::string& error);
  /// Applies every event due by `sceneTime` that has not run yet.
  void apply(double sceneTime, Input& input, PointerTarget* pointer);
  /// Starts again from the first event (a new scene starts its clock at 0).
  void rewind() {
    next_ = 0;
    lastSceneTime_ = 0;
    waitingForScene_ = false;
  }
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<InputEvent>& events() const { return events_; }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  double lastSceneTime_ = 0;
  bool waitingForScene_ = false;
};

}  // namespace sl
