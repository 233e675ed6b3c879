#pragma once
// The checkpoint controller of the riding scene: remembers the checkpoint passed last, in
// the scene (for the paid continue) and in the saved store (a reloaded scene resumes there).
#include "platform/core/Behaviour.hpp"

class CheckPointController : public sl::Behaviour {
 public:
  /// The controller of the current riding scene; reads as none once its scene has ended.
  static inline sl::Ref<CheckPointController> Instance;

  sl::ObjectRef TempPos;  // the checkpoint touched last in this scene; none until one is

  void start() override;
  void onTriggerEnter(sl::Collider& other) override;

  static void describe(sl::TypeBuilder<CheckPointController>& t);
};
