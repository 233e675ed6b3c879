/*
 * Carries a run from the command line to the process exit code. runApp() prepares the options,
 * data directory, engine, saved store, input script, audio and window, then loads the first scene.
 * After that step() runs one frame at a time until it returns false, and finish() writes the
 * reports. What the frames share sits in an AppRun, which in a browser outlives runApp() itself. A
 * failed start returns at once, while a failed report only changes the exit code.
 */
#include "platform/app/App.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/app/CommandLine.hpp"
#include "platform/app/Trace.hpp"
#include "platform/app/WorldPress.hpp"
#include "platform/audio/AudioLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/store/KeyValueStore.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef SL_SOURCE_ASSETS
#define SL_SOURCE_ASSETS "assets"
#endif

namespace sl {
namespace {

nlohmann::json savedKeysJson(KeyValueStore& store) {
  // Starts as an object so that an empty store is written as {} and not as null.
  nlohmann::json j = nlohmann::json::object();
  for (auto& e : store.entries()) {
    if (e.type == ValueType::Int) j[e.key] = e.intValue;
    else j[e.key] = e.floatValue;
  }
  return j;
}

bool writeDump(const std::filesystem::path& file, Engine& engine, const GameHooks& hooks) {
  nlohmann::json doc;
  doc["scene"] = engine.scene().name();
  doc["frames"] = engine.time().frameCount();
  doc["runState"] = hooks.runState ? hooks.runState() : nlohmann::json::object();
  doc["saved"] = savedKeysJson(engine.store());
  std::ofstream out(file);
  out << doc.dump(2) << '\n';
  // A file that did not open leaves the stream failed through the writes, so this one test reports
  // that case too.
  return bool(out);
}

using Clock = std::chrono::steady_clock;

// One run: what lives from the first scene to the exit. The desktop loop calls step() until it
// says stop; in a browser the page's frame callback calls it once per animation frame, so the
// run lives on the heap rather than on a stack that returns to the browser.
struct AppRun {
  explicit AppRun(GameHooks h) : hooks(std::move(h)) {}
  /// One frame: events, scripted input, the engine's frame, the picture. False once the run is over.
  bool step();
  /// The exit reports (--fps, --screenshot, --dump-state); the process exit code.
  int finish();

  GameHooks hooks;
  Options opt;
  // Members are destroyed in reverse order, so standing before audio, frontend and tracer makes
  // the engine outlive them.
  std::unique_ptr<Engine> engine;
  InputScript script;
  std::shared_ptr<AudioLibrary> audio;
  std::unique_ptr<Frontend> frontend;
  std::unique_ptr<Tracer> tracer;
  long long frames = 0;
  Clock::time_point warm{};
  double renderMs = 0, engineMs = 0;
  // Frames left out of the --fps figures, so that start-up costs do not distort the averages.
  static constexpr long long kWarmUp = 30;
};

bool AppRun::step() {
  Engine& engine = *this->engine;
  // A negative frame count means no limit; with --frames 0 the run ends before its first frame.
  if (engine.quitRequested() || (opt.frames >= 0 && frames >= opt.frames)) return false;
  if (frontend && !frontend->pumpEvents(engine)) return false;
  PointerTarget* pointer = engine.service<PointerTarget>();
  // Scripted input goes in after the window's events and before the engine's frame, so this frame
  // already acts on it. Its clock is scene time, not time since the program started.
  script.apply(engine.time().sceneTime(), engine.input(), pointer);
  double real = frontend ? frontend->frameDelta() : 0;
  // With a fixed frame time of 0.02, a frame that really took 0.05 s still advances the game by
  // 0.02. A run without a window has no measured time and takes the fixed one too.
  double dt = frontend && !opt.fixedFrameTime ? real : opt.frameTime;
  engine.frame(dt);
  tracer->sample(engine);
  if (frontend) frontend->present(engine);
  ++frames;
  // Read after frame 30 has ended, so frame 31 is the first one inside the measured span.
  if (frames == kWarmUp) warm = Clock::now();
  if (frames > kWarmUp) {
    engineMs += engine.lastFrameCost().frameMs;
    if (frontend) renderMs += frontend->renderCpuMs();
  }
  return true;
}

int AppRun::finish() {
  Engine& engine = *this->engine;
  if (opt.fps && frames > kWarmUp) {
    double secs = std::chrono::duration<double>(Clock::now() - warm).count();
    // A run of 130 frames averages the last 100; if those took 2 s, it prints 50 fps and 20 ms a
    // frame. The test above keeps this count from being zero.
    long long n = frames - kWarmUp;
    std::printf("fps %.1f\nframe_ms %.3f\nengine_frame_ms %.3f\nrender_setup_cpu_ms %.3f\n", n / secs,
                secs * 1000 / n, engineMs / n, renderMs / n);
  }

  // A failed report does not stop the ones after it. If both the picture and the dump fail, the
  // later code, 5, is returned.
  int code = 0;
  if (!opt.screenshot.empty()) {
    if (!frontend || !frontend->screenshot(opt.screenshot)) {
      log::error("no picture for --screenshot in a headless run; run with a display (Xvfb) instead");
      code = 4;
    }
  }
  engine.store().flush();
  if (!opt.dumpState.empty() && !writeDump(opt.dumpState, engine, hooks)) {
    std::fprintf(stderr, "stuntline: cannot write %s\n", opt.dumpState.c_str());
    code = 5;
  }
  return code;
}

#ifdef __EMSCRIPTEN__
// The browser's frame callback. The run is never freed: the page ends with it.
void browserFrame(void* arg) {
  auto* run = static_cast<AppRun*>(arg);
  if (run->step()) return;
  // The callback is cancelled first so that no further frame starts, then the exit is forced
  // because the browser runtime would otherwise stay alive.
  emscripten_cancel_main_loop();
  emscripten_force_exit(run->finish());
}
#endif

}  // namespace

std::filesystem::path resolveAssets(const std::filesystem::path& flag, const char* argv0) {
  if (!flag.empty()) return flag;
  // A variable that is set but empty counts as not set.
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  std::error_code ec;
  // On Linux this link leads to the real binary even when it was started through a symbolic link;
  // where it cannot be read, the program's own first argument is used.
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  // Climbs from the binary's folder: for game/build/bin it tries bin, build and then game. Looking
  // for the scenes folder inside keeps an unrelated "assets" folder from matching.
  for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (std::filesystem::exists(dir / "assets" / "scenes")) return dir / "assets";
  return SL_SOURCE_ASSETS;
}

int runApp(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv, argv + argc);
  std::string error;
  auto parsed = parseCommandLine(args, error);
  if (!parsed) {
    std::fprintf(stderr, "stuntline: %s\n", error.c_str());
    return 2;
  }
  auto run = std::make_unique<AppRun>(hooks);
  // A reference into the run, so the hooks, step() and finish() all work from the same options.
  Options& opt = run->opt = *parsed;
  // Answered before any directory, log or store is created.
  if (opt.help) {
    std::cout << usage();
    return 0;
  }
  if (opt.verbose) log::setLevel(log::Level::Debug);

  // The player's progress lives in the data directory; the game runs even if it cannot be made.
  std::filesystem::path dataDir = resolveDataDir(opt);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) log::warn("cannot create the data directory ", dataDir.string(), ": ", ec.message(), " (progress kept in memory)");
  else log::openFile(dataDir / "stuntline.log");

  EngineConfig cfg;
  cfg.assets = resolveAssets(opt.assets, argc > 0 ? argv[0] : nullptr);
  cfg.headless = opt.headless;
  cfg.seed = opt.seed;
  run->engine = std::make_unique<Engine>(cfg);
  Engine& engine = *run->engine;
  // Set before the game's setUp hook and the first scene, so both already find the saved progress.
  engine.setStore(KeyValueStore::open(dataDir / "progress.db"));
  log::info("assets ", cfg.assets.string(), ", progress ", (dataDir / "progress.db").string());

  InputScript& script = run->script;
  // Loaded before the window is made, so an unusable script ends the run without opening one.
  if (!opt.inputScript.empty() && !script.load(opt.inputScript, error)) {
    std::fprintf(stderr, "stuntline: --input %s\n", error.c_str());
    return 2;
  }

  // Headless runs mix into the silent loopback device, so sounds still start and end on time.
  run->audio = installAudio(engine, opt.headless);
  installWorldPress(engine);
  if (hooks.setUp) hooks.setUp(engine, opt);
  std::unique_ptr<Frontend>& frontend = run->frontend;
  if (!opt.headless && hooks.makeFrontend) frontend = hooks.makeFrontend(engine, opt);
  // Also covers a hook that returned no window. Nothing else reports a size then, so the input
  // takes it from the options.
  if (!frontend) engine.input().setWindowSize(opt.width, opt.height);

  // The --scene name comes first, then the game's choice, then the head of the scene list.
  std::string first = opt.scene;
  if (first.empty() && hooks.firstScene) first = hooks.firstScene(opt);
  if (first.empty()) {
    auto list = engine.sceneList();
    if (list.empty()) {
      std::fprintf(stderr, "stuntline: %s: no scenes listed\n", (cfg.assets / "scenes" / "index.json").c_str());
      return 3;
    }
    first = list.front();
  }
  if (!engine.loadSceneNow(first)) {
    std::fprintf(stderr, "stuntline: %s\n", engine.lastError().c_str());
    return 3;
  }

  run->tracer = std::make_unique<Tracer>(opt.trace);
#ifdef __EMSCRIPTEN__
  // The arguments 0, 0 ask for the browser's own frame rate and for a call that returns. runApp()
  // then ends, so release() must give up ownership or the run would be freed under the callback.
  emscripten_set_main_loop_arg(browserFrame, run.release(), 0, 0);
  return 0;
#else
  while (run->step()) {
  }
  return run->finish();
#endif
}

}  // namespace sl
