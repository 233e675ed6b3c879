/*
 * Draws camera-facing quads by instancing one unit quad over a buffer of per-sprite records.
 * init() must succeed once, with a GL context current, before draw(). Each draw culls and
 * depth-sorts pointers to the caller's billboards, flattens them into floats, uploads those and
 * issues a single call. The vertex shader then turns, stretches and places each quad, and the
 * fragment shader applies atlas alpha and fog.
 */
#include "platform/render/gl/BillboardPass.hpp"

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Sprites.hpp"
#include "platform/render/gl/GlResources.hpp"

namespace sl::gfx::gl {
namespace {

// Four vec4 attributes per instance. This count, the attribute offsets in init() and the order of
// values pushed in draw() must change together.
constexpr int kFloats = 16;  // position, size, colour, rotation, sprite, additive, pad, velocity, stretch

// Corners run from -0.5 to 0.5, so size is a full edge. With size 2, on-screen speed 3 and stretch
// 0.5, a streak is 2 + 3 * 0.5 = 3.5 long and still 2 wide. A streak takes its direction from the
// velocity and ignores the rotation. Sprite 2 of 4 samples u from 0.5 to 0.75.
const char* kVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_posSize;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_misc;
layout(location = 4) in vec4 a_velocity;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
uniform float u_fogOn;
uniform float u_sprites;
out vec2 v_uv;
out vec4 v_color;
out float v_additive;
out float v_fog;
void main() {
  float c = cos(a_misc.x);
  float s = sin(a_misc.x);
  vec2 axis = vec2(c, s);
  float len = a_posSize.w;
  // Streaks lie along the on-screen direction of travel, longer the faster they go.
  vec2 v = vec2(dot(a_velocity.xyz, u_right), dot(a_velocity.xyz, u_up));
  float speed = length(v);
  if (a_velocity.w > 0.0 && speed > 1e-3) {
    axis = v / speed;
    len += speed * a_velocity.w;
  }
  vec2 k = axis * a_corner.x * len + vec2(-axis.y, axis.x) * a_corner.y * a_posSize.w;
  vec3 world = a_posSize.xyz + u_right * k.x + u_up * k.y;
  v_uv = vec2((a_misc.y + a_corner.x + 0.5) / u_sprites, 0.5 - a_corner.y);
  v_color = a_color;
  v_additive = a_misc.z;
  float d = distance(u_cameraPos, a_posSize.xyz);
  v_fog = u_fogOn * clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Additive 1 outputs alpha 0, so the blend keeps the whole background and adds rgb * a; additive 0
// outputs a and covers the background in that proportion.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_additive;
in float v_fog;
uniform sampler2D u_atlas;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
  float a = v_color.a * texture(u_atlas, v_uv).a;
  // Fog pulls blended sprites towards the fog colour and fades additive ones out.
  vec3 rgb = mix(v_color.rgb, u_fogColor, v_fog * (1.0 - v_additive));
  a *= 1.0 - v_fog * v_additive;
  o_color = vec4(rgb * a, a * (1.0 - v_additive));
}
)";

}  // namespace

// Names stay 0 until init() creates them, so a pass whose shader failed to build deletes nothing
// here.
BillboardPass::~BillboardPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (quad_) glDeleteBuffers(1, &quad_);
  if (instances_) glDeleteBuffers(1, &instances_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool BillboardPass::init() {
  if (!program_.build("billboard", kVertex, kFragment)) return false;
  atlas_ = uploadTexture(buildSpriteAtlas(64), {TextureFilter::Linear, TextureWrap::Clamp, true, false});
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &quad_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizei stride = kFloats * sizeof(float);
  for (GLuint a = 1; a <= 4; ++a) {
    glEnableVertexAttribArray(a);
    // Offsets are in bytes: attribute 3 starts at 32, which is float 8, the rotation.
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(std::uintptr_t(a - 1) * 16));
    // Advances once per instance, while attribute 0 keeps stepping through the six corners.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return true;
}

void BillboardPass::draw(const std::vector<Billboard>& billboards, const CameraState& cam, const Fog& fog,
                         FrameStats& stats) {
  // The stored pointers refer to the caller's vector, so they hold only during this call; clearing
  // here drops those of the last one.
  order_.clear();
  for (const Billboard& b : billboards) {
    if (b.color.a <= 0.0f || b.size <= 0.0f || !cam.sees(b.position, b.size)) continue;
    order_.push_back({glm::dot(b.position - cam.position, cam.forward), &b});
  }
  if (order_.empty()) return;
  // Farthest first, measured along the view direction. Blending over the background depends on
  // order, and with depth writes off nothing else would sort the sprites.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  staging_.clear();
  for (const auto& [depth, b] : order_) {
    staging_.insert(staging_.end(), {b->position.x, b->position.y, b->position.z, b->size, b->color.r, b->color.g,
                                     b->color.b, b->color.a, glm::radians(b->rotationDeg),
                                     float(static_cast<int>(b->sprite)), b->additive ? 1.0f : 0.0f, 0.0f, b->velocity.x,
                                     b->velocity.y, b->velocity.z, std::max(b->stretch, 0.0f)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(float)), staging_.data(), GL_STREAM_DRAW);
  program_.use();
  program_.set("u_viewProj", cam.viewProj);
  program_.set("u_right", cam.right);
  program_.set("u_up", cam.up);
  program_.set("u_cameraPos", cam.position);
  program_.set("u_fogRange", glm::vec2(fog.start, fog.end));
  program_.set("u_fogOn", fog.enabled ? 1.0f : 0.0f);
  program_.set("u_fogColor", fog.color);
  program_.set("u_sprites", float(kSpriteCount));
  program_.set("u_atlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glEnable(GL_BLEND);
  // Colour is already multiplied by alpha in the shader, hence the GL_ONE source factor. The alpha
  // factors leave the framebuffer's alpha untouched.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(order_.size()));
  glBindVertexArray(0);
  // Must be restored: the mask also governs glClear, so a later depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.drawCalls;
}

}  // namespace sl::gfx::gl
