#pragma once
// A bare restart: loads the riding scene again and nothing else, so a saved checkpoint
// and the fail count carry over.
#include "platform/core/Behaviour.hpp"

class LoadLevel : public sl::Behaviour {
 public:
  void OnRestart();
  static void describe(sl::TypeBuilder<LoadLevel>& t);
};
