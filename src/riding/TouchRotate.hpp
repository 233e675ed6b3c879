#pragma once
// Plays a sound when the player presses (touches or clicks) its object.
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Behaviour.hpp"

class TouchRotate : public sl::Behaviour {
 public:
  sl::Ref<sl::SoundPlayer> audioData;
  void onPress() override;
  static void describe(sl::TypeBuilder<TouchRotate>& t);
};
