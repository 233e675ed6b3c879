#pragma once
// The game's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sl {

/// Limits of the numeric flags.
constexpr int kLevelCount = 30;                 // --level 0..29
constexpr long long kMaxFrames = 1000000000;    // --frames: about six months at 60 fps
constexpr double kMinFrameTime = 1e-4;          // --frame-time: 0.1 ms to 1 s

/// The process's exit codes (documented in --help and the README).
enum ExitCode : int {
  kExitOk = 0,               // normal end (the window closed, --frames ran out, the game quit)
  kExitBadFlag = 2,          // a bad flag or an unusable --input script
  kExitRefusedScene = 3,     // the first scene (or a prefab it includes) was refused
  kExitNoScreenshot = 4,     // --screenshot could not be written (headless runs have no picture)
  kExitNoDump = 5,           // --dump-state could not be written
};

struct Options {
  bool headless = false;
  bool help = false;
  std::string scene;                 // empty: the first scene of scenes/index.json
  long long frames = -1;             // stop after this many frames (-1: run until quit)
  double frameTime = 1.0 / 60.0;     // fixed frame time of headless runs, seconds
  bool fixedFrameTime = false;       // --frame-time given: windowed runs step fixed too (recordings)
  std::filesystem::path dataDir;     // empty: the user's data directory
  std::filesystem::path assets;      // empty: the installed assets
  std::filesystem::path dumpState;   // write run state and saved keys here at exit
  std::filesystem::path screenshot;  // write a PNG of the last frame here
  std::filesystem::path inputScript; // scripted input timeline
  std::string trace;                 // object whose ride is printed every 0.1 s of game time
  int width = 1280, height = 720;
  unsigned long long seed = 0x5eed5eedULL;
  bool verbose = false;
  bool fps = false;                  // print frame-rate figures at exit
  std::string shadows = "auto";     // auto, on, off
  bool overlay = false;              // start with the F3 debug overlay on
  int level = -1;                    // --level N: start riding level N (0..29); -1: none
  bool noAds = false;                // --no-ads: every ad placement stays empty
};

/// Parses argv; on a bad flag returns nullopt and sets `error` to a one-line reason naming
/// the flag. Numbers are read whole, finite and in range.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
/// The --help text.
std::string usage();
/// Where progress is kept: --data-dir, else $STUNTLINE_DATA_DIR, else $XDG_DATA_HOME/stuntline,
/// else ~/.local/share/stuntline.
std::filesystem::path resolveDataDir(const Options& o);

}  // namespace sl
