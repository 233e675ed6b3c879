#include "platform/render/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/render/LaunchClock.hpp"

namespace sl::gfx {
namespace {

void requestContext(int samples) {
#ifdef __EMSCRIPTEN__
  // In a browser: OpenGL ES 3.0, which is WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
  launch::Scope timing("window");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::warn("render: SDL video unavailable: ", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Opens the window and its context with `samples`; false, with nothing left open, if refused.
  const auto open = [&](int samples, Uint32 how) {
    requestContext(samples);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, how);
    if (!w->window_) return false;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
      return false;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    w->software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                   renderer.find("SwiftShader") != std::string::npos;
#ifdef __EMSCRIPTEN__
    // A browser names no rasteriser ("WebKit WebGL"), and phones are slow: take the cheap
    // settings (no multisampling, no shadow map) unless asked otherwise.
    w->software_ = true;
#endif
    return true;
  };
  const auto close = [&] {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w->context_));
    SDL_DestroyWindow(w->window_);
    w->context_ = nullptr;
    w->window_ = nullptr;
  };
  if (config.msaa >= 0) {
    // As asked, and without multisampling if the driver refuses the visual outright.
    if (!open(config.msaa, flags) && config.msaa > 0) open(0, flags);
  } else if (open(0, flags | SDL_WINDOW_HIDDEN)) {
    // Automatic: software GL shows itself only once a context exists, and there multisampling
    // halves the frame rate; so a plain hidden context comes first (one context creation on
    // software GL, the slow one), and a GPU gets its window again with 4 samples.
    if (!w->software_) {
      close();
      if (!open(4, flags)) open(0, flags);
    } else if (!config.hidden) {
      SDL_ShowWindow(w->window_);
    }
  }
  if (!w->window_ || !w->context_) {
    log::warn("render: cannot open an OpenGL 3.3 core window: ", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) {
    log::warn("render: OpenGL ", epoxy_gl_version(), " is older than 3.3");
    return nullptr;
  }
  int buffers = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  if (buffers) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &w->samples_);
  w->setVsync(config.vsync);
  log::info("render: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", GL ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", msaa ", w->samples_,
            w->software_ ? ", software" : "");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::toggleFullscreen() {
  SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

bool Window::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  if (SDL_GL_SetSwapInterval(1) == 0) return true;
  log::info("render: vsync unavailable: ", SDL_GetError());
  return false;
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace sl::gfx
