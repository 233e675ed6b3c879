/*
 * Turns the described shape and material fields into a mesh handle, a material and a local matrix.
 * awake copies the fields into the material and matrix, while the mesh and texture wait for
 * meshId, because both need the RenderAssets. meshId caches its result per RenderAssets instance,
 * so changing a shape field after the first call has no effect with the same assets. checkShape
 * holds the rules for the field values.
 */
#include "platform/render/MeshRenderer.hpp"

#include <sstream>

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Meshes.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/core/Scene.hpp"

namespace sl {
namespace {
gfx::mesh::Axis axisOf(const std::string& a) {
  return a == "x" ? gfx::mesh::Axis::X : a == "y" ? gfx::mesh::Axis::Y : gfx::mesh::Axis::Z;
}
}  // namespace

void MeshRenderer::awake() {
  material_.color = color.orElse(glm::vec4(1));
  material_.shading = shading == "unlit" ? gfx::Shading::Unlit : shading == "emissive" ? gfx::Shading::Emissive : gfx::Shading::Lit;
  material_.emissive = emissive;
  material_.specular = specular;
  material_.uvScale = textureScale;
  // Only the name is kept here; the dirty flag makes the next meshId call look the texture up, as
  // setTexture does too.
  pendingTexture_ = texture;
  textureDirty_ = true;
  // The rotation applies first, so the mesh turns about its own origin and is then moved by
  // offset.
  local_ = glm::translate(glm::mat4(1), offset) * glm::mat4_cast(quatFromEuler(rotation));
}

void MeshRenderer::onEnable() { scene().system<RenderSystem>().add(*this); }
void MeshRenderer::onDisable() { scene().system<RenderSystem>().remove(*this); }

void MeshRenderer::setTexture(const std::string& name) {
  pendingTexture_ = name;
  textureDirty_ = true;
}

gfx::MeshId MeshRenderer::meshId(gfx::RenderAssets& assets) {
  // The texture has its own flag so that it can be swapped without building the mesh again; a
  // different assets object refreshes both.
  if (textureDirty_ || built_ != &assets) {
    material_.texture = assets.texture(pendingTexture_);
    textureDirty_ = false;
  }
  if (built_ == &assets) return mesh_;
  built_ = &assets;
  // Same description, same mesh: identical parts share one upload and draw instanced.
  std::ostringstream key;
  // A default box gives "box|1,1,1|0.5|1|0.1|z|24". Any field that affects the geometry has to be
  // in the key, or different shapes would share one mesh.
  key << mesh << '|' << size.x << ',' << size.y << ',' << size.z << '|' << radius << '|' << height << '|' << tube
      << '|' << axis << '|' << segments;
  if (mesh == "profile") {
    key << '|' << bottom << '|' << depth;
    for (auto& p : profile) key << ';' << p.x << ',' << p.y;
  }
  mesh_ = assets.mesh(key.str(), [&]() -> gfx::MeshData {
    using namespace gfx::mesh;
    if (mesh == "wedge") return wedge(size);
    if (mesh == "cylinder") return cylinder(radius, height, segments, axisOf(axis));
    if (mesh == "sphere") return sphere(radius, segments, std::max(6, segments * 2 / 3));
    // The height runs from tip to tip, so it is raised to at least 2 * radius, leaving room for
    // both round ends.
    if (mesh == "capsule") return capsule(radius, std::max(height, 2 * radius), segments, std::max(6, segments / 2), axisOf(axis));
    if (mesh == "torus") return torus(radius, tube, segments, 12);
    if (mesh == "profile") {
      TrackProfile tp;
      tp.top = profile;
      float lowest = profile.empty() ? 0 : profile[0].y;
      for (auto& p : profile) lowest = std::min(lowest, p.y);
      // The slab's thickness is measured from the lowest profile point: a lowest y of 0.5 and a
      // bottom of -1 give 1.5. The 0.1 floor covers a bottom at or above the profile.
      tp.depth = std::max(0.1f, lowest - bottom);
      tp.width = depth;
      tp.uvScale = 1.0f;
      return track(tp);
    }
    // Reached for "box" and for any name not matched above; checkShape is what rejects unknown
    // names.
    return box(size);
  });
  return mesh_;
}

namespace {
void checkShape(const MeshRenderer& m) {
  static const char* shapes[] = {"box", "wedge", "cylinder", "sphere", "capsule", "torus", "profile"};
  bool ok = false;
  for (auto* s : shapes) ok = ok || m.mesh == s;
  if (!ok) throw SceneError("unknown mesh \"" + m.mesh + "\"");
  if (m.shading != "lit" && m.shading != "unlit" && m.shading != "emissive")
    throw SceneError("unknown shading \"" + m.shading + "\" (lit, unlit or emissive)");
  if (!m.texture.empty() && !gfx::RenderAssets::knowsTexture(m.texture))
    throw SceneError("unknown texture \"" + m.texture + "\"");
  if (m.axis != "x" && m.axis != "y" && m.axis != "z") throw SceneError("axis must be \"x\", \"y\" or \"z\"");
  if (m.mesh == "profile" && m.profile.size() < 2) throw SceneError("a profile needs at least two points");
}
}  // namespace

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("radius", &MeshRenderer::radius)
      .field("height", &MeshRenderer::height)
      .field("tube", &MeshRenderer::tube)
      .field("axis", &MeshRenderer::axis)
      .field("segments", &MeshRenderer::segments)
      .field("profile", &MeshRenderer::profile)
      .field("bottom", &MeshRenderer::bottom)
      .field("depth", &MeshRenderer::depth)
      .field("offset", &MeshRenderer::offset)
      .field("rotation", &MeshRenderer::rotation)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("shading", &MeshRenderer::shading)
      .field("emissive", &MeshRenderer::emissive)
      .field("specular", &MeshRenderer::specular)
      .field("castShadows", &MeshRenderer::castShadows)
      .check(&checkShape);
}

SL_REGISTER(MeshRenderer);

}  // namespace sl
