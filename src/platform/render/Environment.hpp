#pragma once
// Sky, sun and fog: values a level picks (or swaps at run time), with presets that
// match each other so fog melts into the horizon.
#include <cstdint>
#include <glm/vec3.hpp>

namespace sl::gfx {

/// Procedural clouds on a backdrop far behind the track, drifting with the wind.
struct Clouds {
  bool enabled = true;
  float coverage = 0.45f;                ///< 0 clear .. 1 overcast.
  float softness = 0.3f;                 ///< Edge blur 0 crisp .. 1 wispy.
  float scale = 1.0f;                    ///< Bigger numbers make bigger clouds.
  float distance = 600.0f;               ///< Metres behind the track (z < 0).
  float bottom = 20.0f;                  ///< World y of the lowest cloud bases ...
  float top = 130.0f;                    ///< ... and of the highest.
  float wind = 3.0f;                     ///< Drift in m/s along +x.
  glm::vec3 color{1.0f};                 ///< Lit tops (sRGB).
  glm::vec3 shade{0.80f, 0.86f, 0.95f};  ///< Undersides (sRGB).
  std::uint32_t seed = 3;
};

/// Distant low-poly hill silhouettes drawn with the sky, with parallax against the camera.
struct Hills {
  bool enabled = true;
  glm::vec3 farColor{0.55f, 0.75f, 0.86f};
  glm::vec3 nearColor{0.37f, 0.71f, 0.49f};
  float farDistance = 280.0f;  ///< Metres behind the track (z < 0) of the far ridge.
  float nearDistance = 140.0f;
  float farHeight = 40.0f;  ///< Ridge heights in metres above baseY (peaks reach about 1.4x).
  float nearHeight = 13.0f;
  float baseY = -6.0f;  ///< World y the hills stand on.
  std::uint32_t seed = 5;
};

/// A gradient sky with a sun disc.
struct Sky {
  glm::vec3 top{0.18f, 0.50f, 0.84f};      ///< sRGB at the zenith.
  glm::vec3 horizon{0.74f, 0.90f, 0.97f};  ///< sRGB at the horizon; fog usually matches it.
  glm::vec3 bottom{0.87f, 0.94f, 0.96f};   ///< sRGB below the horizon.
  float horizonBlend = 0.7f;               ///< Exponent of the horizon-to-top blend: < 1 brings the top colour down.
  float topElevationDeg = 30.0f;  ///< Elevation where the top colour is reached (side-on views see little above 20).
  bool sunDisc = true;
  float sunSizeDeg = 2.2f;                 ///< Angular radius of the disc.
  float sunGlow = 0.45f;                   ///< Halo strength 0..1.
  glm::vec3 sunColor{1.0f, 0.97f, 0.88f};  ///< sRGB of disc and halo.
  Clouds clouds;
  Hills hills;
};

/// The sun: direction light with soft shadows, plus ambient from sky and ground.
struct Sun {
  glm::vec3 direction{-0.35f, -0.85f, -0.4f};  ///< Direction the light travels (towards the ground).
  glm::vec3 color{1.0f, 0.96f, 0.87f};         ///< sRGB.
  float intensity = 1.0f;
  glm::vec3 skyAmbient{0.62f, 0.76f, 0.95f};     ///< sRGB light from above.
  glm::vec3 groundAmbient{0.58f, 0.50f, 0.42f};  ///< sRGB light bounced from below.
  float ambient = 0.45f;                         ///< Ambient strength.
  bool shadows = true;
  float shadowStrength = 0.72f;  ///< 1 = shadowed areas get ambient only; lower keeps them brighter.
  float shadowDistance = 30.0f;  ///< Metres from the camera the shadow map covers (smaller = sharper).
  float shadowSoftness = 1.5f;   ///< Penumbra radius in shadow-map texels (with 4 samples).
  int shadowSamples = 4;         ///< 4 = soft penumbra; 1 = one bilinear tap, cheaper on software GL.
  /// Sample the map drawn last frame: moving objects' shadows trail by one frame, but a
  /// software rasteriser no longer waits for the map before drawing (about a third off the frame).
  bool pipelinedShadows = false;
  int shadowMapSize = 1024;  ///< Texels square; 2048 on fast GPUs.

  /// The direction for a sun at `elevationDeg` above the horizon, `azimuthDeg` from +x towards -z
  /// (0 = the sun is at +x, 90 = behind the track).
  static glm::vec3 directionFromAngles(float elevationDeg, float azimuthDeg);
};

/// Distance fog blending geometry into the horizon colour.
struct Fog {
  bool enabled = true;
  glm::vec3 color{0.74f, 0.90f, 0.97f};  ///< sRGB; match Sky::horizon.
  float start = 60.0f;                   ///< Metres from the camera where fog begins.
  float end = 320.0f;                    ///< Metres where it is total.
};

/// A matched set.
struct Environment {
  Sky sky;
  Sun sun;
  Fog fog;
};

namespace environment {
/// Bright midday: clear blue, white clouds, green hills (mode 1).
Environment day();
/// Warm low sun: indigo to orange, pink clouds, purple hills, long shadows (mode 2).
Environment sunset();
}  // namespace environment

}  // namespace sl::gfx
