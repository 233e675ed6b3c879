/*
 * Simulates short-lived particles on the CPU and turns them into billboards. Particles enter
 * through spawn, either in bursts from emit or at a steady rate from update while playing; update
 * also moves and removes them, and appendBillboards reads the result without changing it. All
 * randomness comes from one seeded generator, so the same seed, settings and sequence of calls
 * repeat the same effect. The particles namespace holds ready-made settings.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Palette.hpp"

namespace sl::gfx {

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), rng_(seed) {}

void ParticleSystem::setEmitter(const glm::vec3& position, const glm::vec3& direction) {
  position_ = position;
  // A near-zero direction cannot be normalized, so the previous one stays in use.
  if (glm::dot(direction, direction) > 1e-12f) direction_ = glm::normalize(direction);
}

void ParticleSystem::emit(int count) {
  glm::vec4 burst;
  const glm::vec4* burstColor = nullptr;
  if (settings_.colorPerBurst && !settings_.palette.empty()) {
    // A draw of 0.5 over six colours gives index 3. The min keeps the index at 5 should the
    // product reach 6.
    burst = settings_.palette[std::min(std::size_t(rng_.uniform() * float(settings_.palette.size())),
                                       settings_.palette.size() - 1)];
    burstColor = &burst;
  }
  for (int i = 0; i < count; ++i) spawn(burstColor);
}

void ParticleSystem::play() {
  playing_ = true;
}

void ParticleSystem::stop() {
  playing_ = false;
  // Dropping the fraction means a later play starts counting afresh. Live particles are left alone
  // and fade out through update.
  pending_ = 0.0f;
}

// The random draws happen in a fixed order, so adding or moving one changes every later particle
// for a given seed.
void ParticleSystem::spawn(const glm::vec4* burstColor) {
  const ParticleSettings& s = settings_;
  const int cap = std::max(s.maxParticles, 1);
  if (int(particles_.size()) >= cap) {
    // Replace the oldest so a long burst never stalls on the cap.
    auto oldest = std::max_element(particles_.begin(), particles_.end(),
                                   [](const Particle& a, const Particle& b) { return a.age < b.age; });
    particles_.erase(oldest);
  }
  // An orthonormal frame around the emission direction.
  const glm::vec3 d = direction_;
  // The helper must not be parallel to d, or the cross product vanishes and cannot be normalized.
  // For d = (0, 1, 0) the x axis is used, giving t = (0, 0, 1) and b = (1, 0, 0).
  const glm::vec3 helper = std::abs(d.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 t = glm::normalize(glm::cross(helper, d));
  const glm::vec3 b = glm::cross(d, t);

  Particle p{};
  glm::vec3 dir;
  glm::vec3 offset(0.0f);
  if (s.shape == EmitShape::Sphere) {
    // A uniform z with a uniform angle covers the sphere evenly; two uniform angles would crowd
    // the poles.
    const float z = rng_.uniform(-1.0f, 1.0f);
    const float a = rng_.uniform(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
    // The cube root spreads starting points evenly through the ball's volume: a draw of 0.125
    // lands at half the radius. The offset follows dir, so particles fly outwards.
    offset = dir * s.shapeRadius * std::cbrt(rng_.uniform());
  } else {
    // Uniform over the spherical cap of the spread angle.
    const float cosMax = std::cos(glm::radians(std::clamp(s.spreadDeg, 0.0f, 180.0f)));
    // Drawing the cosine evenly gives equal areas equal chances. A spread of 60 degrees draws from
    // 0.5 to 1, and 180 degrees covers the full sphere.
    const float cz = rng_.uniform(cosMax, 1.0f);
    const float a = rng_.uniform(0.0f, glm::two_pi<float>());
    const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    dir = d * cz + (t * std::cos(a) + b * std::sin(a)) * sz;
    if (s.shape == EmitShape::Cone) {
      const float ra = rng_.uniform(0.0f, glm::two_pi<float>());
      // The square root does the same for a disc: a draw of 0.25 lands at half the radius.
      const float rr = s.shapeRadius * std::sqrt(rng_.uniform());
      offset = (t * std::cos(ra) + b * std::sin(ra)) * rr;
    }
  }
  p.pos = position_ + offset;
  // Jitter only slows particles down: speed 7 with jitter 0.6 gives 2.8 to 7.
  p.vel = dir * s.speed * (1.0f - s.speedJitter * rng_.uniform());
  // The floor keeps life above zero, since appendBillboards divides by it.
  p.life = std::max(s.lifetime * (1.0f - s.lifetimeJitter * rng_.uniform()), 1e-3f);
  p.size = 1.0f - s.sizeJitter * rng_.uniform();
  p.rotation = rng_.uniform(0.0f, 360.0f);
  p.spin = rng_.uniform(-1.0f, 1.0f) * s.spinDegPerSec;
  if (burstColor) {
    p.color = *burstColor;
  } else if (!s.palette.empty()) {
    p.color = s.palette[std::min(std::size_t(rng_.uniform() * float(s.palette.size())), s.palette.size() - 1)];
  } else {
    p.color = s.startColor;
  }
  p.age = 0.0f;
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  dt = std::max(dt, 0.0f);
  const ParticleSettings& s = settings_;
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel += s.gravity * dt;
    // Exponential decay never reverses the velocity, however large the step, unlike subtracting
    // drag * dt.
    if (s.drag > 0.0f) p.vel *= std::exp(-s.drag * dt);
    p.pos += p.vel * dt;
    p.rotation += p.spin * dt;
  }
  // Expired particles go before new ones spawn, so they free room under the cap and newcomers are
  // not aged in the step that creates them.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (playing_ && s.rate > 0.0f) {
    // The fraction carries over between steps: at rate 45 and 60 steps a second, each adds 0.75,
    // so four steps spawn about 0, 1, 1 and 1. These spawns get no burst colour, so a palette is
    // sampled per particle.
    pending_ += s.rate * dt;
    const int n = int(pending_);
    pending_ -= float(n);
    for (int i = 0; i < n; ++i) spawn(nullptr);
  }
}

void ParticleSystem::appendBillboards(std::vector<Billboard>& out) const {
  const ParticleSettings& s = settings_;
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    Billboard bb;
    bb.position = p.pos;
    // p.size is a factor, not a length: a dirt particle halfway through life measures 0.7 times
    // it.
    bb.size = glm::mix(s.startSize, s.endSize, k) * p.size;
    // The palette picks the hue; the end colour's alpha still fades it out.
    const glm::vec4 end = s.palette.empty() ? s.endColor : glm::vec4(glm::vec3(p.color), s.endColor.a);
    bb.color = glm::mix(p.color, end, k);
    bb.rotationDeg = p.rotation;
    bb.velocity = p.vel;
    bb.stretch = s.stretch;
    bb.sprite = s.sprite;
    bb.additive = s.additive;
    out.push_back(bb);
  }
}

namespace particles {

ParticleSettings dirtSpray() {
  ParticleSettings s;
  s.rate = 45.0f;
  s.lifetime = 0.9f;
  s.speed = 4.5f;
  s.spreadDeg = 22.0f;
  s.shape = EmitShape::Cone;
  s.shapeRadius = 0.12f;
  s.gravity = {0.0f, -6.0f, 0.0f};
  s.drag = 2.2f;
  // Lighter than the track so the dust reads against it.
  s.startColor = withAlpha(lighter(palette::Dirt, 0.3f), 0.95f);
  s.endColor = withAlpha(lighter(palette::Dirt, 0.55f), 0.0f);
  s.startSize = 0.3f;
  s.endSize = 1.1f;
  s.spinDegPerSec = 90.0f;
  s.sprite = Sprite::Puff;
  return s;
}

ParticleSettings flipBurst() {
  ParticleSettings s;
  // With a zero rate play produces nothing, so this effect appears only through emit.
  s.rate = 0.0f;
  s.lifetime = 0.9f;
  s.speed = 7.0f;
  s.speedJitter = 0.6f;
  s.shape = EmitShape::Sphere;
  s.shapeRadius = 0.2f;
  s.gravity = {0.0f, -2.0f, 0.0f};
  s.drag = 3.0f;
  s.startColor = lighter(palette::Accent, 0.3f);
  s.endColor = withAlpha(palette::AccentDark, 0.0f);
  s.startSize = 0.55f;
  s.endSize = 0.15f;
  s.spinDegPerSec = 180.0f;
  s.sprite = Sprite::Star;
  // Blended, not additive: gold stays gold over a bright sky instead of washing out to white.
  s.additive = false;
  return s;
}

ParticleSettings fireworks() {
  ParticleSettings s;
  s.rate = 0.0f;
  // Room for seven of the emitter's 80-particle bursts; beyond that the oldest particles are
  // replaced.
  s.maxParticles = 600;
  s.lifetime = 1.6f;
  s.lifetimeJitter = 0.35f;
  s.speed = 9.0f;
  s.speedJitter = 0.25f;
  s.shape = EmitShape::Sphere;
  s.shapeRadius = 0.1f;
  s.gravity = {0.0f, -4.0f, 0.0f};
  s.drag = 1.4f;
  s.palette = {hex(0xFF5A5A), hex(0xFFD23F), hex(0x4DD8FF), hex(0x7CFF6B), hex(0xD77BFF), hex(0xFF9F43)};
  s.colorPerBurst = true;
  // Only the alpha counts here, because a palette is set and appendBillboards then keeps each
  // particle's own hue.
  s.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  s.startSize = 0.5f;
  s.endSize = 0.25f;
  s.stretch = 0.05f;
  s.sprite = Sprite::Spark;
  s.additive = false;
  return s;
}

ParticleSettings fire() {
  ParticleSettings s;
  s.rate = 60.0f;
  s.lifetime = 0.75f;
  s.speed = 1.4f;
  s.spreadDeg = 12.0f;
  s.shape = EmitShape::Cone;
  s.shapeRadius = 0.3f;
  // Positive y makes the flames accelerate upwards.
  s.gravity = {0.0f, 2.5f, 0.0f};
  s.drag = 0.8f;
  s.startColor = glm::vec4(1.0f, 0.72f, 0.25f, 0.95f);
  s.endColor = glm::vec4(0.85f, 0.12f, 0.05f, 0.0f);
  s.startSize = 0.75f;
  s.endSize = 0.2f;
  s.spinDegPerSec = 60.0f;
  s.sprite = Sprite::Soft;
  s.additive = true;
  return s;
}

ParticleSettings coinSparkle() {
  ParticleSettings s;
  // At this rate and lifetime fewer than four sparkles are alive on average.
  s.rate = 6.0f;
  s.lifetime = 0.6f;
  s.speed = 0.6f;
  s.shape = EmitShape::Sphere;
  s.shapeRadius = 0.45f;
  s.gravity = {0.0f, 0.4f, 0.0f};
  s.startColor = glm::vec4(1.0f, 0.97f, 0.75f, 1.0f);
  s.endColor = withAlpha(palette::Accent, 0.0f);
  s.startSize = 0.3f;
  s.endSize = 0.05f;
  s.spinDegPerSec = 120.0f;
  s.sprite = Sprite::Star;
  s.additive = true;
  return s;
}

}  // namespace particles
}  // namespace sl::gfx
