#pragma once
// Colour helpers shared by the palette, the UI and the renderer. Colours are sRGB
// values in 0..1 unless a name says "linear".
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sl::gfx {

/// 0xRRGGBB plus alpha (0..1) as an sRGB colour; constexpr so palettes are compile-time tables.
constexpr glm::vec4 hex(std::uint32_t rgb, float alpha = 1.0f) {
  return glm::vec4(float((rgb >> 16) & 0xFFu) / 255.0f, float((rgb >> 8) & 0xFFu) / 255.0f, float(rgb & 0xFFu) / 255.0f,
                   alpha);
}

/// The same colour with another alpha.
constexpr glm::vec4 withAlpha(const glm::vec4& c, float alpha) {
  return glm::vec4(c.x, c.y, c.z, alpha);
}

/// Mixes the RGB towards black (amount 0..1), keeping alpha: hover/pressed states, button bottoms.
constexpr glm::vec4 darker(const glm::vec4& c, float amount) {
  const float k = 1.0f - amount;
  return glm::vec4(c.x * k, c.y * k, c.z * k, c.w);
}

/// Mixes the RGB towards white (amount 0..1), keeping alpha.
constexpr glm::vec4 lighter(const glm::vec4& c, float amount) {
  return glm::vec4(c.x + (1.0f - c.x) * amount, c.y + (1.0f - c.y) * amount, c.z + (1.0f - c.z) * amount, c.w);
}

/// sRGB channel (0..1) to linear light; lighting is computed in linear space.
inline float srgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// sRGB colour to linear light, per channel.
inline glm::vec3 srgbToLinear(const glm::vec3& c) {
  return glm::vec3(srgbToLinear(c.x), srgbToLinear(c.y), srgbToLinear(c.z));
}

}  // namespace sl::gfx
