/*
 * Draws the sky in one call, ordered so that the depth test does the layering: near hills, far
 * hills, the gradient with the sun, then clouds blended on top of it. draw() rebuilds the hill and
 * cloud triangles on the CPU into vertices_, uploads them together and draws them as consecutive
 * ranges, so buildHills() has to append before buildClouds(). Both builders ask visibleRange() how
 * wide a strip the camera can see and generate only that. init() must have succeeded, with the GL
 * context current, before draw() is called.
 */
#include "platform/render/gl/SkyPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Random.hpp"

namespace sl::gfx::gl {
namespace {

// Needs no vertex buffer: the corners (-1,-1), (3,-1) and (-1,3) come from gl_VertexID. The output
// lands at depth exactly 1.0, which is why draw() switches to GL_LEQUAL for it.
const char* kBackgroundVertex = R"(
uniform mat4 u_invRay;
out vec3 v_ray;
void main() {
  // One triangle covering the screen at the far plane; rays interpolate exactly across it.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 r = u_invRay * vec4(p, 1.0, 1.0);
  v_ray = r.xyz / r.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// u_gradient.x is 1/sin of the elevation where the top colour is reached: at 30 degrees it is 2,
// so t hits 1 at ray.y = 0.5. Below the horizon the bottom colour is complete at ray.y = -1/6. The
// halo adds a wide lobe (cosine to the 8th) and a tight one (to the 64th). u_sun packs the disc's
// cosine, the glow strength and the disc switch.
const char* kBackgroundFragment = R"(
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_gradient;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_sun;
out vec4 o_color;
void main() {
  vec3 ray = normalize(v_ray);
  // Horizon-to-top blend shaped between linear and square root (cheaper than pow).
  float t = clamp(ray.y * u_gradient.x, 0.0, 1.0);
  t = mix(t, sqrt(t), u_gradient.y);
  vec3 col = ray.y >= 0.0 ? mix(u_horizon, u_top, t) : mix(u_horizon, u_bottom, clamp(-ray.y * 6.0, 0.0, 1.0));
  float cs = max(dot(ray, u_toSun), 0.0);
  float c2 = cs * cs;
  float c8 = c2 * c2 * c2 * c2;
  float c64 = c8 * c8 * c8 * c8 * c8 * c8 * c8 * c8;
  col += u_sunColor * (c8 * 0.3 + c64 * 0.7) * u_sun.y;
  float disc = smoothstep(u_sun.x - 0.00008, u_sun.x + 0.00008, cs) * u_sun.z;
  o_color = vec4(mix(col, mix(u_sunColor, vec3(1.0), 0.6), disc), 1.0);
}
)";

// Hills and clouds: world-space meshes pushed to the far end of the depth range so the
// sky stays behind any scene geometry, whatever the camera's far plane.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec3 a_puff;
uniform mat4 u_viewProj;
uniform float u_depth;
out vec4 v_color;
out vec3 v_puff;
void main() {
  v_color = a_color;
  v_puff = a_puff;
  vec4 p = u_viewProj * vec4(a_position, 1.0);
  gl_Position = vec4(p.xy, p.w * u_depth, p.w);
}
)";

// Hills share the vertex shader and layout with the clouds, so v_puff is declared here but not
// read.
const char* kFlatFragment = R"(
in vec4 v_color;
in vec3 v_puff;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Opaque up to about 0.94 of the radius, then fading to 0 at the rim. The result is premultiplied,
// matching the GL_ONE source factor in draw().
const char* kPuffFragment = R"(
in vec4 v_color;
in vec3 v_puff;
out vec4 o_color;
void main() {
  // A round puff with a soft rim, cut flat where the cloud's base is.
  float d = length(v_puff.xy);
  float a = clamp((1.0 - d) * 18.0, 0.0, 1.0) * clamp(v_puff.z, 0.0, 1.0) * v_color.a;
  o_color = vec4(v_color.rgb * a, a);
}
)";

// Value noise repeating every `period` units.
float periodicNoise(float x, int period, std::uint32_t seed, bool smooth) {
  // floor, not truncation, keeps f in 0..1 for negative x: -0.25 gives i = -1 and f = 0.75.
  const float i = std::floor(x);
  const float f = x - i;
  // The double modulo folds negative lattice points into the period: with period 64, k = -1
  // becomes 63, so the noise joins up across zero.
  const auto h = [&](float k) {
    return hash01(std::uint32_t(((int(k) % period) + period) % period) * 2654435761u ^ seed);
  };
  // The cubic weight has zero slope at the lattice points and gives rounded hills; the plain
  // fraction gives straight segments.
  return glm::mix(h(i), h(i + 1.0f), smooth ? f * f * (3.0f - 2.0f * f) : f);
}

// The visible x range on the plane z = -dist behind the track, from the frustum's corner rays.
glm::vec2 visibleRange(const CameraState& cam, float dist) {
  // Each screen corner is unprojected at the near and far planes, and the line through both points
  // is followed to z = -dist.
  const glm::mat4 inv = glm::inverse(cam.viewProj);
  float lo = 1e30f, hi = -1e30f;
  bool ok = true;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      const glm::vec4 a = inv * glm::vec4(sx, sy, -1.0f, 1.0f);
      const glm::vec4 b = inv * glm::vec4(sx, sy, 1.0f, 1.0f);
      const glm::vec3 p0 = glm::vec3(a) / a.w;
      const glm::vec3 dir = glm::vec3(b) / b.w - p0;
      // A corner ray that does not head towards -z has no usable hit on the plane, so a single one
      // rejects the measured range in favour of the fallback below.
      if (dir.z > -1e-4f) {
        ok = false;
        continue;
      }
      // t may exceed 1: the plane can lie beyond the camera's far plane, and the mesh shader
      // overrides depth so it is still drawn there.
      const float t = (-dist - p0.z) / dir.z;
      const float x = p0.x + dir.x * t;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  // The fallback is centred on the camera: at x = 100 and dist = 400 it spans -700 to 900.
  if (!ok || lo > hi) return {cam.position.x - 2.0f * dist, cam.position.x + 2.0f * dist};
  const float pad = (hi - lo) * 0.05f + 1.0f;
  return {lo - pad, hi + pad};
}

}  // namespace

// The weights sum to 1, so the result stays within the range of the noise. Periods double along
// with the frequencies (64, 128, 256), which makes the whole sum repeat every 64 units of x.
float hillRidge(float x, std::uint32_t seed) {
  // Rolling ridges with a little straight-edged detail on top: reads as low-poly hills.
  return 0.62f * periodicNoise(x, 64, seed, true) + 0.28f * periodicNoise(x * 2.0f + 7.0f, 128, seed + 3u, true) +
         0.1f * periodicNoise(x * 4.0f, 256, seed + 7u, false);
}

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (meshVao_) glDeleteVertexArrays(1, &meshVao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool SkyPass::init() {
  // A failed build returns before any GL object is created, so the destructor then finds only zero
  // names.
  if (!background_.build("sky", kBackgroundVertex, kBackgroundFragment) ||
      !flat_.build("hills", kMeshVertex, kFlatFragment) || !puffs_.build("clouds", kMeshVertex, kPuffFragment)) {
    return false;
  }
  // vao_ carries no attributes; it exists because a core profile refuses to draw without a bound
  // vertex array.
  glGenVertexArrays(1, &vao_);
  glGenVertexArrays(1, &meshVao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Position, colour and puff data sit at float offsets 0, 3 and 7. These must follow the field
  // order of Vertex and the locations in kMeshVertex.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SkyPass::buildHills(const Sky& sky, const CameraState& cam) {
  const Hills& h = sky.hills;
  // Near layer first: with depth writes on, the far layer then only fills what is left.
  struct Layer {
    float dist, height;
    glm::vec3 color;
    float haze;
    std::uint32_t seed;
  };
  // The 0.1 floor on height keeps unit and step above zero for the divisions below. Separate seeds
  // stop the two ridges from matching.
  const Layer layers[2] = {{h.nearDistance, std::max(h.nearHeight, 0.1f), h.nearColor, 0.05f, h.seed * 7u + 2u},
                           {h.farDistance, std::max(h.farHeight, 0.1f), h.farColor, 0.25f, h.seed * 3u + 1u}};
  for (const Layer& l : layers) {
    // Everything appended so far is the near layer. This count is right only because draw()
    // empties vertices_ first.
    if (&l == &layers[1]) nearCount_ = GLsizei(vertices_.size());
    const glm::vec2 range = visibleRange(cam, l.dist);
    const float unit = l.height * 4.0f;  // metres per ridge unit
    // The finest noise has lattice points every quarter unit, so this puts two samples in each
    // interval: a height of 20 gives a unit of 80 m and a step of 10 m.
    const float step = unit / 8.0f;      // fine enough for the straight-edged detail
    // The extra 2 makes up for truncation and adds a closing column: 100 m at a step of 30 gives 5
    // columns, the last at 120 m.
    const int n = std::clamp(int((range.y - range.x) / step) + 2, 2, 4000);
    // The skirt drops twice the distance to the plane below the lower of base and camera, so
    // looking down does not reveal its edge. With base 0, camera y = 5, z = 10 and dist = 400 it
    // ends at -821.
    const float bottom = std::min(h.baseY, cam.position.y) - (cam.position.z + l.dist) * 2.0f - 1.0f;
    const glm::vec3 crest = glm::min(l.color * 1.12f, glm::vec3(1.0f));
    const glm::vec3 foot = glm::mix(l.color * 0.92f, sky.horizon, l.haze + 0.25f);
    const glm::vec3 body = glm::mix(l.color, sky.horizon, l.haze);
    std::vector<Vertex> strip;
    for (int i = 0; i < n; ++i) {
      const float x = range.x + float(i) * step;
      const float top = h.baseY + l.height * 1.4f * hillRidge(x / unit, l.seed);
      const float band = l.height * 0.05f;
      const float z = -l.dist;
      // Rows: a light crest line, the hill body, its hazy foot at baseY, and a skirt far below.
      const Vertex t{x, top, z, crest.r, crest.g, crest.b, 1.0f, 0, 0, 1};
      const Vertex m{x, top - band, z, body.r, body.g, body.b, 1.0f, 0, 0, 1};
      const Vertex f{x, h.baseY, z, foot.r, foot.g, foot.b, 1.0f, 0, 0, 1};
      const Vertex s{x, bottom, z, foot.r, foot.g, foot.b, 1.0f, 0, 0, 1};
      strip.insert(strip.end(), {t, m, f, s});
    }
    for (int i = 0; i + 1 < n; ++i) {
      const Vertex* a = &strip[std::size_t(i) * 4];
      const Vertex* b = &strip[std::size_t(i + 1) * 4];
      // Each pair of columns yields three stacked quads, 18 vertices in all. The indexing relies
      // on the t, m, f, s order used in the insert above.
      for (int r = 0; r < 3; ++r) vertices_.insert(vertices_.end(), {a[r], b[r], b[r + 1], a[r], b[r + 1], a[r + 1]});
    }
  }
}

// Nothing is kept between frames: each cloud is regenerated from its cell index and the seed, so
// it keeps its shape while it drifts.
void SkyPass::buildClouds(const Sky& sky, const CameraState& cam, float time) {
  const Clouds& c = sky.clouds;
  const float dist = std::max(c.distance, 1.0f);
  const glm::vec2 range = visibleRange(cam, dist);
  const float cell = 150.0f * std::max(c.scale, 0.05f);
  const float drift = time * c.wind;
  const float band = std::max(c.top - c.bottom, 1.0f);
  // Cells are fixed in the wind's frame and slide with it.
  const int first = int(std::floor((range.x - drift) / cell)) - 1;
  // The spare cell on either side catches clouds whose puffs reach out of their own cell into
  // view.
  const int last = int(std::ceil((range.y - drift) / cell)) + 1;
  for (int i = first; i <= last; ++i) {
    // Every later uniform() call takes the next value of this sequence, so adding, removing or
    // reordering calls reshapes all clouds.
    Rng rng(std::uint64_t(std::int64_t(i) * 2654435761LL) ^ (std::uint64_t(c.seed) << 32));
    if (rng.uniform() > std::clamp(c.coverage, 0.0f, 1.0f) * 1.15f) continue;
    const float width = cell * (0.45f + 0.5f * rng.uniform()) * (0.6f + 0.6f * c.coverage);
    const float cx = (float(i) + 0.25f + 0.5f * rng.uniform()) * cell + drift;
    const float base = c.bottom + band * rng.uniform();
    const int puffs = 3 + int(rng.uniform() * 4.0f);
    const float z = -dist - float(i & 3);  // a little depth order between neighbours
    for (int k = 0; k < puffs; ++k) {
      const float t = puffs == 1 ? 0.5f : float(k) / float(puffs - 1);
      // The middle puff is the largest: for a width of 100 its radius is 36 before the random
      // factor, against 20 at the two ends.
      const float r = width * (0.2f + 0.16f * (1.0f - std::abs(t - 0.5f) * 2.0f)) * (0.8f + 0.4f * rng.uniform());
      const float px = cx + (t - 0.5f) * width * 0.8f;
      // The centre sits less than one radius above the base, so the lower part of each disc falls
      // below it and gets cut off.
      const float py = base + r * (0.35f + 0.3f * rng.uniform());
      // Colour from the lit top to the shaded base; `cut` flattens the bottom at `base`.
      const float soft = std::max(c.softness, 0.02f) * r * 0.5f + 0.5f;
      // `cut` is linear in y and therefore interpolates exactly. With r = 30 and softness 0.5,
      // soft is 8 m, so a point 4 m above the base is half opaque.
      const auto vert = [&](float ux, float uy) {
        const float y = py + uy * r;
        const float lit = std::clamp((y - base) / (2.0f * r), 0.0f, 1.0f);
        const glm::vec3 col = glm::mix(c.shade, c.color, lit);
        return Vertex{px + ux * r, y, z, col.r, col.g, col.b, 1.0f, ux, uy, (y - base) / soft};
      };
      const Vertex v0 = vert(-1, -1), v1 = vert(1, -1), v2 = vert(1, 1), v3 = vert(-1, 1);
      vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
    }
  }
}

int SkyPass::draw(const Sky& sky, const glm::vec3& toSun, const CameraState& cam, float time) {
  int calls = 0;
  vertices_.clear();
  if (sky.hills.enabled) buildHills(sky, cam);
  const auto hillCount = GLsizei(vertices_.size());
  if (sky.clouds.enabled) buildClouds(sky, cam, time);
  const auto cloudCount = GLsizei(vertices_.size()) - hillCount;
  if (!vertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  }
  // The meshes are not built with one facing in mind, so culling goes off, and it is still off on
  // return.
  glDisable(GL_CULL_FACE);
  // Hills: opaque, written to depth just in front of the sky.
  // Each layer gets its own depth so the far one can never win a tie against the near one.
  if (hillCount > 0) {
    glBindVertexArray(meshVao_);
    flat_.use();
    flat_.set("u_viewProj", cam.viewProj);
    flat_.set("u_depth", 0.99997f);
    glDrawArrays(GL_TRIANGLES, 0, nearCount_);
    flat_.set("u_depth", 0.99998f);
    glDrawArrays(GL_TRIANGLES, nearCount_, hillCount - nearCount_);
    calls += 2;
  }
  // The gradient and sun fill whatever is still at the far plane.
  const Camera& c = *cam.camera;
  const float aspect = float(cam.pixels.z) / float(std::max(cam.pixels.w, 1));
  // Orthographic cameras borrow a 50 degree perspective so their sky still has a gradient.
  const float fov = c.projection == Projection::Perspective ? c.fovYDeg : 50.0f;
  const glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, 0.1f, 10.0f);
  background_.use();
  // Reducing the view to its rotation makes the rays pure directions, so moving the camera does
  // not shift the gradient. The near and far values above do not affect them.
  background_.set("u_invRay", glm::inverse(proj * glm::mat4(glm::mat3(cam.view))));
  background_.set("u_top", sky.top);
  background_.set("u_horizon", sky.horizon);
  background_.set("u_bottom", sky.bottom);
  const float blend = std::clamp(sky.horizonBlend, 0.0f, 1.0f);
  // Clamping to at least 1 degree avoids dividing by zero. The blend is inverted: horizonBlend 1
  // selects the linear ramp, 0 the square root.
  background_.set("u_gradient", glm::vec3(1.0f / std::sin(glm::radians(std::clamp(sky.topElevationDeg, 1.0f, 90.0f))),
                                          1.0f - blend, 0.0f));
  background_.set("u_toSun", toSun);
  background_.set("u_sunColor", sky.sunColor);
  background_.set("u_sun", glm::vec3(std::cos(glm::radians(sky.sunSizeDeg)), sky.sunGlow, sky.sunDisc ? 1.0f : 0.0f));
  // The triangle's depth equals a buffer cleared to 1.0, so GL_LESS would reject every pixel of
  // it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++calls;
  // Clouds: blended over the sky, behind the hills.
  if (cloudCount > 0) {
    glBindVertexArray(meshVao_);
    puffs_.use();
    puffs_.set("u_viewProj", cam.viewProj);
    // Between the far hills at 0.99998 and the sky at 1.0, so hills hide clouds.
    puffs_.set("u_depth", 0.99999f);
    glEnable(GL_BLEND);
    // Source colour is already multiplied by alpha; the last two factors leave the target's alpha
    // unchanged.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLES, hillCount, cloudCount);
    glDisable(GL_BLEND);
    ++calls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  return calls;
}

}  // namespace sl::gfx::gl
