#pragma once
// Page one of the level-complete panel: once the rider has finished it shows the level's
// task line, judges the two stars once (all three coins; the level's task) and lights the
// star images and the ticks of the tasks that were met.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "results/ResultUi.hpp"
#include "results/TaskKinds.hpp"

class completePanel : public sl::Behaviour {
 public:
  // Ticks.
  sl::ObjectRef allcoinschk;        // beside the all-coins line (first star)
  sl::ObjectRef lvltimechk;         // level-time task
  sl::ObjectRef backflipchk;        // level 27 (back flips) and level 23 (level-5 time)
  sl::ObjectRef noCrashchk;         // no-crash task
  sl::ObjectRef Mode2_chk;          // Mode 2 time task
  sl::ObjectRef lvl16_25_26_29chk;  // 16/25/26/29 time task
  sl::ObjectRef lvltime5chk;        // the other level-5 time levels, and levels 21 and 24
  // Stars.
  sl::ObjectRef strimage1, strimage2;
  // Task lines, one per kind.
  sl::ObjectRef timetxt, backfliptext, levl5text, noCrashtxt, Mode2_txt, lvl16_25_26_29txt;
  /// Whole seconds: [0] level time, [1] level-5 time, [2] Mode 2 time, [3] 16/25/26/29 time.
  std::vector<int> TargetTime = results::kDefaultTargetTime;

  void start() override;
  void update() override;
  /// The stars of this panel have been judged.
  bool judged() const { return kuchb; }

  static void describe(sl::TypeBuilder<completePanel>& t);

 private:
  results::TaskLines lines() const;
  bool secondStarEarned(results::TaskKind kind);
  void lightTaskTick(results::TaskKind kind, int level);
  bool kuchb = false;
};
