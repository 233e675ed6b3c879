#pragma once
// The riding camera: follows the chosen bike's camera point from behind and above, with
// smoothed heading and height; the crash hands it the rider.
#include <vector>

#include "platform/core/Behaviour.hpp"

class SmoothFollow : public sl::Behaviour {
 public:
  sl::ObjectRef target;        // what the camera follows
  float distance = 10;         // behind the target along the smoothed heading
  float height = 5;            // above the target
  float heightDamping = 2;     // per second
  float rotationDamping = 3;   // per second
  std::vector<sl::ObjectRef> BikeCameras;  // one follow point per bike model

  void start() override;
  void lateUpdate() override;

  static void describe(sl::TypeBuilder<SmoothFollow>& t);
};
