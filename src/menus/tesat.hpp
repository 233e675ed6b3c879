#pragma once
// A volume slider tied to a sound player: the player's volume follows the slider every frame.
#include "platform/core/Behaviour.hpp"

namespace sl {
class SoundPlayer;
class UiSlider;
}  // namespace sl

class tesat : public sl::Behaviour {
 public:
  sl::Ref<sl::UiSlider> sound;     // the slider; its value is the volume
  sl::Ref<sl::SoundPlayer> asorc;  // the player that follows it

  void update() override;
  static void describe(sl::TypeBuilder<tesat>& t);
};
