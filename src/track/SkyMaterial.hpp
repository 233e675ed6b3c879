#pragma once
// A sky the level set-up can put on the scene: a preset of sky, sun and fog ("day",
// "sunset") with a few colours and the cloud band changed on top of it.
//
//   {"type": "SkyMaterial", "preset": "day", "top": "#2a6fd6", "cloudsBottom": -40}
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Fields.hpp"
#include "platform/render/Environment.hpp"
#include "platform/ui/UiTypes.hpp"

class SkyMaterial : public sl::Component {
 public:
  std::string preset = "day";
  sl::UiColor top, horizon, bottom;  // unset keeps the preset's
  sl::UiColor hillsFar, hillsNear;
  bool hills = true;                 // distant hill silhouettes
  float cloudsBottom = 20, cloudsTop = 130;  // world y of the cloud band
  float cloudCoverage = -1;          // < 0 keeps the preset's
  float fogStart = -1, fogEnd = -1;  // < 0 keeps the preset's

  /// The sky, sun and fog this material stands for.
  sl::gfx::Environment environment() const;
  /// Makes it the sky of the scene.
  void applyTo(sl::Scene& scene) const;

  static void describe(sl::TypeBuilder<SkyMaterial>& t);
};
