// Behaviour types run in their execution order within each hook phase (lower first,
// default 0), and in creation order within one order.
#include <gtest/gtest.h>

#include "TestBehaviours.hpp"
#include "platform/core/Engine.hpp"

using namespace sltest;
using Journal = std::vector<std::string>;

namespace {
constexpr double kFrame = 0.02;  // one physics step per frame

struct EarlyRecorder : Recorder {
  static void describe(sl::TypeBuilder<EarlyRecorder>& t) { t.order(-10); }
};
struct LateRecorder : Recorder {
  static void describe(sl::TypeBuilder<LateRecorder>& t) { t.order(10); }
};
/// Creates one more behaviour of each order from inside its own update, once.
struct Spawner : sl::Behaviour {
  void update() override {
    // Without this guard each frame would add three more behaviours and the expected lists would
    // not hold.
    if (done) return;
    done = true;
    // Created in the order late, early, zero, which differs from the order they must run in, so
    // creation order alone cannot produce the expected list.
    add<LateRecorder>("late-new");
    add<EarlyRecorder>("early-new");
    add<Recorder>("zero-new");
  }
  template <class T> void add(const char* label) {
    auto& o = scene().create(label);
    o.add<T>()->label = label;
  }
  bool done = false;
  // Sets no order, so the spawner runs at the default 0, after the early recorder and before
  // "zero".
  static void describe(sl::TypeBuilder<Spawner>&) {}
};
}  // namespace

SL_REGISTER(EarlyRecorder);
SL_REGISTER(LateRecorder);
SL_REGISTER(Spawner);

namespace {
template <class T> void add(sl::Scene& s, const char* label) { s.create(label).add<T>()->label = label; }

// Keeps the entries that end in the given hook and strips the colon and hook name: "early1:update"
// with "update" gives "early1".
Journal hook(const Journal& j, const std::string& h) {
  Journal out;
  for (auto& e : j)
    if (e.size() > h.size() && e.compare(e.size() - h.size(), h.size(), h) == 0) out.push_back(e.substr(0, e.size() - h.size() - 1));
  return out;
}
}  // namespace

TEST(ExecutionOrder, LowerOrdersFirstThenCreationOrderInEveryPhase) {
  journal().clear();
  sl::Engine engine;
  auto& s = engine.newScene("t");
  // Added in mixed order on purpose, with two of each kind to show creation order within one
  // execution order.
  add<LateRecorder>(s, "late1");
  add<Recorder>(s, "zero1");
  add<EarlyRecorder>(s, "early1");
  add<Recorder>(s, "zero2");
  add<LateRecorder>(s, "late2");
  add<EarlyRecorder>(s, "early2");
  // Drops the awake and enable entries written while the objects were being created.
  journal().clear();
  engine.frame(kFrame);
  const Journal expected{"early1", "early2", "zero1", "zero2", "late1", "late2"};
  for (const char* h : {"start", "fixed", "update", "late"}) EXPECT_EQ(hook(journal(), h), expected) << h;
}

TEST(ExecutionOrder, NewcomersJoinInTheirPlaceFromTheNextPhaseOn) {
  journal().clear();
  sl::Engine engine;
  auto& s = engine.newScene("t");
  add<EarlyRecorder>(s, "early");
  s.create("spawner").add<Spawner>();
  add<Recorder>(s, "zero");
  add<LateRecorder>(s, "late");
  engine.frame(kFrame);
  // The newcomers are missing here although one of them sorts after the spawner: a phase already
  // under way does not take them in.
  EXPECT_EQ(hook(journal(), "update"), (Journal{"early", "zero", "late"})) << "each once, none twice, none missed";
  journal().clear();
  engine.frame(kFrame);
  EXPECT_EQ(hook(journal(), "update"), (Journal{"early", "early-new", "zero", "zero-new", "late", "late-new"}));

  // A behaviour that goes keeps the others' order.
  s.destroy(*s.find("zero"));
  // Destruction waits for the frame's end, so "zero" still runs in this frame. The journal is
  // cleared after it, not before.
  engine.frame(kFrame);
  journal().clear();
  engine.frame(kFrame);
  EXPECT_EQ(hook(journal(), "update"), (Journal{"early", "early-new", "zero-new", "late", "late-new"}));
}
