/*
 * Builds the named procedural textures and uploads meshes and textures for RenderAssets. A texture
 * request passes a name check, then the in-memory map, then the disk cache, and its recipe runs
 * only when the last two miss. Each name is uploaded once and its id reused afterwards.
 */
#include "platform/render/RenderAssets.hpp"

#include "platform/render/Image.hpp"
#include "platform/render/LaunchClock.hpp"
#include "platform/render/RenderCache.hpp"
#include "platform/render/Renderer.hpp"

namespace sl::gfx {
namespace {
Image makeTexture(const std::string& n) {
  const glm::vec4 white{1, 1, 1, 1};
  if (n == "dirt") return texture::dirt(256, 7);
  if (n == "grass") return texture::grass(256, 11);
  if (n == "checker") return texture::checker(128, 8, white, glm::vec4(0.12f, 0.12f, 0.13f, 1));
  if (n == "stripes") return texture::stripes(128, 4, white, glm::vec4(0.82f, 0.82f, 0.84f, 1), 45.f);
  if (n == "carbon") return texture::checker(64, 16, glm::vec4(0.55f, 0.55f, 0.58f, 1), glm::vec4(0.4f, 0.4f, 0.43f, 1));
  if (n == "noise") return texture::noise(128, white, glm::vec4(0.85f, 0.85f, 0.85f, 1), 8.f, 3);
  if (n == "strata") return texture::strata(256, white, glm::vec4(0.78f, 0.7f, 0.62f, 1), 5, 13);
  if (n == "asphalt") return texture::noise(128, glm::vec4(0.9f, 0.9f, 0.92f, 1), glm::vec4(0.7f, 0.7f, 0.72f, 1), 24.f, 5);
  return {};
}
}  // namespace

bool RenderAssets::knowsTexture(const std::string& n) {
  // This list has to match the names in makeTexture(): a name missing here is never built, and one
  // missing there would yield an empty image that texture() uploads and remembers.
  static const char* known[] = {"dirt", "grass", "checker", "stripes", "carbon", "noise", "strata", "asphalt"};
  for (auto* k : known)
    if (n == k) return true;
  return false;
}

TextureId RenderAssets::texture(const std::string& name) {
  if (name.empty() || !knowsTexture(name)) return {};
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  // Made once per machine and build: the recipes are code, so the build is part of the key.
  const std::uint64_t key = cache::Hasher().text("texture 1").value(cache::programIdentity()).text(name).done();
  // Zero width and height accept a cached image of whatever size the recipe chose; the callback,
  // and with it the timing, runs only on a miss.
  TextureId id = renderer_.createTexture(cache::image("texture", key, 0, 0, [&] {
    launch::Scope timing("procedural texture");
    return makeTexture(name);
  }));
  textures_.emplace(name, id);
  return id;
}

MeshId RenderAssets::upload(const MeshData& m) { return renderer_.createMesh(m); }

}  // namespace sl::gfx
