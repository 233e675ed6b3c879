#pragma once
// Frames the route strip: stretches its line from the level's start to its finish and fits
// the strip's camera around them, so every level's whole route fits the small strip at the
// top of the screen whatever its length.
#include "platform/core/Behaviour.hpp"

namespace sl {
class CameraView;
}

class RouteStripView : public sl::Behaviour {
 public:
  sl::Ref<sl::CameraView> cam;  // the strip's orthographic camera
  sl::ObjectRef line;           // a unit-long bar along x, stretched over the route
  float margin = 12;            // metres shown before the start and after the finish

  void start() override;
  static void describe(sl::TypeBuilder<RouteStripView>& t);
};
