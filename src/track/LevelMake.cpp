/*
 * Supplies the building blocks for level geometry: child objects, coloured meshes, box volumes and
 * the looks of ground surfaces. The mesh makers all pass through renderer(), which adds the
 * component and copies the Look into it, then fill in only the fields of their own shape. The
 * returned references let a caller adjust the mesh further.
 */
#include "track/LevelMake.hpp"

#include <cstdlib>

#include "platform/core/Scene.hpp"
#include "platform/physics/Colliders.hpp"

namespace level::make {

// Null or text without a leading '#' gives opaque white. Otherwise each channel is one byte of the
// hex number: "#6fbf4a" gives 111, 191 and 74, each divided by 255, so about 0.44, 0.75 and 0.29.
glm::vec4 hex(const char* s) {
  if (!s || s[0] != '#') return {1, 1, 1, 1};
  unsigned long v = std::strtoul(s + 1, nullptr, 16);
  return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1.f};
}

sl::Object& child(sl::Object& parent, const std::string& name, glm::vec3 pos, const std::string& tag) {
  sl::Object& o = parent.scene().create(name, &parent);
  o.setLocalPosition(pos);
  o.setTag(tag);
  return o;
}

namespace {
sl::MeshRenderer& renderer(sl::Object& o, const char* mesh, const Look& look, glm::vec3 offset) {
  auto* m = o.add<sl::MeshRenderer>();
  m->mesh = mesh;
  m->color = sl::UiColor(hex(look.color));
  m->texture = look.texture;
  m->textureScale = glm::vec2(look.texScale);
  m->shading = look.shading;
  m->emissive = look.emissive;
  m->offset = offset;
  return *m;
}
}  // namespace

sl::MeshRenderer& box(sl::Object& o, glm::vec3 size, Look look, glm::vec3 offset) {
  auto& m = renderer(o, "box", look, offset);
  m.size = size;
  return m;
}

sl::MeshRenderer& cylinder(sl::Object& o, float radius, float height, const char* axis, Look look, glm::vec3 offset,
                           int segments) {
  auto& m = renderer(o, "cylinder", look, offset);
  m.radius = radius;
  m.height = height;
  m.axis = axis;
  m.segments = segments;
  return m;
}

sl::MeshRenderer& sphere(sl::Object& o, float radius, Look look, glm::vec3 offset, int segments) {
  auto& m = renderer(o, "sphere", look, offset);
  m.radius = radius;
  m.segments = segments;
  return m;
}

void slab(sl::Object& o, const std::vector<glm::vec2>& top, float bottom, float depth, Look look, bool solid) {
  auto& m = renderer(o, "profile", look, {0, 0, 0});
  m.profile = top;
  m.bottom = bottom;
  m.depth = depth;
  if (!solid) return;
  // The collider takes the same profile, bottom and depth as the mesh, so what is ridden matches
  // what is drawn.
  auto* c = o.add<sl::MeshCollider>();
  c->profile = top;
  c->bottom = bottom;
  c->depth = depth;
  c->friction = 1.0f;
}

void boxVolume(sl::Object& o, glm::vec3 size, glm::vec3 center, bool trigger) {
  auto* c = o.add<sl::BoxCollider>();
  c->size = size;
  c->center = center;
  c->isTrigger = trigger;
  c->friction = 1.0f;
}

Look surfaceLook(const std::string& s) {
  if (s == "grass") return {"#6fbf4a", "grass", 0.25f};
  if (s == "wood") return {"#b07a45", "stripes", 0.5f};
  if (s == "stone") return {"#8f7f6a", "strata", 0.15f};
  if (s == "metal") return {"#8a94a3", "asphalt", 0.25f};
  // Any other name, the empty string included, looks like dirt.
  return {"#c8874a", "dirt", 0.25f};
}

}  // namespace level::make
