#pragma once
// Particle effects as a plain simulation (no GL): emit or play, update with the frame's
// dt, append the live particles as billboards to the frame. Particles live in world
// space, so a moving emitter leaves a trail. Seeded: the same calls give the same particles.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/Random.hpp"

namespace sl::gfx {

enum class EmitShape {
  Point,   ///< From the emitter position, directions within the spread cone.
  Cone,    ///< From a disc of `shapeRadius` across the direction, within the spread cone.
  Sphere,  ///< From inside a ball of `shapeRadius`, in every direction (spread ignored).
};

struct ParticleSettings {
  float rate = 20.0f;           ///< Particles per second while playing.
  int maxParticles = 256;       ///< Oldest particles are replaced beyond this.
  float lifetime = 1.0f;        ///< Seconds.
  float lifetimeJitter = 0.2f;  ///< Fraction of lifetime randomly removed (0..1).
  float speed = 3.0f;           ///< Start speed in m/s.
  float speedJitter = 0.3f;     ///< Fraction of speed randomly removed (0..1).
  float spreadDeg = 25.0f;      ///< Half-angle of the emission cone around the direction.
  EmitShape shape = EmitShape::Cone;
  float shapeRadius = 0.1f;               ///< Metres.
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s^2 (negative y rises for smoke and fire).
  float drag = 0.0f;                      ///< Per-second velocity loss factor (2 halves speed in ~0.35 s).
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  std::vector<glm::vec4> palette;  ///< When set, each emit picks one of these as the start colour.
  bool colorPerBurst = false;      ///< With a palette: one colour for all particles of an emit() call.
  float startSize = 0.3f;          ///< Metres.
  float endSize = 0.6f;
  float sizeJitter = 0.25f;    ///< Fraction of size randomly removed (0..1).
  float spinDegPerSec = 0.0f;  ///< Random spin up to this either way.
  float stretch = 0.0f;        ///< Streak length in seconds of motion (sparks); 0 = round.
  Sprite sprite = Sprite::Soft;
  bool additive = false;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings settings = {}, std::uint64_t seed = 1);

  /// Moves the emitter; `direction` (any length) is the centre of the emission cone.
  void setEmitter(const glm::vec3& position, const glm::vec3& direction = {0, 1, 0});
  /// Spawns `count` particles now.
  void emit(int count);
  /// Starts continuous emission at settings().rate.
  void play();
  /// Ends emission; live particles finish their lives.
  void stop();
  /// True while emitting continuously (not while the last particles fade).
  bool isPlaying() const { return playing_; }
  /// Advances the simulation by `dt` seconds (negative treated as 0).
  void update(float dt);
  /// Removes every live particle.
  void clear() { particles_.clear(); }
  /// Live particles.
  int aliveCount() const { return int(particles_.size()); }
  /// Appends one billboard per live particle.
  void appendBillboards(std::vector<Billboard>& out) const;
  /// Settings may be changed at any time; new particles use them.
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

 private:
  struct Particle {
    glm::vec3 pos, vel;
    glm::vec4 color;
    float age, life, size, rotation, spin;
  };
  void spawn(const glm::vec4* burstColor);

  ParticleSettings settings_;
  Rng rng_;
  std::vector<Particle> particles_;
  glm::vec3 position_{0.0f};
  glm::vec3 direction_{0.0f, 1.0f, 0.0f};
  bool playing_ = false;
  float pending_ = 0.0f;
};

namespace particles {
/// Brown dust puffs thrown back from a spinning rear wheel (set the direction backwards-up).
ParticleSettings dirtSpray();
/// Golden star burst for a landed flip: call emit(40) once.
ParticleSettings flipBurst();
/// Coloured sparks bursting under gravity: emit(80) per shell, a few shells a second.
ParticleSettings fireworks();
/// Additive flames, orange to red, rising: play() on a burning barrel.
ParticleSettings fire();
/// Small twinkles around a coin: play() while the coin is there, emit(12) on pickup.
ParticleSettings coinSparkle();
}  // namespace particles

}  // namespace sl::gfx
