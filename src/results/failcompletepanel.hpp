#pragma once
// The fail and complete result panels.
#include "platform/core/Behaviour.hpp"

class failcompletepanel : public sl::Behaviour {
 public:
  static inline float tmer = 0.0f;  // time shown when the saved "TotalTime" is absent

  static void describe(sl::TypeBuilder<failcompletepanel>& t);
};
