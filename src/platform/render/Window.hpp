#pragma once
// The game window with its OpenGL 3.3 core context. It does not pump events: the input
// layer does that through sdlWindow().
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace sl::gfx {

struct WindowConfig {
  std::string title = "Stuntline";
  int width = 1280;
  int height = 720;
  bool hidden = false;      ///< No window on screen (tests, screenshots).
  bool fullscreen = false;  ///< Start in desktop fullscreen.
  bool vsync = true;
  int msaa = -1;  ///< Multisample count; -1 = 4 on a GPU, none on software GL (where it halves the frame rate).
};

class Window {
 public:
  /// Opens the window and makes its context current; null (with a logged reason) on failure.
  static std::unique_ptr<Window> create(const WindowConfig& config = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Window size in screen coordinates.
  glm::ivec2 size() const;
  /// Framebuffer size in pixels (differs from size() on high-DPI screens); what FrameDesc::viewport wants.
  glm::ivec2 drawableSize() const;
  /// Switches between windowed and desktop fullscreen.
  void toggleFullscreen();
  bool isFullscreen() const;
  /// Shows the frame (waits for vsync when it is on).
  void swap();
  /// Turns vsync on or off; false when the driver refused.
  bool setVsync(bool on);
  /// Samples per pixel the context really got (0 without multisampling).
  int msaaSamples() const { return samples_; }
  /// True on a software rasteriser (llvmpipe and the like): pick cheaper settings there.
  bool softwareRenderer() const { return software_; }
  void setTitle(const std::string& title);
  /// The SDL window, for the input layer's event pump.
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int samples_ = 0;
  bool software_ = false;
};

}  // namespace sl::gfx
