#include "platform/app/CommandLine.hpp"

#include <cstdlib>

namespace sl {

std::string usage() {
  return R"(Usage: stuntline [options]
  --scene NAME        start in this scene (default: the first of assets/scenes/index.json)
  --headless          run without a window or sound card, with a fixed frame time
  --frames N          stop after N frames
  --frame-time S      fixed frame time in seconds (default 1/60 headless; with a window,
                      given explicitly, frames step by it too, for recordings)
  --data-dir DIR      keep progress in DIR/progress.db (default: $STUNTLINE_DATA_DIR,
                      $XDG_DATA_HOME/stuntline or ~/.local/share/stuntline)
  --assets DIR        run on another assets folder
  --input FILE        play a scripted input timeline (see docs/input-scripts.md)
  --trace NAME        print "trace T X Y Z VX VY VZ RZ" for object NAME every 0.1 s of game time
  --screenshot FILE   write a PNG of the last frame (with --frames)
  --dump-state FILE   write the run state and every saved key as JSON at exit
  --size WxH          window size (default 1280x720)
  --seed N            seed of the game's random numbers
  --verbose           log debug lines
  --fps               print frame-rate figures at exit (after a 30-frame warm-up)
  --overlay           start with the debug overlay (F3) on
  --shadows MODE      auto (soft shadows on a GPU, none on software GL), on or off
  --level N           start riding level N (0 to 29), as if chosen in the menu
  --no-ads            show no ads (every placement stays empty)
  --help              this text
)";
}

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    auto number = [&](const char* flag, double& out) {
      const std::string* v = value(flag);
      if (!v) return false;
      char* end = nullptr;
      out = std::strtod(v->c_str(), &end);
      if (end == v->c_str() || *end) {
        error = std::string(flag) + " needs a number, got \"" + *v + "\"";
        return false;
      }
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fps") o.fps = true;
    else if (a == "--overlay") o.overlay = true;
    else if (a == "--no-ads") o.noAds = true;
    else if (a == "--level") {
      double n;
      if (!number("--level", n)) return std::nullopt;
      if (!(n >= 0 && n <= 29) || n != (int)n) { error = "--level needs a whole number from 0 to 29"; return std::nullopt; }
      o.level = (int)n;
    }
    else if (a == "--shadows") {
      auto* v = value("--shadows");
      if (!v) return std::nullopt;
      if (*v != "auto" && *v != "on" && *v != "off") { error = "--shadows takes auto, on or off"; return std::nullopt; }
      o.shadows = *v;
    }
    else if (a == "--scene") { auto* v = value("--scene"); if (!v) return std::nullopt; o.scene = *v; }
    else if (a == "--frames") {
      double n;
      if (!number("--frames", n)) return std::nullopt;
      if (n < 0) { error = "--frames must not be negative"; return std::nullopt; }
      o.frames = (long long)n;
    } else if (a == "--frame-time") {
      if (!number("--frame-time", o.frameTime)) return std::nullopt;
      o.fixedFrameTime = true;
      if (o.frameTime <= 0 || o.frameTime > 1) { error = "--frame-time must be in (0, 1] seconds"; return std::nullopt; }
    } else if (a == "--seed") {
      double n;
      if (!number("--seed", n)) return std::nullopt;
      o.seed = (unsigned long long)n;
    } else if (a == "--data-dir") { auto* v = value("--data-dir"); if (!v) return std::nullopt; o.dataDir = *v; }
    else if (a == "--assets") { auto* v = value("--assets"); if (!v) return std::nullopt; o.assets = *v; }
    else if (a == "--dump-state") { auto* v = value("--dump-state"); if (!v) return std::nullopt; o.dumpState = *v; }
    else if (a == "--screenshot") { auto* v = value("--screenshot"); if (!v) return std::nullopt; o.screenshot = *v; }
    else if (a == "--input") { auto* v = value("--input"); if (!v) return std::nullopt; o.inputScript = *v; }
    else if (a == "--trace") { auto* v = value("--trace"); if (!v) return std::nullopt; o.trace = *v; }
    else if (a == "--size") {
      auto* v = value("--size");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, got \"" + *v + "\"";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

std::filesystem::path resolveDataDir(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  if (const char* d = std::getenv("STUNTLINE_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "stuntline";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share" / "stuntline";
  return std::filesystem::current_path() / "stuntline-data";
}

}  // namespace sl
