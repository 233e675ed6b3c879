#include "platform/render/Environment.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Palette.hpp"

namespace sl::gfx {

glm::vec3 Sun::directionFromAngles(float elevationDeg, float azimuthDeg) {
  const float e = glm::radians(elevationDeg);
  const float a = glm::radians(azimuthDeg);
  const glm::vec3 towardsSun(std::cos(e) * std::cos(a), std::sin(e), -std::cos(e) * std::sin(a));
  return -glm::normalize(towardsSun);
}

namespace environment {

Environment day() {
  Environment env;
  env.sky.top = glm::vec3(palette::SkyTop);
  env.sky.horizon = glm::vec3(palette::SkyHorizon);
  env.sky.bottom = glm::vec3(palette::SkyBottom);
  env.sky.sunColor = glm::vec3(palette::SunLight);
  env.sky.clouds.color = glm::vec3(palette::Cloud);
  env.sky.hills.farColor = glm::vec3(palette::HillsFar);
  env.sky.hills.nearColor = glm::vec3(palette::HillsNear);
  // High sun at the upper left, on the camera's side: faces towards the player are lit and
  // shadows fall down and to the right, behind the bike.
  env.sun.direction = Sun::directionFromAngles(50.0f, -140.0f);
  env.sun.color = glm::vec3(palette::SunLight);
  env.fog.color = env.sky.horizon;
  return env;
}

Environment sunset() {
  Environment env;
  env.sky.top = glm::vec3(palette::SunsetTop);
  env.sky.horizon = glm::vec3(palette::SunsetHorizon);
  env.sky.bottom = glm::vec3(palette::SunsetBottom);
  env.sky.horizonBlend = 0.8f;
  env.sky.sunSizeDeg = 3.2f;
  env.sky.sunGlow = 0.8f;
  env.sky.sunColor = glm::vec3(1.0f, 0.86f, 0.62f);
  env.sky.clouds.color = glm::vec3(palette::SunsetCloud);
  env.sky.clouds.shade = glm::vec3(0.55f, 0.42f, 0.62f);
  env.sky.clouds.coverage = 0.5f;
  env.sky.hills.farColor = glm::vec3(palette::SunsetHillsFar);
  env.sky.hills.nearColor = glm::vec3(palette::SunsetHillsNear);
  // Low sun behind the track, left of centre, so its disc sits in the view above the hills.
  env.sun.direction = Sun::directionFromAngles(6.0f, 102.0f);
  env.sun.color = glm::vec3(palette::SunsetLight);
  env.sun.intensity = 1.05f;
  env.sun.skyAmbient = glm::vec3(0.58f, 0.52f, 0.80f);
  env.sun.groundAmbient = glm::vec3(0.62f, 0.42f, 0.34f);
  env.sun.ambient = 0.62f;
  env.sun.shadowStrength = 0.6f;
  env.fog.color = env.sky.horizon;
  env.fog.start = 40.0f;
  env.fog.end = 260.0f;
  return env;
}

}  // namespace environment
}  // namespace sl::gfx
