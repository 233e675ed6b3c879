/*
 * Gives the core tests behaviours whose effects can be read from outside: one logs its hooks to a
 * shared journal, one counts resumed waits and delayed calls, and one holds a field of each kind
 * the scene tests set. Each has a describe function that ties names to members, and scene files,
 * startRoutine and invoke use those names.
 */
#pragma once
// Small behaviours the core tests drive.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Fields.hpp"

namespace sltest {

/// Every hook call, as "name:hook", in order.
inline std::vector<std::string>& journal() {
  // One list for the whole program, as the function is inline and the variable static. It is not
  // emptied between tests, so a test clears it before counting.
  static std::vector<std::string> j;
  return j;
}

class Recorder : public sl::Behaviour {
 public:
  // Tells recorders apart in the journal: with "ads", update is noted as "ads:update".
  std::string label = "r";
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDestroy() override { note("destroy"); }
  static void describe(sl::TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }

 private:
  void note(const char* hook) { journal().push_back(label + ":" + hook); }
};

/// Waits, then counts; used for timed sequences and delayed calls.
class Waiter : public sl::Behaviour {
 public:
  float seconds = 0.5f;
  int done = 0;
  int calls = 0;
  // Stays -1 until WaitThenMark has resumed.
  long long doneFrame = -1;
  sl::Routine WaitThenMark() {
    // seconds is read when the routine gets here, so a value from a scene file applies if it was
    // set before the start.
    co_await sl::WaitSeconds{seconds};
    ++done;
    doneFrame = time().frameCount();
  }
  sl::Routine EndOfFrameTwice() {
    co_await sl::WaitEndOfFrame{};
    ++done;
    co_await sl::WaitEndOfFrame{};
    ++done;
  }
  void Mark() { ++calls; }
  // Routines are started by name with startRoutine, while Mark is a plain method reached through
  // invoke. An unlisted name makes either call return false.
  static void describe(sl::TypeBuilder<Waiter>& t) {
    t.field("seconds", &Waiter::seconds)
        .routine("WaitThenMark", &Waiter::WaitThenMark)
        .routine("EndOfFrameTwice", &Waiter::EndOfFrameTwice)
        .method("Mark", &Waiter::Mark);
  }
};

/// Every field kind a scene file can set.
class FieldHolder : public sl::Behaviour {
 public:
  // These defaults remain when a file leaves a field out; the prefab test relies on count being 3.
  bool flag = false;
  int count = 3;
  float speed = 60;
  std::string text = "hi";
  glm::vec3 offset{1, 2, 3};
  sl::ObjectRef target;
  // Written in a file as an object's path, but loading fails unless that object has a Waiter.
  sl::Ref<Waiter> waiter;
  std::vector<sl::ObjectRef> cameras;
  std::vector<float> values;
  static void describe(sl::TypeBuilder<FieldHolder>& t) {
    t.field("flag", &FieldHolder::flag)
        .field("count", &FieldHolder::count)
        .field("speed", &FieldHolder::speed)
        .field("text", &FieldHolder::text)
        .field("offset", &FieldHolder::offset)
        .field("target", &FieldHolder::target)
        .field("waiter", &FieldHolder::waiter)
        .field("cameras", &FieldHolder::cameras)
        .field("values", &FieldHolder::values);
  }
};

}  // namespace sltest
