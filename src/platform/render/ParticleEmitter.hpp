#pragma once
// A particle effect on a scene object: a preset (dirt, flip burst, fireworks, fire,
// sparkle) emitted in bursts or played continuously at the object's position.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace sl {

class ParticleEmitter : public Component {
 public:
  std::string preset = "dirt";  // dirt, flipBurst, fireworks, fire, sparkle, smoke
  bool playOnAwake = false;     // start emitting when enabled
  float rate = -1;              // particles per second while playing; -1 keeps the preset's
  int burstSize = -1;           // particles per emit(1); -1 keeps the preset's
  glm::vec3 direction{0, 1, 0}; // emission direction in the object's axes

  /// `count` bursts at once (a flip burst is one burst of many stars).
  void emit(int count);
  void play();
  void stop();
  bool isPlaying() const { return system_ && system_->isPlaying(); }
  /// Bursts asked for since creation (tests read it).
  int burstsEmitted() const { return bursts_; }
  /// Steps the simulation (the render system calls it every frame with scaled time).
  void tick(float dt);
  gfx::ParticleSystem* system() { return system_.get(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ParticleEmitter>& t);

 private:
  void place();
  std::unique_ptr<gfx::ParticleSystem> system_;
  int perBurst_ = 1;
  int bursts_ = 0;
};

}  // namespace sl
