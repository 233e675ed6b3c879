#pragma once
// The end point's fireworks: while shown, its child emitters burst one after another,
// each time a little way from where it stands, so the sky above the finish keeps popping.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.hpp"

namespace sl {
class ParticleEmitter;
}

class FireworksShow : public sl::Behaviour {
 public:
  float interval = 0.35f;  // seconds of scaled game time between bursts
  float spread = 2.5f;     // metres a burst may land from its emitter's place

  void start() override;
  void update() override;
  static void describe(sl::TypeBuilder<FireworksShow>& t);

 private:
  std::vector<sl::ParticleEmitter*> emitters_;
  std::vector<glm::vec3> homes_;
  float wait_ = 0;
  size_t next_ = 0;
};
