#pragma once
// Keeps a flat shadow under its parent at the ground's height, turned only about the vertical.
#include "platform/core/Behaviour.hpp"

class PlayerShadow : public sl::Behaviour {
 public:
  float shadowVerticalOffset = 0.1f;  // above terrainHeight
  float terrainHeight = 0;            // world height of the ground under the shadow
  glm::vec3 baseOffset{0};            // local position at start

  void start() override;
  void update() override;
  static void describe(sl::TypeBuilder<PlayerShadow>& t);
};
