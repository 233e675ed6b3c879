#pragma once
// The ads facade: the one object that outlives scene loads.
#include "platform/core/Behaviour.hpp"

class ADManager : public sl::Behaviour {
 public:
  /// The recorded facade, or nullptr when none is alive.
  static ADManager* Instance() { return _instance.lock().get(); }

  static void describe(sl::TypeBuilder<ADManager>& t);

 protected:
  static inline sl::Ref<ADManager> _instance;
};
