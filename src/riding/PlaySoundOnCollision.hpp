#pragma once
// Plays a randomly chosen impact sound whenever its object's collider starts touching another.
#include <vector>

#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Behaviour.hpp"

class PlaySoundOnCollision : public sl::Behaviour {
 public:
  sl::SoundPlayer* _AudioSource = nullptr;  // on the same object, found at creation
  std::vector<sl::ClipRef> _AudioToPlay;     // the impact sounds to choose from

  void awake() override;
  void onCollisionEnter(const sl::Collision& c) override;
  static void describe(sl::TypeBuilder<PlaySoundOnCollision>& t);
};
