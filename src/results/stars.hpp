#pragma once
// A star holder: counts the star objects shown under it when it is first shown, saves the
// count as "TotalS" and shows it.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

namespace sl {
class UiText;
}

class stars : public sl::Behaviour {
 public:
  static inline int32_t updatedstars = 0;  // the last star count taken, saved as "TotalS"

  sl::Ref<sl::UiText> Stars;  // shows the saved count

  void start() override;

  static void describe(sl::TypeBuilder<stars>& t);
};
