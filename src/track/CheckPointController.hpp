#pragma once
// The checkpoint controller of the riding scene.
#include "platform/core/Behaviour.hpp"

class CheckPointController : public sl::Behaviour {
 public:
  /// The controller of the current riding scene; reads as none once its scene has ended.
  static inline sl::Ref<CheckPointController> Instance;

  static void describe(sl::TypeBuilder<CheckPointController>& t);
};
