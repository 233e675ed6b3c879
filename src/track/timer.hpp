#pragma once
// The level timer: the attempt's riding time in scaled seconds, shown with one decimal
// and saved every frame for the result panels.
#include "platform/core/Behaviour.hpp"

namespace sl {
class UiText;
}

class timer : public sl::Behaviour {
 public:
  static inline float tmer = 0.0f;  // elapsed seconds of the attempt, from 1.0 at scene start

  sl::UiText* time = nullptr;  // the display, the UI text of this object

  void start() override;
  void update() override;

  static void describe(sl::TypeBuilder<timer>& t);
};
