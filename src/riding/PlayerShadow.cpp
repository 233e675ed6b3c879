#include "riding/PlayerShadow.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

void PlayerShadow::start() { baseOffset = object().localPosition(); }

void PlayerShadow::update() {
  sl::Object& o = object();
  // The height is solved from the parent's height, so the shadow rests steadily at
  // terrainHeight + shadowVerticalOffset instead of flickering between two heights.
  float wanted = terrainHeight + shadowVerticalOffset;
  float localY = wanted;
  if (sl::Object* p = o.parent()) {
    float sy = p->localScale().y;
    localY = (wanted - p->position().y) / (sy != 0 ? sy : 1.f);
  }
  o.setLocalPosition({baseOffset.x, localY, baseOffset.z});
  float yaw = o.eulerAngles().y;
  o.setRotation(sl::quatFromEuler({0, yaw, 0}));
}

void PlayerShadow::describe(sl::TypeBuilder<PlayerShadow>& t) {
  t.field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset)
      .field("terrainHeight", &PlayerShadow::terrainHeight);
}

SL_REGISTER(PlayerShadow);
