#include "riding/PlayerShadow.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

void PlayerShadow::start() { baseOffset = object().localPosition(); }

void PlayerShadow::update() {
  sl::Object& o = object();
  // The shadow sits at its start offset from the parent, turned with the parent's heading
  // only, and rests steadily at terrainHeight + shadowVerticalOffset: the offset is placed
  // in world space, so a pitching or rolling bike does not lift the shadow off the ground.
  float wanted = terrainHeight + shadowVerticalOffset;
  glm::vec3 p{baseOffset.x, wanted, baseOffset.z};
  if (sl::Object* parent = o.parent()) {
    glm::quat heading = sl::quatFromEuler({0, parent->eulerAngles().y, 0});
    p = parent->position() + heading * glm::vec3(baseOffset.x, 0, baseOffset.z);
    p.y = wanted;
  }
  o.setPosition(p);
  o.setRotation(sl::quatFromEuler({0, o.eulerAngles().y, 0}));
}

void PlayerShadow::describe(sl::TypeBuilder<PlayerShadow>& t) {
  t.field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset)
      .field("terrainHeight", &PlayerShadow::terrainHeight);
}

SL_REGISTER(PlayerShadow);
