#pragma once
// The windowed side of the app: an SDL window with its OpenGL renderer, events into the
// game's input, F3 (overlay), F11 (fullscreen) and F12 (screenshot).
#include <memory>

#include "platform/app/App.hpp"

namespace sl {

struct Options;

/// Opens the window; nullptr (logged) when there is no display, and the game runs headless.
std::unique_ptr<Frontend> makeSdlFrontend(Engine& engine, const Options& options);

}  // namespace sl
