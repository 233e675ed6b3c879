/*
 * Turns a list of UI elements into textured quads and draws them over the window in few calls.
 * draw() walks the list in order; the add functions convert canvas units to pixels and hand quads
 * to push(), which writes vertices and groups neighbours into batches that are replayed at the
 * end. List order is paint order, since there is no depth test. canvas_, scale_, window_ and
 * scissor_ are set by draw() and read by the helpers, so those work only within it. init() must
 * succeed first: it builds the shared atlas and the remap_ entries that locate each region in it.
 */
#include "platform/render/gl/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>
#include <string>
#include <variant>

#include "platform/render/Font.hpp"
#include "platform/render/Icons.hpp"

namespace sl::gfx::gl {
namespace {

// The kind travels as a float in params.w and serves push() in choosing a program; the shaders do
// not read it.
enum Kind { kRect = 0, kShadow = 1, kTextRegular = 2, kTextBold = 3, kIcon = 4, kImage = 5 };
// Indexes programs_, so the values must match the order used in init().
enum ProgramIndex { kRectProgram = 0, kShadowProgram = 1, kSdfProgram = 2, kImageProgram = 3 };

// Positions arrive in pixels with y down and are flipped here: in an 800 by 600 window, (400, 150)
// becomes (0, 0.5). The flat outputs hold the same value at all four vertices, so it does not
// matter which one supplies them.
const char* kVertex = R"(
layout(location = 0) in vec4 a_posLocal;
layout(location = 1) in vec4 a_uvHalf;
layout(location = 2) in vec4 a_params;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_color2;
layout(location = 5) in vec4 a_border;
layout(location = 6) in vec4 a_extra;
uniform vec2 u_viewport;
out vec2 v_local;
out vec2 v_uv;
flat out vec2 v_half;
flat out vec4 v_params;
flat out vec4 v_color;
flat out vec4 v_color2;
flat out vec4 v_border;
flat out vec4 v_extra;
void main() {
  v_local = a_posLocal.zw;
  v_uv = a_uvHalf.xy;
  v_half = a_uvHalf.zw;
  v_params = a_params;
  v_color = a_color;
  v_color2 = a_color2;
  v_border = a_border;
  v_extra = a_extra;
  gl_Position = vec4(a_posLocal.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_posLocal.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// One fragment shader per kind: software rasterisers run every side of a branch, so an
// ubershader would pay for all four looks on every pixel.
const char* kCommon = R"(
in vec2 v_local;
in vec2 v_uv;
flat in vec2 v_half;
flat in vec4 v_params;
flat in vec4 v_color;
flat in vec4 v_color2;
flat in vec4 v_border;
flat in vec4 v_extra;
out vec4 o_color;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }
)";

// d is the distance in pixels to the rounded outline, negative inside. Coverage falls from 1 at d
// = -0.5 to 0 at d = 0.5, a one-pixel soft edge. The border takes over where d exceeds minus its
// width; the step() turns it off at width 0.
const char* kRectFragment = R"(
void main() {
  float d = roundBox(v_local, v_half, v_params.x);
  float t = clamp(v_local.y / max(v_half.y, 1.0) * 0.5 + 0.5, 0.0, 1.0);
  vec4 fill = mix(v_color, v_color2, t);
  float inBorder = clamp(d + v_params.y + 0.5, 0.0, 1.0) * step(0.001, v_params.y);
  o_color = mix(premul(fill), premul(v_border), inBorder) * clamp(0.5 - d, 0.0, 1.0);
}
)";

// v_params.z is half the blur: for a blur of 8 the shadow fades from full at 4 px inside the
// outline to nothing at 4 px outside.
const char* kShadowFragment = R"(
void main() {
  float s = max(v_params.z, 0.5);
  o_color = premul(v_color) * (1.0 - smoothstep(-s, s, roundBox(v_local, v_half, v_params.x)));
}
)";

// v_extra.x is how much the field changes per screen pixel, so w gives an edge of constant width
// at any size, plus extra softness for shadows. v_extra.y is the outline width in field units. The
// outline is composited behind the fill.
const char* kSdfFragment = R"(
uniform sampler2D u_atlas;
void main() {
  // R: glyph or icon shape distance, G: icon detail distance; 0.5 is the edge.
  vec2 rg = texture(u_atlas, v_uv).rg;
  float w = v_extra.x * 0.7 + v_params.z;
  float fill = smoothstep(0.5 - w, 0.5 + w, rg.r);
  float o = v_extra.y;
  float outline = smoothstep(0.5 - o - w, 0.5 - o + w, rg.r) * step(0.0001, o);
  float detail = smoothstep(0.5 - w, 0.5 + w, rg.g) * v_color2.a;
  vec4 f = vec4(mix(v_color.rgb, v_color2.rgb, detail) * v_color.a, v_color.a) * fill;
  o_color = f + premul(v_border) * outline * (1.0 - f.a);
}
)";

const char* kImageFragment = R"(
uniform sampler2D u_image;
void main() {
  vec4 t = texture(u_image, v_uv);  // textures hold display (sRGB) values, as UI colours do
  float cover = v_params.x > 0.0 ? clamp(0.5 - roundBox(v_local, v_half, v_params.x), 0.0, 1.0) : 1.0;
  o_color = premul(t * v_color) * cover;
}
)";

// Changes alpha only; colours stay unmultiplied until the fragment shaders premultiply them.
glm::vec4 faded(glm::vec4 c, float alpha) {
  return {c.r, c.g, c.b, c.a * std::clamp(alpha, 0.0f, 1.0f)};
}

}  // namespace

UiPass::~UiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

bool UiPass::init() {
  const std::string common = kCommon;
  if (!programs_[kRectProgram].build("ui rect", kVertex, common + kRectFragment) ||
      !programs_[kShadowProgram].build("ui shadow", kVertex, common + kShadowFragment) ||
      !programs_[kSdfProgram].build("ui sdf", kVertex, common + kSdfFragment) ||
      !programs_[kImageProgram].build("ui image", kVertex, common + kImageFragment)) {
    return false;
  }
  // Regular glyphs, bold glyphs and icons stacked in one texture, so text and icons share draws.
  // Each is made (or read from the launch cache) on a thread of its own; a browser build has
  // no threads and makes them one after the other.
#ifdef __EMSCRIPTEN__
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  // The bold and icon atlases are prepared while the calling thread makes the regular one. The
  // jobs hand back pointers, so no pixels are copied.
  auto boldJob = std::async(kPolicy, [] { return &Font::get(FontStyle::Bold).atlas(); });
  auto iconJob = std::async(kPolicy, [] { return &iconAtlas(); });
  const FontAtlas& reg = Font::get(FontStyle::Regular).atlas();
  const FontAtlas& bold = *boldJob.get();
  const IconAtlas& icons = *iconJob.get();
  // The 1 keeps the divisor in remap valid when all the atlases are empty.
  const int width = std::max({reg.width, bold.width, icons.image.width, 1});
  const int height = reg.height + bold.height + icons.image.height;
  Image atlas;
  atlas.width = width;
  atlas.height = height;
  atlas.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  // Fonts write the red channel alone, so green stays 0 around letters and the shader finds no
  // icon detail there.
  for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {  // black, opaque
    atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 0;
    atlas.rgba[i + 3] = 255;
  }
  const auto copyFont = [&](const FontAtlas& f, int y0) {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x)
        atlas.rgba[(std::size_t(y0 + y) * std::size_t(width) + std::size_t(x)) * 4] =
            f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
  };
  copyFont(reg, 0);
  copyFont(bold, reg.height);
  const int iconY = reg.height + bold.height;
  // Copied row by row because the icon image can be narrower than the combined texture.
  for (int y = 0; y < icons.image.height; ++y) {
    std::copy_n(icons.image.rgba.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(icons.image.width) * 4),
                std::size_t(icons.image.width) * 4,
                atlas.rgba.begin() + std::ptrdiff_t(std::size_t(iconY + y) * std::size_t(width) * 4));
  }
  // xy scales and zw offsets a region's own coordinates; x needs no offset as the regions share
  // the left edge. With heights 512, 512 and 256, bold gets scale 0.4 and offset 0.4, so its v =
  // 0.5 lands at 0.6.
  const auto remap = [&](int w, int h, int y0) {
    return glm::vec4(float(w) / float(width), float(h) / float(height), 0.0f, float(y0) / float(height));
  };
  remap_[0] = remap(reg.width, reg.height, 0);
  remap_[1] = remap(bold.width, bold.height, reg.height);
  remap_[2] = remap(icons.image.width, icons.image.height, iconY);
  atlas_ = uploadTexture(atlas, {TextureFilter::Linear, TextureWrap::Clamp, false, false});
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Vertex has to remain seven tightly packed groups of four floats in the order of the shader's
  // locations.
  for (GLuint a = 0; a < 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(std::uintptr_t(a) * 16));
  }
  // The index buffer binding is stored in the bound vertex array, so this must come before
  // unbinding; draw() relies on it when it uploads indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  return true;
}

void UiPass::push(const Quad& q, GLuint image) {
  // Consecutive quads of one look, image and clip share a draw.
  const int kind = int(q.params.w + 0.5f);
  const int program = kind == kShadow  ? kShadowProgram
                      : kind == kRect  ? kRectProgram
                      : kind == kImage ? kImageProgram
                                       : kSdfProgram;
  // Only the latest batch is considered. Joining an earlier one would save draws but change which
  // element ends up on top.
  const bool joins = !batches_.empty() && batches_.back().scissor == scissor_ && batches_.back().program == program &&
                     batches_.back().image == image;
  if (!joins) {
    // Batches cover the quads without gaps: after one that starts at 0 with 3 quads, the next
    // starts at 3.
    const GLsizei first = batches_.empty() ? 0 : batches_.back().firstQuad + batches_.back().quads;
    batches_.push_back({program, image, scissor_, first, 0});
  }
  ++batches_.back().quads;
  for (int i = 0; i < 4; ++i) {
    Vertex v{};
    v.pos[0] = q.corners[i].x;
    v.pos[1] = q.corners[i].y;
    // Measured from the shape's centre, not the quad's, so the separate strips of one shadow all
    // evaluate the same outline.
    v.local[0] = q.corners[i].x - q.center.x;
    v.local[1] = q.corners[i].y - q.center.y;
    v.uv[0] = q.uv[i].x;
    v.uv[1] = q.uv[i].y;
    v.half[0] = q.half.x;
    v.half[1] = q.half.y;
    v.params = q.params;
    v.color = q.color;
    v.color2 = q.color2;
    v.border = q.border;
    v.extra = q.extra;
    vertices_.push_back(v);
  }
}

namespace {
// An axis-aligned quad around `center` with half extents `h` grown by `pad` px.
void box(glm::vec2 corners[4], glm::vec2 center, glm::vec2 h) {
  // The order is top left, top right, bottom right, bottom left. The uv arrays and the index
  // pattern in draw() depend on it, and callers add any margin to `h` themselves.
  corners[0] = center + glm::vec2(-h.x, -h.y);
  corners[1] = center + glm::vec2(h.x, -h.y);
  corners[2] = center + glm::vec2(h.x, h.y);
  corners[3] = center + glm::vec2(-h.x, h.y);
}
}  // namespace

void UiPass::addRect(const UiRect& r) {
  if (r.alpha <= 0.0f || r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const glm::vec2 topLeft = canvas_.place(r.anchor, r.pos, r.size, r.pivot) * scale_;
  const glm::vec2 half = r.size * 0.5f * scale_;
  const glm::vec2 center = topLeft + half;
  // Limited to half the shorter side: a 200 by 40 px rect with radius 50 gets 20 and becomes a
  // pill.
  const float radius = std::clamp(r.radius * scale_, 0.0f, std::min(half.x, half.y));
  if (r.shadow.color.a > 0.0f) {
    Quad s;
    const float blur = std::max(r.shadow.blur * scale_, 1.0f);
    s.center = center + r.shadow.offset * scale_;
    s.half = half;
    s.params = {radius, 0.0f, blur * 0.5f, float(kShadow)};
    s.color = faded(r.shadow.color, r.alpha);
    // The shadow fades out at half the blur, so this margin contains it with room to spare.
    const glm::vec2 lo = s.center - half - glm::vec2(blur + 1.0f);
    const glm::vec2 hi = s.center + half + glm::vec2(blur + 1.0f);
    // Under a (nearly) opaque rect most of the shadow is hidden: draw only the ring around
    // the rect's corner-free interior, which saves most of a panel's fill.
    const bool opaque = r.color.a * r.alpha >= 0.9f && (!r.gradient || r.colorBottom.a * r.alpha >= 0.9f);
    // Insetting by the radius keeps the hole clear of the rounded corners: 200 by 100 px with
    // radius 10 leaves 180 by 80. The hole follows the rect while lo and hi follow the offset
    // shadow, hence the clamping.
    const glm::vec2 holeLo = glm::max(center - half + glm::vec2(radius), lo);
    const glm::vec2 holeHi = glm::min(center + half - glm::vec2(radius), hi);
    if (opaque && holeHi.x > holeLo.x && holeHi.y > holeLo.y) {
      // Top and bottom strips take the full width and the side strips only the height between
      // them. Any overlap would blend the shadow twice and show as a darker patch.
      const glm::vec4 strips[4] = {{lo.x, lo.y, hi.x, holeLo.y},
                                   {lo.x, holeHi.y, hi.x, hi.y},
                                   {lo.x, holeLo.y, holeLo.x, holeHi.y},
                                   {holeHi.x, holeLo.y, hi.x, holeHi.y}};
      for (const glm::vec4& st : strips) {
        // An offset can push the shadow's edge past the hole, leaving a strip with no area on that
        // side.
        if (st.z <= st.x || st.w <= st.y) continue;
        s.corners[0] = {st.x, st.y};
        s.corners[1] = {st.z, st.y};
        s.corners[2] = {st.z, st.w};
        s.corners[3] = {st.x, st.w};
        push(s, 0);
      }
    } else {
      box(s.corners, s.center, half + glm::vec2(blur + 1.0f));
      push(s, 0);
    }
  }
  Quad q;
  q.center = center;
  q.half = half;
  // The extra pixel gives the soft edge, which reaches half a pixel outside the outline, somewhere
  // to be drawn.
  box(q.corners, center, half + glm::vec2(1.0f));
  q.params = {radius, r.borderWidth * scale_, 0.0f, float(kRect)};
  q.color = faded(r.color, r.alpha);
  q.color2 = faded(r.gradient ? r.colorBottom : r.color, r.alpha);
  q.border = faded(r.borderColor, r.alpha);
  push(q, 0);
}

void UiPass::addIcon(const UiIcon& ic) {
  // Icon::Count is not an icon and has no cell to look up.
  if (ic.alpha <= 0.0f || ic.size <= 0.0f || ic.icon == Icon::Count) return;
  const IconAtlas& atlas = iconAtlas();
  // The atlas cell holds a margin for glows; grow the quad so the shape itself spans `size`.
  const float cellPerShape = float(atlas.cell) / (float(atlas.cell) - 2.0f * atlas.spread);
  // With a 64-texel cell and a spread of 8 the factor is 64/48, so a 48 px icon gets a 64 px quad.
  const float quadPx = ic.size * scale_ * cellPerShape;
  const glm::vec2 center =
      (canvas_.place(ic.anchor, ic.pos, glm::vec2(ic.size), ic.pivot) + glm::vec2(ic.size * 0.5f)) * scale_;
  // Texels per pixel divided by the field's full span of two spreads: the same icon gives 64 / 64
  // / 16 = 0.0625 per pixel.
  const float valuePerPx = float(atlas.cell) / quadPx / (2.0f * atlas.spread);
  const glm::vec4 r = atlas.uvRect(ic.icon);
  const glm::vec4& m = remap_[2];
  // Moves the cell from icon-atlas coordinates into the stacked texture.
  const glm::vec4 uv(r.x * m.x + m.z, r.y * m.y + m.w, r.z * m.x + m.z, r.w * m.y + m.w);
  const float a = glm::radians(ic.rotationDeg);
  const float c = std::cos(a), s = std::sin(a);
  // Rotation moves only the corners; the uvs stay tied to their corner, so the picture turns with
  // the quad.
  auto make = [&](glm::vec2 at) {
    Quad q;
    const glm::vec2 local[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 l = local[i] * quadPx * 0.5f;
      // Screen y points down, so a counter-clockwise turn uses -a here.
      q.corners[i] = at + glm::vec2(c * l.x + s * l.y, -s * l.x + c * l.y);
    }
    q.uv[0] = {uv.x, uv.y};
    q.uv[1] = {uv.z, uv.y};
    q.uv[2] = {uv.z, uv.w};
    q.uv[3] = {uv.x, uv.w};
    q.center = at;
    return q;
  };
  if (ic.shadow.color.a > 0.0f) {
    Quad q = make(center + ic.shadow.offset * scale_);
    // Converts the blur from pixels to field units: 8 px at 0.0625 gives 0.25. The cap stays below
    // 0.5 because a wider ramp would tint texels where the field is 0 and reveal the quad as a
    // faint box.
    q.params = {0.0f, 0.0f, std::min(ic.shadow.blur * scale_ * valuePerPx * 0.5f, 0.45f), float(kIcon)};
    q.color = faded(ic.shadow.color, ic.alpha);
    q.extra = {valuePerPx, 0.0f, 0.0f, 0.0f};
    push(q, 0);
  }
  Quad q = make(center);
  q.params = {0.0f, 0.0f, 0.0f, float(kIcon)};
  q.color = faded(ic.color, ic.alpha);
  q.color2 = ic.detailColor;  // mixed into the fill, so the element fade applies once, through color
  q.extra = {valuePerPx, 0.0f, 0.0f, 0.0f};
  push(q, 0);
}

void UiPass::addText(const UiText& t) {
  if (t.alpha <= 0.0f || t.size <= 0.0f || t.text.empty()) return;
  const Font& font = Font::get(t.style);
  const FontAtlas& atlas = font.atlas();
  if (atlas.glyphs.empty()) return;
  const float px = t.size * scale_;
  // Layout and wrapping run in pixels, so the measured size is divided by scale_ again for
  // placement in canvas units.
  const TextLayout layout = font.layout(t.text, px, t.wrapWidth * scale_, t.align);
  const glm::vec2 origin = textTopLeft(canvas_, t, layout.size / scale_) * scale_;
  // With basePx 48, text at 24 px and a spread of 6, this is 2 / 12, about 0.167 per pixel.
  const float valuePerPx = (atlas.basePx / px) / (2.0f * atlas.spreadPx);
  // A 2 px outline then becomes 0.33. The cap keeps the outline's threshold, 0.5 minus this value,
  // above 0.
  const float outline = std::min(t.outlineWidth * scale_ * valuePerPx, 0.45f);
  const float kind = float(t.style == FontStyle::Bold ? kTextBold : kTextRegular);
  const glm::vec4& m = remap_[t.style == FontStyle::Bold ? 1 : 0];
  // Emits the whole text once. The shadow goes through as a complete pass first, so no letter's
  // shadow falls on its neighbour.
  auto emit = [&](glm::vec2 offset, glm::vec4 color, glm::vec4 outlineColor, float softness) {
    for (const GlyphQuad& g : layout.quads) {
      Quad q;
      box(q.corners, origin + offset + (g.p0 + g.p1) * 0.5f, (g.p1 - g.p0) * 0.5f);
      const glm::vec2 a = glm::vec2(g.uv0.x * m.x + m.z, g.uv0.y * m.y + m.w);
      const glm::vec2 b = glm::vec2(g.uv1.x * m.x + m.z, g.uv1.y * m.y + m.w);
      q.uv[0] = {a.x, a.y};
      q.uv[1] = {b.x, a.y};
      q.uv[2] = {b.x, b.y};
      q.uv[3] = {a.x, b.y};
      q.params = {0.0f, 0.0f, softness, kind};
      q.color = color;
      q.border = outlineColor;
      q.extra = {valuePerPx, outline, 0.0f, 0.0f};
      push(q, 0);
    }
  };
  if (t.shadow.color.a > 0.0f) {
    const glm::vec4 sc = faded(t.shadow.color, t.alpha);
    // An outlined text gets its shadow outlined in the same colour, so the shadow matches the
    // larger shape.
    emit(t.shadow.offset * scale_, sc, outline > 0.0f ? sc : glm::vec4(0.0f),
         std::min(t.shadow.blur * scale_ * valuePerPx * 0.5f, 0.45f));
  }
  emit(glm::vec2(0.0f), faded(t.color, t.alpha), faded(t.outlineColor, t.alpha), 0.0f);
}

void UiPass::addImage(const UiImage& im, const Resources& res) {
  if (im.alpha <= 0.0f || im.size.x <= 0.0f || im.size.y <= 0.0f) return;
  const glm::vec2 topLeft = canvas_.place(im.anchor, im.pos, im.size, im.pivot) * scale_;
  const glm::vec2 half = im.size * 0.5f * scale_;
  Quad q;
  q.center = topLeft + half;
  q.half = half;
  // No margin here: without a radius the image fills its quad exactly to the edges.
  box(q.corners, q.center, half);
  q.uv[0] = {im.uv.x, im.uv.y};
  q.uv[1] = {im.uv.z, im.uv.y};
  q.uv[2] = {im.uv.z, im.uv.w};
  q.uv[3] = {im.uv.x, im.uv.w};
  q.params = {std::clamp(im.radius * scale_, 0.0f, std::min(half.x, half.y)), 0.0f, 0.0f, float(kImage)};
  q.color = faded(im.tint, im.alpha);
  q.extra = glm::vec4(0.0f);
  // The texture is part of the batch key, so changing images starts a new draw. draw() replaces an
  // id of 0 with the white texture, leaving just the tint.
  push(q, res.texture(im.texture));
}

// A rect pushes a clip and null pops one; scissor_ is then recomputed for the quads that follow.
void UiPass::setClip(const glm::vec4* rect) {
  if (rect) {
    glm::vec4 r = *rect;
    if (!clips_.empty()) {
      const glm::vec4& p = clips_.back();
      // A nested clip can only shrink: (50, 50, 100, 100) inside (0, 0, 100, 100) becomes (50, 50,
      // 50, 50). Disjoint rects give size 0, not a negative one, since a negative width means no
      // clipping.
      const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
      const float x1 = std::min(r.x + r.z, p.x + p.z), y1 = std::min(r.y + r.w, p.y + p.w);
      r = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips_.push_back(r);
  } else if (!clips_.empty()) {
    // A surplus clip end on an empty stack does nothing.
    clips_.pop_back();
  }
  if (clips_.empty()) {
    scissor_ = {0, 0, -1, -1};
  } else {
    const glm::vec4& c = clips_.back();
    // Rounds outwards so partly covered pixels survive: 10.4 to 30.6 becomes x = 10 with width 21.
    const int x = int(std::floor(c.x)), y = int(std::floor(c.y));
    const int w = int(std::ceil(c.x + c.z)) - x, h = int(std::ceil(c.y + c.w)) - y;
    // GL counts scissor rows from the bottom: in a window 600 high, y = 100 with height 50 starts
    // at 450.
    scissor_ = {x, window_.y - (y + h), w, h};
  }
}

void UiPass::draw(const UiDrawList& ui, glm::ivec2 window, const Resources& res, FrameStats& stats) {
  if (ui.empty() || window.x <= 0 || window.y <= 0) return;
  window_ = window;
  canvas_ = UiCanvas::forWindow(glm::vec2(window));
  scale_ = canvas_.scale;
  // Clearing the clips as well keeps an unclosed one from carrying over into the next call.
  vertices_.clear();
  batches_.clear();
  clips_.clear();
  scissor_ = {0, 0, -1, -1};
  for (const UiElement& e : ui.elements) {
    if (auto* r = std::get_if<UiRect>(&e)) {
      addRect(*r);
    } else if (auto* i = std::get_if<UiIcon>(&e)) {
      addIcon(*i);
    } else if (auto* t = std::get_if<UiText>(&e)) {
      addText(*t);
    } else if (auto* im = std::get_if<UiImage>(&e)) {
      addImage(*im, res);
    } else if (auto* c = std::get_if<UiClipBegin>(&e)) {
      const glm::vec4 box(canvas_.place(c->anchor, c->pos, c->size, c->pivot) * scale_, c->size * scale_);
      setClip(&box);
    } else {
      // The remaining alternative closes the innermost clip.
      setClip(nullptr);
    }
    // Counts list entries, including clips and elements that were skipped as invisible.
    ++stats.uiElements;
  }
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  // The index pattern does not depend on the contents, so the buffer is rebuilt only when it must
  // grow. Doubling keeps that rare: going from 100 to 150 quads makes room for 200. The vertex
  // array must already be bound for the upload to reach ibo_.
  if (quads > iboQuads_) {
    iboQuads_ = std::max(quads, iboQuads_ * 2);
    std::vector<std::uint32_t> idx;
    idx.reserve(iboQuads_ * 6);
    for (std::uint32_t q = 0; q < iboQuads_; ++q) {
      const std::uint32_t b = q * 4;
      // Two triangles sharing the first and third corner: quad 2 gives 8, 9, 10 and 8, 10, 11.
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  // Uniform values belong to a program, so the viewport has to be set on each one.
  for (const Program& p : programs_) {
    p.use();
    p.set("u_viewport", glm::vec2(window));
    p.set("u_atlas", 0);
    p.set("u_image", 0);
  }
  glActiveTexture(GL_TEXTURE0);
  // -1 matches no program, so the first batch always selects its own, whichever one the loop above
  // left in use.
  int current = -1;
  glViewport(0, 0, window.x, window.y);
  // Depth test and culling are still off on return; a pass that needs them has to enable them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  for (const Batch& b : batches_) {
    if (b.scissor.z >= 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.program != current) {
      programs_[b.program].use();
      current = b.program;
    }
    // Text and icon batches carry image 0 and use the atlas instead.
    glBindTexture(GL_TEXTURE_2D, b.program == kSdfProgram ? atlas_ : b.image ? b.image : res.white());
    // The offset is in bytes: a batch that starts at quad 10 begins at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  // A scissor left on would also clip later clears and passes.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace sl::gfx::gl
