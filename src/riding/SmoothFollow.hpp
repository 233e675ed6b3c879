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
  /// The crash hand-over: follow `o` from now on, keeping the heading the camera has, so a
  /// tumbling rider never swings it round to the far side of the track.
  void handTo(sl::Object& o);

  static void describe(sl::TypeBuilder<SmoothFollow>& t);

 private:
  bool keepHeading_ = false;
  float heldYaw_ = 0;
};
