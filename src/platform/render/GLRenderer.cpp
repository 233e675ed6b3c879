/*
 * Draws a FrameDesc into the default framebuffer: a full clear, an optional shadow map, the
 * cameras in depth order and finally the UI. Impl owns the GPU resources and one object per pass;
 * render builds the light and camera state, hands them to the passes and lets them add to shared
 * statistics. An instance comes from create, which returns it only after the passes have been set
 * up. Reading pixels back depends on the viewport recorded by the last render.
 */
#include "platform/render/GLRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/render/Color.hpp"
#include "platform/render/LaunchClock.hpp"
#include "platform/render/Window.hpp"
#include "platform/render/gl/BillboardPass.hpp"
#include "platform/render/gl/CameraState.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/LinePass.hpp"
#include "platform/render/gl/MeshPass.hpp"
#include "platform/render/gl/ShadowPass.hpp"
#include "platform/render/gl/SkyPass.hpp"
#include "platform/render/gl/UiPass.hpp"

namespace sl::gfx {

struct GLRenderer::Impl {
  gl::Resources res;
  gl::MeshPass meshes;
  gl::ShadowPass shadow;
  gl::SkyPass sky;
  gl::BillboardPass billboards;
  gl::LinePass lines;
  gl::UiPass ui;
  FrameStats stats;
  glm::ivec2 lastViewport{0};
  bool rendered = false;

  bool init() {
    // Setup stops at the first failure. The 1024 shadow map is only a starting size, as render
    // calls ensure again with the size the sun asks for.
    return meshes.init() && sky.init() && billboards.init() && lines.init() && ui.init() && shadow.ensure(1024) &&
           gl::checkErrors("renderer setup");
  }

  // Leaves the shadow switch at its default; render turns it on once a map has been drawn. The
  // sun's direction must not be zero, since it is normalised.
  gl::LightState light(const FrameDesc& f) const {
    gl::LightState l;
    l.toSun = -glm::normalize(f.sun.direction);
    // Gamma 2, as the mesh shader: squares in, square roots out.
    const auto lin = [](glm::vec3 c) { return c * c; };
    // Intensity scales the squared colour, so it acts on linear light: a channel of 0.5 at
    // intensity 2 becomes 0.25 * 2 = 0.5.
    l.sunColor = lin(f.sun.color) * f.sun.intensity;
    l.skyAmbient = lin(f.sun.skyAmbient) * f.sun.ambient;
    l.groundAmbient = lin(f.sun.groundAmbient) * f.sun.ambient;
    l.shadowStrength = std::clamp(f.sun.shadowStrength, 0.0f, 1.0f);
    l.shadowMap = shadow.texture();
    l.fog = f.fog.enabled;
    l.fogColor = f.fog.color;
    // Keeps the fog range from being empty or reversed: start 50 with end 50 becomes 50 to 50.01.
    l.fogRange = {f.fog.start, std::max(f.fog.end, f.fog.start + 0.01f)};
    return l;
  }

  void clearCamera(const gl::CameraState& cam, const FrameDesc& f) {
    const Camera& c = *cam.camera;
    if (c.clear == ClearMode::Nothing) return;
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // camera's own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(cam.pixels.x, cam.pixels.y, cam.pixels.z, cam.pixels.w);
    // With depth writes off, glClear would leave the old depth values in place.
    glDepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (c.clear == ClearMode::Sky) {
      glClearColor(f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    } else if (c.clear == ClearMode::Color) {
      glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
};

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() = default;

std::unique_ptr<GLRenderer> GLRenderer::create(Window&) {
  // Uses new because the constructor is private and std::make_unique could not reach it.
  std::unique_ptr<GLRenderer> r(new GLRenderer());
  r->impl_ = std::make_unique<Impl>();
  if (!r->impl_->init()) {
    log::error("render: OpenGL renderer setup failed");
    return nullptr;
  }
  return r;
}

MeshId GLRenderer::createMesh(const MeshData& mesh) {
  return impl_->res.addMesh(mesh);
}
bool GLRenderer::updateMesh(MeshId id, const MeshData& mesh) {
  return impl_->res.updateMesh(id, mesh);
}
void GLRenderer::destroyMesh(MeshId id) {
  impl_->res.removeMesh(id);
}
TextureId GLRenderer::createTexture(const Image& image, const TextureOptions& options) {
  return impl_->res.addTexture(image, options);
}
void GLRenderer::destroyTexture(TextureId id) {
  impl_->res.removeTexture(id);
}
FrameStats GLRenderer::stats() const {
  return impl_->stats;
}

void GLRenderer::render(const FrameDesc& f) {
  std::optional<launch::Scope> firstTiming;
  // Only the first frame is timed for the launch clock; the scope lasts until render returns.
  if (!impl_->rendered) firstTiming.emplace("first render");
  const auto t0 = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  m.stats = {};
  // At least one pixel each way, so a zero-sized viewport still gives usable dimensions.
  const glm::ivec2 vp = glm::max(f.viewport, glm::ivec2(1));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, vp.x, vp.y);
  // The scissor test and the write masks also limit glClear, so state left from earlier drawing is
  // reset first.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // Sorts indices because the frame is const. The stable sort keeps cameras of equal depth in list
  // order.
  std::vector<int> order(f.cameras.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return f.cameras[std::size_t(a)].depth < f.cameras[std::size_t(b)].depth; });

  gl::LightState light = m.light(f);
  if (f.sun.shadows && !order.empty() && !f.meshes.empty()) {
    // An index outside the list falls back to the camera with the lowest depth.
    const int idx = f.shadowCamera >= 0 && f.shadowCamera < int(f.cameras.size()) ? f.shadowCamera : order.front();
    const gl::CameraState view = gl::CameraState::make(f.cameras[std::size_t(idx)], vp);
    // If no map of this size can be had, the frame is drawn without shadows.
    if (m.shadow.ensure(f.sun.shadowMapSize)) {
      const gl::CameraState lightCam = m.shadow.fit(view, f.sun);
      m.shadow.begin();
      m.meshes.drawDepth(f, lightCam, m.res, m.stats);
      m.shadow.end(lightCam.viewProj);
      // Pipelined: sample last frame's map (if there is one) with the matrix it was drawn with.
      const bool previous = f.sun.pipelinedShadows && m.shadow.matrix(true, light.lightViewProj);
      // The matrix and the texture below must come from the same frame, so previous decides both.
      // If there is no earlier map, this frame's is used.
      if (!previous) light.lightViewProj = lightCam.viewProj;
      light.shadows = true;
      // Converts softness from texels to a fraction of the map: 2 on a 1024 map is about 0.002.
      light.shadowTexel = glm::vec2(std::max(f.sun.shadowSoftness, 0.0f) / float(m.shadow.size()));
      // About one and a half shadow texels: enough against acne, too little to detach contact shadows.
      const float texel = 2.0f / (lightCam.proj[0][0] * float(m.shadow.size()));
      // With an orthographic light, 2 / proj[0][0] is the width the map covers. A value of 0.05
      // means 40 units; over 2048 texels that is about 0.0195 each, giving a bias of about 0.029.
      light.normalBias = 1.5f * texel;
      light.softShadows = f.sun.shadowSamples > 1;
      light.shadowMap = m.shadow.texture(previous);
    }
  }

  for (int idx : order) {
    const Camera& c = f.cameras[std::size_t(idx)];
    const gl::CameraState cam = gl::CameraState::make(c, vp);
    // The shadow pass and the previous camera use other viewports, so it is set again for each
    // camera.
    glViewport(cam.pixels.x, cam.pixels.y, cam.pixels.z, cam.pixels.w);
    m.clearCamera(cam, f);
    // Restored for each camera, because the end of the previous round leaves face culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    m.meshes.draw(f, cam, light, m.res, false, m.stats);
    if (c.clear == ClearMode::Sky) {
      glDisable(GL_CULL_FACE);
      m.stats.drawCalls += m.sky.draw(f.sky, light.toSun, cam, f.time);
      glEnable(GL_CULL_FACE);
    }
    m.meshes.draw(f, cam, light, m.res, true, m.stats);
    glDisable(GL_CULL_FACE);
    // Billboards blend with what is already in the framebuffer, so they follow the meshes and the
    // sky.
    m.billboards.draw(f.billboards, cam, f.fog, m.stats);
    if (c.drawDebugLines) m.lines.draw(f.lines, cam, m.stats);
  }

  // The UI is drawn once, after the last camera, and must not be hidden by scene depth.
  glDisable(GL_DEPTH_TEST);
  m.ui.draw(f.ui, vp, m.res, m.stats);
  m.lastViewport = vp;
  m.rendered = true;
#ifndef NDEBUG
  gl::checkErrors("render");
#endif
  m.stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

Image GLRenderer::readPixels() {
  Image img;
  // Before the first render there is no viewport to read, so the image stays empty and screenshot
  // returns false.
  if (!impl_->rendered) return img;
  const glm::ivec2 vp = impl_->lastViewport;
  img.width = vp.x;
  img.height = vp.y;
  std::vector<std::uint8_t> raw(std::size_t(vp.x) * std::size_t(vp.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Call this before the buffers are swapped; a swap leaves the back buffer's contents undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, vp.x, vp.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows run bottom to top; images run top to bottom. Alpha is forced opaque.
  img.rgba.resize(raw.size());
  const std::size_t row = std::size_t(vp.x) * 4;
  for (int y = 0; y < vp.y; ++y) {
    // Flips the rows: with a height of 3, image row 0 comes from GL row 2.
    std::copy_n(raw.begin() + std::ptrdiff_t(std::size_t(vp.y - 1 - y) * row), row,
                img.rgba.begin() + std::ptrdiff_t(std::size_t(y) * row));
  }
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool GLRenderer::screenshot(const std::filesystem::path& png) {
  const Image img = readPixels();
  if (img.rgba.empty()) return false;
  return writePng(img, png);
}

}  // namespace sl::gfx
