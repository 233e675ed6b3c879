#pragma once
// Small makers shared by the level builder's files: objects, meshes, colliders.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace level::make {

/// "#rrggbb" as a colour.
glm::vec4 hex(const char* s);

/// A child object at a local position.
sl::Object& child(sl::Object& parent, const std::string& name, glm::vec3 pos, const std::string& tag = "Untagged");

struct Look {
  const char* color = "#ffffff";
  const char* texture = "";
  float texScale = 1;
  const char* shading = "lit";
  float emissive = 0;
};

/// A mesh on the object: box (size), cylinder/sphere (radius, height, axis).
sl::MeshRenderer& box(sl::Object& o, glm::vec3 size, Look look, glm::vec3 offset = {0, 0, 0});
sl::MeshRenderer& cylinder(sl::Object& o, float radius, float height, const char* axis, Look look,
                           glm::vec3 offset = {0, 0, 0}, int segments = 16);
sl::MeshRenderer& sphere(sl::Object& o, float radius, Look look, glm::vec3 offset = {0, 0, 0}, int segments = 12);
/// A profile slab (top polyline, flat bottom) drawn and, when `solid`, collided.
void slab(sl::Object& o, const std::vector<glm::vec2>& top, float bottom, float depth, Look look, bool solid);
/// A box volume: a trigger or a solid.
void boxVolume(sl::Object& o, glm::vec3 size, glm::vec3 center, bool trigger);

/// The look of a ground surface.
Look surfaceLook(const std::string& surface);

}  // namespace level::make
