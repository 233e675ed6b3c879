#pragma once
// GPU copies of meshes and textures, looked up by id.
#include <epoxy/gl.h>

#include <glm/vec3.hpp>
#include <unordered_map>

#include "platform/render/Image.hpp"
#include "platform/render/MeshData.hpp"
#include "platform/render/RenderTypes.hpp"

namespace sl::gfx::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 center{0.0f};  ///< Bounding sphere in mesh space, for culling.
  float radius = 0.0f;
};

/// Vertex attribute slots shared by every mesh shader.
enum Attrib : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel0 = 3,  // 3..6: model matrix columns (per instance)
  kColor = 7,
  kParams = 8,
  kUvTransform = 9,
};

class Resources {
 public:
  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  MeshId addMesh(const MeshData& mesh);
  bool updateMesh(MeshId id, const MeshData& mesh);
  void removeMesh(MeshId id);
  const GpuMesh* mesh(MeshId id) const;

  TextureId addTexture(const Image& image, const TextureOptions& options);
  void removeTexture(TextureId id);
  /// GL name for the id; the 1x1 white texture for none or unknown ids.
  GLuint texture(TextureId id) const;
  GLuint white() const { return white_; }

 private:
  void upload(GpuMesh& gpu, const MeshData& mesh);
  std::unordered_map<std::uint32_t, GpuMesh> meshes_;
  std::unordered_map<std::uint32_t, GLuint> textures_;
  std::uint32_t nextMesh_ = 1;
  std::uint32_t nextTexture_ = 1;
  GLuint white_ = 0;
};

/// Uploads an image as a 2D texture and returns its name.
GLuint uploadTexture(const Image& image, const TextureOptions& options);

}  // namespace sl::gfx::gl
