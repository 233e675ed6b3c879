#pragma once
// Meshes and textures shared by every scene, built once per renderer: procedural meshes
// by their description, procedural textures by name.
#include <string>
#include <unordered_map>

#include "platform/render/MeshData.hpp"
#include "platform/render/RenderTypes.hpp"

namespace sl::gfx {

class Renderer;

class RenderAssets {
 public:
  explicit RenderAssets(Renderer& r) : renderer_(r) {}
  Renderer& renderer() { return renderer_; }
  /// The mesh stored under `key`, building it with `make` the first time.
  template <class Make> MeshId mesh(const std::string& key, Make&& make) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshId id = upload(make());
    meshes_.emplace(key, id);
    return id;
  }
  /// A procedural texture by name ("dirt", "grass", "checker", "stripes", "carbon", "noise",
  /// "strata", "asphalt"); none for "" or an unknown name.
  TextureId texture(const std::string& name);
  /// True for the names texture() knows.
  static bool knowsTexture(const std::string& name);

 private:
  MeshId upload(const MeshData& m);
  Renderer& renderer_;
  std::unordered_map<std::string, MeshId> meshes_;
  std::unordered_map<std::string, TextureId> textures_;
};

}  // namespace sl::gfx
