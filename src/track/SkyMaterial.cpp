/*
 * Builds a render environment by starting from a preset and laying the material's fields over it,
 * then hands it to the scene's render system. Colours replace the preset's only when set, and
 * coverage and fog distances only when not negative. The hills switch and the cloud band's heights
 * have no such unset value, so they always replace the preset's.
 */
#include "track/SkyMaterial.hpp"

#include "platform/render/RenderSystem.hpp"

sl::gfx::Environment SkyMaterial::environment() const {
  sl::gfx::Environment e = preset == "sunset" ? sl::gfx::environment::sunset() : sl::gfx::environment::day();
  auto rgb = [](const sl::UiColor& c, glm::vec3& into) {
    if (c.set) into = glm::vec3(c.value);
  };
  rgb(top, e.sky.top);
  rgb(horizon, e.sky.horizon);
  rgb(bottom, e.sky.bottom);
  rgb(hillsFar, e.sky.hills.farColor);
  rgb(hillsNear, e.sky.hills.nearColor);
  e.sky.hills.enabled = hills;
  e.sky.clouds.bottom = cloudsBottom;
  e.sky.clouds.top = cloudsTop;
  if (cloudCoverage >= 0) e.sky.clouds.coverage = cloudCoverage;
  // Taken after the horizon override above, so distant ground fades into the horizon colour
  // actually shown.
  e.fog.color = e.sky.horizon;
  if (fogStart >= 0) e.fog.start = fogStart;
  if (fogEnd >= 0) e.fog.end = fogEnd;
  return e;
}

void SkyMaterial::applyTo(sl::Scene& scene) const { scene.system<sl::RenderSystem>().setEnvironment(environment()); }

namespace {
// environment() treats every name but "sunset" as day, so without this check a misspelt preset
// would quietly show the day sky.
void check(const SkyMaterial& s) {
  if (s.preset != "day" && s.preset != "sunset") throw sl::SceneError("unknown sky preset \"" + s.preset + "\"");
}
}  // namespace

void SkyMaterial::describe(sl::TypeBuilder<SkyMaterial>& t) {
  t.field("preset", &SkyMaterial::preset)
      .field("top", &SkyMaterial::top)
      .field("horizon", &SkyMaterial::horizon)
      .field("bottom", &SkyMaterial::bottom)
      .field("hillsFar", &SkyMaterial::hillsFar)
      .field("hillsNear", &SkyMaterial::hillsNear)
      .field("hills", &SkyMaterial::hills)
      .field("cloudsBottom", &SkyMaterial::cloudsBottom)
      .field("cloudsTop", &SkyMaterial::cloudsTop)
      .field("cloudCoverage", &SkyMaterial::cloudCoverage)
      .field("fogStart", &SkyMaterial::fogStart)
      .field("fogEnd", &SkyMaterial::fogEnd)
      .check(&check);
}

SL_REGISTER(SkyMaterial);
