#include "riding/PlayerShadow.hpp"

#include <cmath>

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

void PlayerShadow::start() { baseOffset = object().localPosition(); }

void PlayerShadow::update() {
  sl::Object& o = object();
  const float wanted = terrainHeight + shadowVerticalOffset;
  sl::Object* parent = o.parent();
  if (!parent) {
    o.setPosition({baseOffset.x, wanted, baseOffset.z});
  } else {
    // x and z are the start offset in the parent's own frame; the local height is solved so
    // that the shadow rests at the wanted world height, steadily, however the parent leans.
    const glm::mat4& m = parent->worldMatrix();
    float base = (m * glm::vec4(baseOffset.x, 0, baseOffset.z, 1)).y;
    float perUnit = m[1].y;  // world height gained per unit of local height
    float y = std::abs(perUnit) > 1e-4f ? (wanted - base) / perUnit : o.localPosition().y;
    o.setLocalPosition({baseOffset.x, y, baseOffset.z});
  }
  o.setRotation(sl::quatFromEuler({0, o.eulerAngles().y, 0}));
}

void PlayerShadow::describe(sl::TypeBuilder<PlayerShadow>& t) {
  t.field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset)
      .field("terrainHeight", &PlayerShadow::terrainHeight);
}

SL_REGISTER(PlayerShadow);
