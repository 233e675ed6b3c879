/*
 * Draws a frame's meshes as instanced batches, either lit for a camera or depth-only for a shadow
 * map. Both paths start in collect(), which filters and culls the draws, sorts them, packs their
 * instance data and cuts the sorted list into runs that one call can draw. upload() then sends the
 * data, and bindInstances() points a mesh's attributes at a run's part of it. The item, run and
 * staging arrays are shared by both paths and refilled by each collect(), so one pass must finish
 * before the next begins.
 */
#include "platform/render/gl/MeshPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "platform/render/Color.hpp"

namespace sl::gfx::gl {
namespace {

constexpr int kInstanceFloats = 28;  // model (16), colour (4), params (4), uv transform (4)

// Lighting is computed per vertex: meshes are low-poly and mostly flat-shaded, so a
// per-pixel model would look the same at several times the cost on a software
// rasteriser. Only the shadow lookup, the texture and fog stay per pixel. Colour maths
// uses gamma 2 (square in, square root out), which keeps unlit colours exact.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_params;
layout(location = 9) in vec4 a_uvTransform;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_normalBias;
uniform vec3 u_cameraPos;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec2 u_fogRange;
out vec2 v_uv;
out vec4 v_light;
out vec3 v_ambient;
out vec3 v_direct;
out float v_spec;
out float v_fog;
flat out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix transforms normals correctly under non-uniform scale without an inverse.
  vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * a_normal;
  n = normalize(n) * sign(dot(m[0], cross(m[1], m[2])));
  vec3 toEye = normalize(u_cameraPos - world.xyz);
  float ndl = dot(n, u_toSun);
  // Wrapped diffuse softens the terminator: the stylised, rounded look.
  float wrap = clamp((ndl + 0.25) * 0.8, 0.0, 1.0);
  float rim = 1.0 - max(dot(n, toEye), 0.0);
  rim = rim * rim * rim * rim * 0.35;
  float nh = max(dot(n, normalize(u_toSun + toEye)), 0.0);
  float shading = a_params.x;  // 0 lit, 1 unlit, 2 emissive
  float lit = step(shading, 0.5);
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5) + u_skyAmbient * rim + vec3(a_params.y);
  v_ambient = mix(vec3(1.0 + a_params.y * step(1.5, shading)), ambient, lit);
  v_direct = u_sunColor * wrap * lit;
  v_spec = pow(nh, 48.0) * a_params.z * step(0.0, ndl) * lit;
  v_fog = clamp((distance(u_cameraPos, world.xyz) - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
  v_uv = a_uv * a_uvTransform.xy + a_uvTransform.zw;
  v_light = u_lightViewProj * vec4(world.xyz + n * u_normalBias, 1.0);
  v_color = vec4(a_color.rgb * a_color.rgb, a_color.a);
  gl_Position = u_viewProj * world;
}
)";

const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_light;
in vec3 v_ambient;
in vec3 v_direct;
in float v_spec;
in float v_fog;
flat in vec4 v_color;
uniform sampler2D u_albedo;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_sunColor;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform vec3 u_fogColor;
out vec4 o_color;

float sunVisibility() {
#ifdef SHADOWS
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  vec2 edge = min(p.xy, vec2(1.0) - p.xy);
  float border = min(edge.x, edge.y);
#ifdef SOFT_SHADOWS
  // Four bilinear compare taps on a rotated grid: sixteen texels of soft penumbra.
  vec2 r = u_shadowTexel;
  float s = textureLod(u_shadowMap, vec3(p.xy + vec2(-0.6, -1.4) * r, p.z), 0.0)
          + textureLod(u_shadowMap, vec3(p.xy + vec2(1.4, -0.6) * r, p.z), 0.0)
          + textureLod(u_shadowMap, vec3(p.xy + vec2(0.6, 1.4) * r, p.z), 0.0)
          + textureLod(u_shadowMap, vec3(p.xy + vec2(-1.4, 0.6) * r, p.z), 0.0);
#else
  // One bilinear compare tap: a one-texel soft edge.
  float s = 4.0 * textureLod(u_shadowMap, p, 0.0);
#endif
  // Fade out towards the map's border and beyond its far end so its edge never shows.
  return mix(1.0, s * 0.25, clamp(border * 25.0, 0.0, 1.0) * step(p.z, 1.0));
#else
  return 1.0;
#endif
}

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_albedo, v_uv);
  tex.rgb *= tex.rgb;
#else
  vec4 tex = vec4(1.0);  // untextured draws skip the fetch, the dearest thing in software
#endif
  vec3 base = v_color.rgb * tex.rgb;
  float vis = sunVisibility();
  vec3 color = base * (v_ambient + v_direct * mix(1.0 - u_shadowStrength, 1.0, vis)) + u_sunColor * (v_spec * vis);
  vec3 outc = sqrt(clamp(color, 0.0, 1.0));
#ifdef FOG
  // Fog mixes in display space so fully fogged geometry matches the sky's horizon exactly.
  outc = mix(outc, u_fogColor, v_fog);
#endif
  o_color = vec4(outc, v_color.a * tex.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
  gl_Position = u_viewProj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// Length of the longest model axis, used to scale a bounding sphere. A scale of (2, 1, 3) gives
// sqrt(max(4, 1, 9)) = 3. Without shear, a sphere grown by this still encloses the mesh.
float maxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

MeshPass::MeshPass() = default;

// The variant bits index the table directly: shadows and fog, 1 + 4, use entry 5.
const Program* MeshPass::program(int variant) {
  Variant& v = lit_[variant & 15];
  if (!v.tried) {
    // Set before the build so that a variant that fails is not compiled again for every run that
    // asks for it.
    v.tried = true;
    std::string defines;
    if (variant & kShadows) defines += "#define SHADOWS\n";
    if (variant & kSoftShadows) defines += "#define SOFT_SHADOWS\n";
    if (variant & kFog) defines += "#define FOG\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    v.ok = v.program.build("mesh", kVertex, kFragment, defines);
  }
  return v.ok ? &v.program : nullptr;
}

MeshPass::~MeshPass() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool MeshPass::init() {
  glGenBuffers(1, &instanceVbo_);
  // Build the common variant now so a broken driver is caught at start-up; others on first use.
  return program(kShadows | kSoftShadows | kFog | kTextured) && program(kFog) &&
         depth_.build("shadow", kDepthVertex, kDepthFragment);
}

// Rebuilds items_, runs_ and staging_ for one pass. Items point into frame.meshes and into res, so
// neither may change until the pass has been drawn. When casters is set, transparent affects only
// the sort.
void MeshPass::collect(const FrameDesc& frame, const CameraState& cam, const Resources& res, bool transparent,
                       bool casters, FrameStats& stats) {
  items_.clear();
  runs_.clear();
  staging_.clear();
  const std::uint32_t mask = cam.camera ? cam.camera->cullingMask : 0xFFFFFFFFu;
  for (const MeshDraw& d : frame.meshes) {
    // An alpha of 0.999 or more counts as opaque. Casters are chosen by their flag here, so a
    // blended mesh can cast a shadow too.
    if (casters ? !d.castsShadow : ((d.material.color.a < 0.999f) != transparent)) continue;
    // The culling mask is not applied to casters: a mesh on a layer the camera hides can still
    // throw its shadow.
    if (!casters && !(d.layers & mask)) continue;
    if (casters && d.material.color.a <= 0.0f) continue;
    const GpuMesh* m = res.mesh(d.mesh);
    if (!m) continue;
    const glm::vec3 c = glm::vec3(d.model * glm::vec4(m->center, 1.0f));
    if (!cam.sees(c, m->radius * maxScale(d.model))) {
      if (!casters) ++stats.culled;
      continue;
    }
    // View depth: blended draws go back to front; opaque ones front to back inside their
    // instanced run, so the depth test rejects hidden pixels before they are shaded.
    const float key = glm::dot(c - cam.position, cam.forward) * (transparent ? -1.0f : 1.0f);
    // Scaling by (-1, 1, 1) gives a determinant of -1, and such a model turns its triangles'
    // winding round.
    items_.push_back({&d, m, key, glm::determinant(glm::mat3(d.model)) < 0.0f});
  }
  if (transparent) {
    // Negated keys put the farthest first: depths 2 and 10 become -2 and -10. Equal depths keep
    // the order of frame.meshes.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  } else {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      // Mesh, winding and texture come before depth because a run ends where one of them changes.
      if (a.draw->mesh.value != b.draw->mesh.value) return a.draw->mesh.value < b.draw->mesh.value;
      if (a.mirrored != b.mirrored) return b.mirrored;
      if (a.draw->material.texture.value != b.draw->material.texture.value)
        return a.draw->material.texture.value < b.draw->material.texture.value;
      return a.key < b.key;
    });
  }
  staging_.reserve(items_.size() * kInstanceFloats);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MeshDraw& d = *items_[i].draw;
    const float* mm = glm::value_ptr(d.model);
    staging_.insert(staging_.end(), mm, mm + 16);
    const glm::vec4& col = d.material.color;
    // The shader's a_params: shading, emissive, specular and an unread fourth value.
    staging_.insert(staging_.end(), {col.r, col.g, col.b, col.a, float(static_cast<int>(d.material.shading)),
                                     d.material.emissive, d.material.specular, 0.0f, d.material.uvScale.x,
                                     d.material.uvScale.y, d.material.uvOffset.x, d.material.uvOffset.y});
    // Zero means untextured and makes draw() choose the variant without the texture fetch. Casters
    // use it throughout, so textures do not split their runs.
    const GLuint tex = casters || !d.material.texture ? 0 : res.texture(d.material.texture);
    // The conditional yields a copy, so the count below has to be raised through runs_.back().
    const Run& last = runs_.empty() ? Run{} : runs_.back();
    // Only the latest run can be extended, so blended items A, B, A make three runs and keep their
    // back-to-front order.
    if (!runs_.empty() && last.mesh == items_[i].mesh && last.texture == tex && last.mirrored == items_[i].mirrored) {
      ++runs_.back().count;
    } else {
      runs_.push_back({items_[i].mesh, tex, GLsizei(i), 1, items_[i].mirrored});
    }
  }
}

// Moves only the runs. Each first still indexes items_ and the packed data, so neither of those
// may be sorted again after collect().
void MeshPass::orderRunsFrontToBack() {
  // Each run starts with its nearest instance; draw the runs nearest first.
  std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) {
    return items_[std::size_t(a.first)].key < items_[std::size_t(b.first)].key;
  });
}

void MeshPass::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Orphan then fill: the driver hands out fresh storage instead of waiting on last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(staging_.size() * sizeof(float)), staging_.data());
}

// The pointers are stored in the bound vertex array, so the mesh's must be bound first. A run's
// start goes into the byte offset: with first = 3 the base is 3 * 112 = 336 and the colour starts
// at 336 + 64 = 400.
void MeshPass::bindInstances(GLsizei first) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const auto base = std::uintptr_t(first) * std::uintptr_t(stride);
  auto at = [&](int floats) { return reinterpret_cast<const void*>(base + std::uintptr_t(floats) * sizeof(float)); };
  for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, at(int(c) * 4));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride, at(20));
  glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride, at(24));
}

// Depth test and face culling are left as the caller set them. A pass that draws ends with depth
// writes on, blending off if it was transparent, and counter-clockwise front faces.
void MeshPass::draw(const FrameDesc& frame, const CameraState& cam, const LightState& light, const Resources& res,
                    bool transparent, FrameStats& stats) {
  collect(frame, cam, res, transparent, false, stats);
  if (runs_.empty()) return;
  if (!transparent) orderRunsFrontToBack();
  upload();
  const int base =
      (light.shadows ? kShadows : 0) | (light.shadows && light.softShadows ? kSoftShadows : 0) | (light.fog ? kFog : 0);
  int bound = -1;
  // Uniforms are set only when the variant changes, since each variant is its own program with its
  // own uniform values.
  const auto use = [&](int variant) {
    if (variant == bound) return bound >= 0;
    const Program* p = program(variant);
    if (!p) return false;
    bound = variant;
    p->use();
    p->set("u_viewProj", cam.viewProj);
    p->set("u_lightViewProj", light.lightViewProj);
    p->set("u_normalBias", light.shadows ? light.normalBias : 0.0f);
    p->set("u_cameraPos", cam.position);
    p->set("u_toSun", light.toSun);
    p->set("u_sunColor", light.sunColor);
    p->set("u_skyAmbient", light.skyAmbient);
    p->set("u_groundAmbient", light.groundAmbient);
    p->set("u_shadowStrength", light.shadowStrength);
    p->set("u_shadowTexel", light.shadowTexel);
    p->set("u_fogColor", light.fogColor);
    p->set("u_fogRange", light.fogRange);
    // The two samplers have different types, and GL refuses a draw in which both use the same
    // unit.
    p->set("u_albedo", 0);
    p->set("u_shadowMap", 1);
    return true;
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, light.shadowMap);
  // Unit 0 stays active so that the loop's texture binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Without depth writes, a blended surface does not hide another drawn after it.
    glDepthMask(GL_FALSE);
  }
  for (const Run& r : runs_) {
    if (!use(base | (r.texture ? kTextured : 0))) continue;
    glBindVertexArray(r.mesh->vao);
    bindInstances(r.first);
    glBindTexture(GL_TEXTURE_2D, r.texture);
    glFrontFace(r.mirrored ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, r.mesh->indexCount, GL_UNSIGNED_INT, nullptr, r.count);
    ++stats.drawCalls;
    stats.instances += r.count;
    // Ten instances of a 36-index mesh add 10 * 36 / 3 = 120.
    stats.triangles += r.count * r.mesh->indexCount / 3;
  }
  if (transparent) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// When no caster is left it returns without drawing, so a map cleared beforehand shadows nothing.
// Texture and winding are not set per run, because the depth shader samples nothing and
// ShadowPass::begin() turns culling off.
void MeshPass::drawDepth(const FrameDesc& frame, const CameraState& lightCam, const Resources& res, FrameStats& stats) {
  collect(frame, lightCam, res, false, true, stats);
  if (runs_.empty()) return;
  upload();
  depth_.use();
  depth_.set("u_viewProj", lightCam.viewProj);
  for (const Run& r : runs_) {
    glBindVertexArray(r.mesh->vao);
    bindInstances(r.first);
    glDrawElementsInstanced(GL_TRIANGLES, r.mesh->indexCount, GL_UNSIGNED_INT, nullptr, r.count);
    ++stats.drawCalls;
    stats.shadowCasters += r.count;
  }
  glBindVertexArray(0);
}

}  // namespace sl::gfx::gl
