#pragma once
// Draws one procedural mesh at its object's world placement, with one material.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/ui/UiTypes.hpp"

namespace sl {

namespace gfx { class RenderAssets; }

class MeshRenderer : public Component {
 public:
  // The shape.
  std::string mesh = "box";  // box, wedge, cylinder, sphere, capsule, torus, profile
  glm::vec3 size{1};         // box and wedge extents, m
  float radius = 0.5f;       // cylinder, sphere, capsule; torus: the ring
  float height = 1;          // cylinder, capsule (tip to tip)
  float tube = 0.1f;         // torus: the tube's radius
  std::string axis = "z";    // cylinder and capsule axis
  int segments = 24;
  std::vector<glm::vec2> profile;  // track slab: the top polyline (x, y), local
  float bottom = -1;               // track slab: the bottom's y
  float depth = 4;                 // track slab: extent along z
  glm::vec3 offset{0};       // the mesh inside its object
  glm::vec3 rotation{0};     // euler degrees
  // The material.
  UiColor color;
  std::string texture;       // a procedural texture name, or none
  glm::vec2 textureScale{1};
  std::string shading = "lit";  // lit, unlit, emissive
  float emissive = 0;
  float specular = 0.25f;
  bool castShadows = true;

  /// The material drawn with; change it at run time (the paint shop swaps the texture or colour).
  gfx::Material& material() { return material_; }
  void setColor(const glm::vec4& c) { material_.color = c; }
  /// Swaps the main texture to a procedural one by name ("" for none).
  void setTexture(const std::string& name);
  /// The mesh handle, built on first use; none without a renderer.
  gfx::MeshId meshId(gfx::RenderAssets& assets);
  /// Local placement of the mesh inside the object.
  const glm::mat4& localMatrix() const { return local_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  gfx::Material material_;
  gfx::MeshId mesh_{};
  gfx::RenderAssets* built_ = nullptr;
  std::string pendingTexture_;
  bool textureDirty_ = true;
  glm::mat4 local_{1};
};

}  // namespace sl
