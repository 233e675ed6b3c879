#pragma once
// Page two of the complete panel shows the stars page one lit: each time its object is
// shown, each of its own star objects is shown exactly when the matching star of page one
// is. It runs before the star holder below it counts its stars.
#include <vector>

#include "platform/core/Behaviour.hpp"

class StarMirror : public sl::Behaviour {
 public:
  std::vector<sl::ObjectRef> from;  // the stars that were lit (page one)
  std::vector<sl::ObjectRef> to;    // the stars to match, in the same order

  void onEnable() override;

  static void describe(sl::TypeBuilder<StarMirror>& t);
};
