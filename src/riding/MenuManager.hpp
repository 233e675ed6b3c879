#pragma once
// The control bridge of the riding scene: on-screen buttons and keys set the bike's
// control flags; it forwards the jump, plays the boost sound, resets the time scale and
// the flags when the scene starts, and runs the crash slow-motion.
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Behaviour.hpp"

class BikeController;

class MenuManager : public sl::Behaviour {
 public:
  sl::Ref<sl::SoundPlayer> _SFXSource;  // plays the boost sound
  sl::ClipRef _BoostClip;
  BikeController* BK = nullptr;         // the bike the jump goes to, found at start
  sl::ObjectRef restartHint;            // optional: shown once the ride has crashed

  void start() override;
  void update() override;

  void AccelerateStart();
  void AccelerateStop();
  void BrakeStart();
  void BrakeStop();
  void LeftStart();
  void LeftStop();
  void RightStart();
  void RightStop();
  void jump();
  /// Plays the boost as a one-shot, so repeated calls overlap.
  void PlayBoostSound();
  /// Starts the crash slow-motion.
  void Crashed();
  /// Loads the current scene again (the test track's way out of a crash).
  void Restart();

  static void describe(sl::TypeBuilder<MenuManager>& t);

 private:
  sl::Routine CrashedCoroutine();
  void holdControl(int bit, bool on);

  // Controls whose start handler ran last (on-screen buttons or keys). In tilt mode the bike
  // controller clears its flags every frame, so the bridge sets the held ones again after it.
  unsigned held_ = 0;
};
