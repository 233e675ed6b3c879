/*
 * Fires the child emitters in turn, one per interval, and wraps round after the last.
 */
#include "track/FireworksShow.hpp"

#include "platform/core/Fields.hpp"
#include "platform/render/ParticleEmitter.hpp"

void FireworksShow::start() {
  for (auto* c : object().children())
    if (auto* e = c->get<sl::ParticleEmitter>()) {
      emitters_.push_back(e);
      homes_.push_back(c->localPosition());
    }
}

void FireworksShow::update() {
  if (emitters_.empty()) return;
  wait_ -= time().deltaTime();
  if (wait_ > 0) return;
  wait_ = interval;
  sl::Random& r = engine().random();
  // A draw of 0 gives -spread, 500 gives 0 and 1000 gives +spread.
  auto jitter = [&] { return spread * (float(r.range(0, 1001)) / 500.0f - 1.0f); };
  sl::ParticleEmitter* e = emitters_[next_];
  // Measured from the stored home, so the offsets do not add up over many bursts.
  e->object().setLocalPosition(homes_[next_] + glm::vec3(jitter(), jitter() * 0.5f, 0));
  e->emit(1);
  next_ = (next_ + 1) % emitters_.size();
}

void FireworksShow::describe(sl::TypeBuilder<FireworksShow>& t) {
  t.field("interval", &FireworksShow::interval).field("spread", &FireworksShow::spread);
}

SL_REGISTER(FireworksShow);
