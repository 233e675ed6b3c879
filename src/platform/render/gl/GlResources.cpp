/*
 * Turns CPU-side meshes and images into GL objects and hands out ids for them. Adding a mesh
 * interleaves its vertices into one buffer, records the layout in a vertex array and measures a
 * bounding sphere for culling. Ids come from counters that start at 1, and a removed id finds
 * nothing: a mesh lookup then gives null, a texture lookup the white fallback. A GL context must
 * be current from construction to destruction.
 */
#include "platform/render/gl/GlResources.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

namespace sl::gfx::gl {

namespace {
// The smaller levels, made here by averaging 2x2 texels (of the stored bytes, as drivers do).
// glGenerateMipmap would do the same, but software GL compiles a blit shader for its first
// call, which costs tens of milliseconds at launch.
void uploadMipmaps(const Image& image) {
  // The halving runs down to 1x1 because GL treats a mipmapped texture with missing levels as
  // incomplete. A 5x3 image gives 2x1, then 1x1.
  std::vector<std::uint8_t> cur = image.rgba, next;
  int w = image.width, h = image.height;
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(std::size_t(nw) * std::size_t(nh) * 4, 0);
    for (int y = 0; y < nh; ++y) {
      // The clamp matters once one side has reached 1: with h = 1 both rows are row 0, so the sum
      // still has four samples. An odd last row is dropped: with h = 3, nh is 1 and only rows 0
      // and 1 are read.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int xx, int yy) { return unsigned(cur[(std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * 4 + std::size_t(c)]); };
          // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1. Four times 255 gives 1022 / 4
          // = 255, so the result fits a byte.
          next[(std::size_t(y) * std::size_t(nw) + std::size_t(x)) * 4 + std::size_t(c)] =
              std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    cur.swap(next);
    w = nw;
    h = nh;
  }
}
}  // namespace

GLuint uploadTexture(const Image& image, const TextureOptions& o) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Stored as plain RGBA8 even for colour: the shaders decode (gamma 2), which software GL
  // does far faster than sRGB texture formats.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const bool nearest = o.filter == TextureFilter::Nearest;
  const GLint wrap = o.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  if (o.mipmaps) {
    // Writes to whatever texture is bound, so it must run while t is.
    uploadMipmaps(image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest       ? GL_NEAREST_MIPMAP_NEAREST
                    : o.trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                  : GL_LINEAR_MIPMAP_NEAREST);
  } else {
    // GL's default minifying filter expects mipmaps, so it has to be replaced for a texture that
    // has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  }
  return t;
}

Resources::Resources() {
  white_ =
      uploadTexture(Image::filled(1, 1, glm::vec4(1.0f)), {TextureFilter::Nearest, TextureWrap::Repeat, false, false});
}

Resources::~Resources() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t);
  glDeleteTextures(1, &white_);
}

// Fills the buffers of gpu, whose GL names must already exist. Each vertex takes 8 floats, or 32
// bytes: position at 0, normal at 12, uv at 24. Normals and uvs may be shorter than positions; the
// gaps get an upward normal and a zero uv.
void Resources::upload(GpuMesh& gpu, const MeshData& mesh) {
  std::vector<float> v;
  v.reserve(mesh.positions.size() * 8);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    v.insert(v.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while gpu.vao is bound; draws then
  // need only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  // Instance attributes are enabled here; their buffer and offsets are set per draw.
  for (GLuint a = kModel0; a <= kUvTransform; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu.indexCount = GLsizei(mesh.indices.size());
  const Aabb box = bounds(mesh);
  gpu.center = box.center();
  gpu.radius = 0.0f;
  for (const glm::vec3& p : mesh.positions) gpu.radius = std::max(gpu.radius, glm::length(p - gpu.center));
}

MeshId Resources::addMesh(const MeshData& mesh) {
  if (mesh.indices.empty() || mesh.positions.empty()) return {};
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  upload(gpu, mesh);
  const MeshId id{nextMesh_++};
  meshes_.emplace(id.value, gpu);
  return id;
}

// Keeps the id and the GL names and replaces the contents, so the new mesh may differ in size.
// Without indices, the old geometry stays.
bool Resources::updateMesh(MeshId id, const MeshData& mesh) {
  auto it = meshes_.find(id.value);
  if (it == meshes_.end() || mesh.indices.empty()) return false;
  upload(it->second, mesh);
  return true;
}

void Resources::removeMesh(MeshId id) {
  auto it = meshes_.find(id.value);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
}

// The pointer survives the adding of other meshes, since unordered_map does not move its elements,
// but not the removal of this one.
const GpuMesh* Resources::mesh(MeshId id) const {
  auto it = meshes_.find(id.value);
  return it == meshes_.end() ? nullptr : &it->second;
}

TextureId Resources::addTexture(const Image& image, const TextureOptions& options) {
  // GL reads four bytes per texel from the pointer, so a 2x2 image must bring at least 16.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width * image.height * 4))
    return {};
  const TextureId id{nextTexture_++};
  textures_.emplace(id.value, uploadTexture(image, options));
  return id;
}

void Resources::removeTexture(TextureId id) {
  auto it = textures_.find(id.value);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second);
  textures_.erase(it);
}

GLuint Resources::texture(TextureId id) const {
  auto it = textures_.find(id.value);
  return it == textures_.end() ? white_ : it->second;
}

}  // namespace sl::gfx::gl
