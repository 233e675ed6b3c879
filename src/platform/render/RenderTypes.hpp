#pragma once
// Handles and materials: the small value types every part of the renderer API shares.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sl::gfx {

/// A mesh uploaded with Renderer::createMesh; value 0 means none.
struct MeshId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(MeshId, MeshId) = default;
};

/// A texture uploaded with Renderer::createTexture; value 0 means none (plain white).
struct TextureId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(TextureId, TextureId) = default;
};

enum class Shading {
  Lit,       ///< Sun, sky ambient, soft shadows, specular, fog.
  Unlit,     ///< Exactly the material colour (times texture), fogged.
  Emissive,  ///< Glows: colour * (1 + emissive), ignores light and shadow, fogged.
};

/// How a mesh looks. A plain value: copy it, change the texture, draw with the copy.
struct Material {
  glm::vec4 color{1.0f};  ///< sRGB tint; alpha < 1 draws blended after opaque geometry.
  TextureId texture{};    ///< Multiplies the colour; none = white.
  Shading shading = Shading::Lit;
  float emissive = 0.0f;     ///< Added glow (0..a few): adds colour * emissive on Lit, brightens Emissive.
  float specular = 0.25f;    ///< Highlight strength 0..1 (paint ~0.5, dirt ~0.05).
  glm::vec2 uvScale{1.0f};   ///< Texture repeats per uv unit (uvs are in metres).
  glm::vec2 uvOffset{0.0f};  ///< Scrolls the texture (conveyor belts, water).
};

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = true;
  bool srgb = true;  ///< Colour (true) or raw data such as masks (false); stored as given either way,
                     ///< lit meshes decode every texture as sRGB colour, the UI shows it as stored.
  bool trilinear =
      false;  ///< Blend between mip levels; off samples the nearest level (cheaper in software, rarely visible).
};

}  // namespace sl::gfx

template <>
struct std::hash<sl::gfx::MeshId> {
  std::size_t operator()(sl::gfx::MeshId id) const noexcept { return id.value; }
};
template <>
struct std::hash<sl::gfx::TextureId> {
  std::size_t operator()(sl::gfx::TextureId id) const noexcept { return id.value; }
};
