#pragma once
// The ear of a scene: an AudioListener goes on the camera object. Each frame, after lateUpdate
// (when the cameras have followed), the scene's AudioSystem puts the device's listener at the first
// enabled AudioListener on an active object, facing along that object's forward (+z) with its up,
// brings every enabled SoundPlayer up to date, then advances the silent mixer by the frame's real
// time so sounds end on time in headless runs. With no active listener the ear stays where it was.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Scene.hpp"

namespace sl {

class SoundPlayer;

class AudioListener : public Component {
 public:
  static void describe(TypeBuilder<AudioListener>& t);
  void onEnable() override;
  void onDisable() override;
};

class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene) : scene_(scene) {}

  /// Places the listener, syncs the players, advances the silent mixer by the unscaled frame time.
  void endOfUpdates() override;
  /// The listener the ear follows, or nullptr.
  AudioListener* activeListener() const;
  /// Enabled players, in the order they were enabled.
  const std::vector<SoundPlayer*>& players() const { return players_; }

  /// Takes in the players and listeners that were enabled before this scene's system existed
  /// (objects kept across a load). Call between frames, once the scene is live.
  void adoptEnabled();

  // Kept up to date by the components' onEnable and onDisable.
  void add(SoundPlayer& p);
  void remove(SoundPlayer& p);
  void add(AudioListener& l);
  void remove(AudioListener& l);

 private:
  void adopt(Object& o);

  Scene& scene_;
  std::vector<SoundPlayer*> players_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace sl
