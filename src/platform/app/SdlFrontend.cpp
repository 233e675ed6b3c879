/*
 * Runs the game in an SDL window with an OpenGL renderer, one object serving as the engine's
 * Frontend. pumpEvents turns SDL events into engine input or into window and overlay toggles, draw
 * renders the scene from an after-frame hook, and present shows the result, so a frame has to be
 * drawn before it is presented. They share target_, which the engine also hands out as its
 * RenderTarget service, and two flags: one for a pending screenshot, one for whether a picture has
 * been shown yet. Sizes are pushed again after each resize and each scene load.
 */
#include "platform/app/SdlFrontend.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/app/CommandLine.hpp"
#include "platform/app/WebProbe.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/GLRenderer.hpp"
#include "platform/render/LaunchClock.hpp"
#include "platform/render/RenderCache.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {
namespace {

class SdlFrontend final : public Frontend {
 public:
  SdlFrontend(Engine& engine, std::unique_ptr<gfx::Window> window, std::unique_ptr<gfx::GLRenderer> renderer)
      : engine_(engine), window_(std::move(window)), renderer_(std::move(renderer)), assets_(*renderer_) {
    // target_ keeps plain pointers into this object, so it may only be used while the frontend
    // lives.
    target_.renderer = renderer_.get();
    target_.assets = &assets_;
    target_.softwareGl = window_->softwareRenderer();
    // F3 draws every collider as a wireframe, and the contact points.
    target_.debugLines = [lines = std::vector<phys::DebugLine>()](Scene& scene, std::vector<gfx::DebugLine>& out) mutable {
      // Looked up on each call because the scene can change between frames; with no physics system
      // nothing is added. The captured vector is cleared rather than rebuilt, so it keeps its
      // capacity from frame to frame.
      auto* ps = scene.findSystem<PhysicsSystem>();
      if (!ps) return;
      lines.clear();
      ps->debugLines(lines);
      for (auto& l : lines) out.push_back({l.from, l.to, glm::vec4(l.color, 1.f), true});
    };
    engine.setService<RenderTarget>(&target_);
    // Covers the scene that is current now; the hook below covers later ones.
    resized();
    // A load brings a different scene whose UiSystem has not been told the window size, and no
    // resize event comes with it, so the sizes are pushed again here.
    engine.sceneLoadedHooks.push_back([this](Engine& e) {
      log::debug("launch: scene ", e.scene().name(), " loaded (at ", gfx::launch::sinceStart(), " ms)");
      resized();
    });
    engine.afterFrameHooks.push_back([this](Engine& e) { draw(e); });
    // Set last, so the first frameDelta does not count the setup above.
    last_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    emscripten_set_deviceorientation_callback(this, EM_FALSE, &SdlFrontend::onOrientation);
    installWebProbe(engine);
#endif
  }
  ~SdlFrontend() override {
#ifdef __EMSCRIPTEN__
    // The browser holds a raw pointer to this object, so the callback has to go before the object
    // does.
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
#endif
    // target_ is destroyed with this object; clearing the service keeps the engine from handing
    // out a dangling pointer.
    engine_.setService<RenderTarget>(nullptr);
  }

  // Returns false as soon as SDL_QUIT turns up, leaving later events unread and endEvents
  // uncalled; otherwise the whole queue is drained and endEvents closes the batch.
  bool pumpEvents(Engine& engine) override {
    SDL_Event e;
    glm::vec2 size = window_->size();
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // size is read again so that events later in the same queue are handled with the new
        // window size.
        resized();
        size = window_->size();
        continue;
      }
      // Key repeats are left out here, or holding F11 would keep flipping fullscreen. The continue
      // keeps these key presses from the game's input.
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_F11) { window_->toggleFullscreen(); continue; }
        if (e.key.keysym.sym == SDLK_F3) { target_.debugOverlay = !target_.debugOverlay; continue; }
        if (e.key.keysym.sym == SDLK_F12) { wantShot_ = true; continue; }
      }
      input_.handle(e, engine.input(), size);
    }
    input_.endEvents(engine.input());
    return true;
  }

  // Seconds since the previous call, or since construction for the first one. Each call restarts
  // the measurement, so a second caller would shorten the first one's frames.
  double frameDelta() override {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
  }

  void present(Engine&) override {
    // Taken before the swap, since an OpenGL back buffer has undefined contents after it. The flag
    // is cleared first, so a failed write is not retried on each frame.
    if (wantShot_) {
      wantShot_ = false;
      char name[64];
      std::time_t t = std::time(nullptr);
      // The path is relative, so the picture lands in the working directory; the name is in local
      // time and resolves to one second.
      std::strftime(name, sizeof name, "stuntline-%Y%m%d-%H%M%S.png", std::localtime(&t));
      if (renderer_->screenshot(name)) log::info("screenshot ", name);
    }
    window_->swap();
    if (!firstShown_) {
      firstShown_ = true;
      log::info("first frame drawn ", int(gfx::launch::sinceStart()), " ms after launch");
    }
  }

  bool screenshot(const std::filesystem::path& png) override { return renderer_->screenshot(png); }
  double renderCpuMs() const override { return renderer_->stats().cpuMs; }
  void setShadows(RenderTarget::Shadows s) { target_.shadows = s; }
  void setOverlay(bool on) { target_.debugOverlay = on; }

 private:
#ifdef __EMSCRIPTEN__
  // A phone's tilt in a browser: gravity along the device's x axis (its short side), in g, from
  // the orientation angles; flat is 0, right edge down is +1, as a phone's accelerometer reads.
  static EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    // Beta 0 and gamma 30 give 0.5 g; raising beta to 60 halves that to 0.25, because less of
    // gravity then lies in the plane that gamma turns through.
    static_cast<SdlFrontend*>(self)->input_.setTiltSetting(float(std::cos(e->beta * kDeg) * std::sin(e->gamma * kDeg)));
    return EM_FALSE;
  }
#endif

  void resized() {
    // Drawable pixels and window units differ on high-density displays: a 1280x720 window may have
    // 2560x1440 pixels. Rendering and the engine's input get pixels, the UI gets window units.
    glm::ivec2 px = window_->drawableSize();
    target_.size = px;
    engine_.input().setWindowSize(px.x, px.y);
    engine_.scene().system<UiSystem>().setWindowSize(glm::vec2(window_->size()));
  }

  void draw(Engine& e) {
    auto* rs = e.scene().findSystem<RenderSystem>();
    // Averaged over about half a second, so frames without a physics step don't flicker to 0.
    auto& c = e.lastFrameCost();
    // Each frame closes 6% of the gap to the new value: from 0, a steady 10 ms reads 0.6, then
    // 1.16, and about 8.4 after 30 frames.
    constexpr double k = 0.06;
    avgFrame_ += (c.frameMs - avgFrame_) * k;
    avgPhysics_ += (c.physicsMs - avgPhysics_) * k;
    avgSteps_ += (c.physicsSteps - avgSteps_) * k;
    // Read before this frame is rendered, so the draw figures belong to the previous one. The
    // averages run with the overlay off too, so it opens with settled numbers.
    avgDraw_ += (renderer_->stats().cpuMs - avgDraw_) * k;
    if (target_.debugOverlay) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "frame %.2f ms\nphysics %.2f ms (%.1f steps)\ndraw %.2f ms, %d calls", avgFrame_,
                    avgPhysics_, avgSteps_, avgDraw_, renderer_->stats().drawCalls);
      target_.overlayText = buf;
    }
    // Lives to the end of the function, so the scope spans the rendering below; it is made only
    // until present has shown a picture.
    std::optional<gfx::launch::Scope> first;
    if (!firstShown_) first.emplace("first draw");
    if (rs) rs->draw(target_);
    else renderer_->render(gfx::FrameDesc{});
  }

  Engine& engine_;
  // The order of these members matters: assets_ is constructed from *renderer_, and destruction
  // runs in reverse, so the assets go before the renderer and the renderer before its window.
  std::unique_ptr<gfx::Window> window_;
  std::unique_ptr<gfx::GLRenderer> renderer_;
  gfx::RenderAssets assets_;
  RenderTarget target_;
  SdlInput input_;
  std::chrono::steady_clock::time_point last_;
  bool wantShot_ = false;
  bool firstShown_ = false;
  double avgFrame_ = 0, avgPhysics_ = 0, avgSteps_ = 0, avgDraw_ = 0;
};

}  // namespace

// Builds in order of need: the cache folder, the window, then a renderer on that window. If either
// of the last two fails the result is null, and a window already opened is closed by its
// unique_ptr.
std::unique_ptr<Frontend> makeSdlFrontend(Engine& engine, const Options& o) {
#ifndef __EMSCRIPTEN__
  // What the renderer builds once (glyphs, icons, textures, shader programs) is kept here; a
  // browser has no disk to keep it on.
  gfx::cache::useBuildFolder(gfx::cache::defaultFolder());
#endif
  gfx::WindowConfig cfg;
  cfg.width = o.width;
  cfg.height = o.height;
  auto window = gfx::Window::create(cfg);
  if (!window) {
    log::warn("no window could be opened; running without a display");
    return nullptr;
  }
  auto renderer = gfx::GLRenderer::create(*window);
  if (!renderer) {
    log::warn("the graphics driver refused the renderer; running without a display");
    return nullptr;
  }
  auto f = std::make_unique<SdlFrontend>(engine, std::move(window), std::move(renderer));
  // Any value other than "on" or "off" means Auto.
  f->setShadows(o.shadows == "on" ? RenderTarget::Shadows::On : o.shadows == "off" ? RenderTarget::Shadows::Off
                                                                                   : RenderTarget::Shadows::Auto);
  f->setOverlay(o.overlay);
  return f;
}

}  // namespace sl
