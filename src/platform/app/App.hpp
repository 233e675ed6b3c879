#pragma once
// The app loop: command line, data directory, saved store, log, the window or the
// headless runner, scripted input, and the exit reports.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sl {

class Engine;
struct Options;

/// The app's window side: events in, pictures out. The headless runner has none.
class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Reads window and device events into the engine's input; false once the window closes.
  virtual bool pumpEvents(Engine& engine) = 0;
  /// Real seconds since the last call.
  virtual double frameDelta() = 0;
  /// Shows the frame that was just drawn.
  virtual void present(Engine& engine) = 0;
  /// Writes the last frame as a PNG; false if there is no picture to write.
  virtual bool screenshot(const std::filesystem::path& png) = 0;
  /// CPU milliseconds the renderer spent setting up the last frame.
  virtual double renderCpuMs() const { return 0; }
};

/// What the game adds to the engine's app.
struct GameHooks {
  /// The run state as JSON, for --dump-state.
  std::function<nlohmann::json()> runState;
  /// Builds the window side for a windowed run (nullptr: run headless).
  std::function<std::unique_ptr<Frontend>(Engine&, const Options&)> makeFrontend;
  /// Called once the engine exists, before the first scene loads.
  std::function<void(Engine&, const Options&)> setUp;
  /// The first scene when --scene is not given (empty answer: the first of the scene list).
  std::function<std::string(const Options&)> firstScene;
};

/// Runs the game; returns the process exit code (0 normal end, 2 bad flag or input script,
/// 3 refused scene, 4 no screenshot, 5 no state dump; see ExitCode in CommandLine.hpp).
int runApp(int argc, char** argv, const GameHooks& hooks);

/// Where the assets are: --assets, else $SL_ASSETS, else next to the binary, else the source tree.
std::filesystem::path resolveAssets(const std::filesystem::path& flag, const char* argv0);

}  // namespace sl
