#pragma once
// Tumbles a holder of light flares at three fixed rates.
#include "platform/core/Behaviour.hpp"

class RotateFlareHolder : public sl::Behaviour {
 public:
  void update() override;
  static void describe(sl::TypeBuilder<RotateFlareHolder>& t);
};
