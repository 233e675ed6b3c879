/*
 * Ties a ParticleSystem to a scene object. awake turns the preset name and overrides into settings
 * and creates the system; enabling registers the component with RenderSystem, and tick then moves
 * the emitter to the object before advancing the particles. Calls made before awake find no system
 * and do nothing.
 */
#include "platform/render/ParticleEmitter.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace sl {
namespace {
struct Preset {
  const char* name;
  gfx::ParticleSettings (*make)();
  int perBurst;
};
// Reuses the dirt spray's cone, rate, drag and sprite, but drifts upwards, is grey and lives
// longer.
gfx::ParticleSettings smoke() {
  auto s = gfx::particles::dirtSpray();
  s.gravity = {0, 0.6f, 0};
  s.startColor = {0.55f, 0.55f, 0.58f, 0.5f};
  s.endColor = {0.7f, 0.7f, 0.72f, 0.f};
  s.lifetime = 1.6f;
  return s;
}
// The first entry doubles as the fallback in awake, so its position matters.
constexpr Preset kPresets[] = {
    {"dirt", &gfx::particles::dirtSpray, 6},   {"flipBurst", &gfx::particles::flipBurst, 40},
    {"fireworks", &gfx::particles::fireworks, 80}, {"fire", &gfx::particles::fire, 10},
    {"sparkle", &gfx::particles::coinSparkle, 12}, {"smoke", &smoke, 8},
};
const Preset* findPreset(const std::string& n) {
  for (auto& p : kPresets)
    if (n == p.name) return &p;
  return nullptr;
}
void checkEmitter(const ParticleEmitter& e) {
  if (!findPreset(e.preset)) throw SceneError("unknown particle preset \"" + e.preset + "\"");
}
}  // namespace

void ParticleEmitter::awake() {
  const Preset* p = findPreset(preset);
  if (!p) p = &kPresets[0];
  auto settings = p->make();
  // Only negative values mean "use the preset", so a rate of 0 really turns continuous emission
  // off.
  if (rate >= 0) settings.rate = rate;
  perBurst_ = burstSize >= 0 ? burstSize : p->perBurst;
  // Seeded from the object's name so two runs of a scene give the same particles.
  uint64_t seed = std::hash<std::string>{}(object().path()) | 1;
  // The low bit set above keeps the seed from being zero.
  system_ = std::make_unique<gfx::ParticleSystem>(settings, seed);
  place();
}

void ParticleEmitter::onEnable() {
  scene().system<RenderSystem>().add(*this);
  if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
  if (system_) system_->stop();
  scene().system<RenderSystem>().remove(*this);
}

void ParticleEmitter::place() {
  if (!system_) return;
  system_->setEmitter(object().position(), object().rotation() * direction);
}

void ParticleEmitter::emit(int count) {
  if (!system_ || count <= 0) return;
  place();
  bursts_ += count;
  // All bursts go out in one call, so emit(2) with "flipBurst" asks for 80 particles, and a
  // per-burst colour is drawn once for the lot.
  system_->emit(count * perBurst_);
}

void ParticleEmitter::play() {
  if (!system_) return;
  place();
  system_->play();
}

void ParticleEmitter::stop() {
  if (system_) system_->stop();
}

void ParticleEmitter::tick(float dt) {
  if (!system_) return;
  // Placing first makes this step's new particles start at the object's current position.
  place();
  system_->update(dt);
}

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
  t.field("preset", &ParticleEmitter::preset)
      .field("playOnAwake", &ParticleEmitter::playOnAwake)
      .field("rate", &ParticleEmitter::rate)
      .field("burstSize", &ParticleEmitter::burstSize)
      .field("direction", &ParticleEmitter::direction)
      .check(&checkEmitter);
}

SL_REGISTER(ParticleEmitter);

}  // namespace sl
