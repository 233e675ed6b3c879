/*
 * Turns the argument words into Options, or into nothing plus one error message.
 * parseCommandLine() goes through the words once and stops at the first bad one; a flag given
 * twice keeps its last value. Flags with values fetch them through a shared lambda that also moves
 * the loop forward, and numeric values go through strict readers that check the whole text.
 * resolveDataDir() then chooses the progress folder from those options and the environment.
 */
#include "platform/app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/SceneLoader.hpp"

namespace sl {

std::string usage() {
  // The limits in this text are typed by hand, so a change to a range in parseCommandLine() or to
  // constants such as kLevelCount has to be repeated here.
  return R"(Usage: stuntline [options]
  --scene NAME        start in this scene, a name from assets/scenes/index.json (default:
                      Main, or GamePlay with --level)
  --headless          run without a window or sound card, with a fixed frame time
  --frames N          stop after N frames (0 to 1000000000)
  --frame-time S      fixed frame time in seconds, 0.0001 to 1 (default 1/60 headless; with a
                      window, given explicitly, frames step by it too, for recordings; a window
                      playing an --input script steps by it too, so a stored ride replays exactly)
  --data-dir DIR      keep progress in DIR/progress.db (default: $STUNTLINE_DATA_DIR,
                      $XDG_DATA_HOME/stuntline or ~/.local/share/stuntline)
  --assets DIR        run on another assets folder
  --input FILE        play a scripted input timeline (see docs/input-scripts.md)
  --trace NAME        print "trace T X Y Z VX VY VZ RZ" for object NAME every 0.1 s of game time
  --screenshot FILE   write a PNG of the last frame (with --frames)
  --dump-state FILE   write the run state and every saved key as JSON at exit
  --size WxH          window size, each side 64 to 8192 (default 1280x720)
  --seed N            seed of the game's random numbers (0 to 2^64-1)
  --verbose           log debug lines
  --fps               print frame-rate figures at exit (after a 30-frame warm-up)
  --overlay           start with the debug overlay (F3) on
  --shadows MODE      auto (soft shadows on a GPU, none on software GL), on or off
  --level N           start riding level N (0 to 29), as if chosen in the menu
  --no-ads            show no ads (every placement stays empty)
  --help              this text

Exit codes:
  0    normal end (window closed, --frames ran out, or the game quit)
  2    bad flag or value (the message names the flag), or an unusable --input script
       (the message names the file and line)
  3    the first scene was refused: broken scene or prefab file (the message names the
       file, the object and the field), or no scene listed
  4    --screenshot could not be written (a headless run has no picture)
  5    --dump-state could not be written
  134  (SIGABRT) the game aborted: a bug, never an answer to bad input; please report it
       with the log (stuntline.log in the data directory)
)";
}

namespace {

// Numbers on the command line are read whole: "100x100junk", "1e30" for a count, "nan" and
// "1e-300" for a frame time are refused, never rounded, cast or clamped into something else.
bool readWhole(const std::string& text, long long lo, long long hi, long long& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  long long v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // All the text must be used up: "12x" stops at the x and is refused. Empty text and numbers too
  // large for the type come back as an error code, and out keeps its old value on any refusal.
  if (ec != std::errc() || p != e || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool readUnsigned(const std::string& text, unsigned long long& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  // A minus sign is not accepted for an unsigned type, so "-1" is refused and does not wrap to a
  // huge seed. Unlike the other readers this one writes straight to out: "12x" leaves 12 there
  // although the answer is false, so callers must drop the result.
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && !text.empty();
}

bool readReal(const std::string& text, double lo, double hi, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars accepts "nan" and "inf". The finite test is needed because a NaN compares false
  // with both limits and would pass the range check.
  if (ec != std::errc() || p != e || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Word 0 is the program's name and is skipped.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the flag, whatever it looks like: "--data-dir --fps" names a folder
    // called "--fps". The pointer refers into args, so no copy is made.
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      // Moves the loop's own index, so the value is not read again as a flag. The reference a
      // still names the flag.
      return &args[++i];
    };
    // Sets the error both for a missing value and for a bad one, so a caller only has to return
    // nullopt.
    auto whole = [&](const char* flag, long long lo, long long hi, long long& out) {
      const std::string* v = value(flag);
      if (!v) return false;
      if (readWhole(*v, lo, hi, out)) return true;
      error = std::string(flag) + " needs a number (whole, " + std::to_string(lo) + " to " + std::to_string(hi) +
              "), got \"" + *v + "\"";
      return false;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fps") o.fps = true;
    else if (a == "--overlay") o.overlay = true;
    else if (a == "--no-ads") o.noAds = true;
    else if (a == "--level") {
      long long n;
      if (!whole("--level", 0, kLevelCount - 1, n)) return std::nullopt;
      // The range was checked as long long first, so this cast cannot cut the number.
      o.level = int(n);
    }
    else if (a == "--shadows") {
      auto* v = value("--shadows");
      if (!v) return std::nullopt;
      // Only these exact words pass; "On" or "1" is refused.
      if (*v != "auto" && *v != "on" && *v != "off") { error = "--shadows takes auto, on or off"; return std::nullopt; }
      o.shadows = *v;
    }
    else if (a == "--scene") {
      auto* v = value("--scene");
      if (!v) return std::nullopt;
      // A scene is named as in scenes/index.json; a path could reach any JSON file on the disk.
      if (!isPlainName(*v)) {
        error = "--scene needs a scene name (letters, digits, '_' and '-'), got \"" + *v + "\"";
        return std::nullopt;
      }
      o.scene = *v;
    }
    else if (a == "--frames") {
      // Writes directly into the options, which are thrown away if the value is refused.
      if (!whole("--frames", 0, kMaxFrames, o.frames)) return std::nullopt;
    } else if (a == "--frame-time") {
      auto* v = value("--frame-time");
      if (!v) return std::nullopt;
      // The limits in the message below are text, so they have to follow kMinFrameTime and the 1.0
      // here.
      if (!readReal(*v, kMinFrameTime, 1.0, o.frameTime)) {
        error = "--frame-time needs a number (seconds, 0.0001 to 1), got \"" + *v + "\"";
        return std::nullopt;
      }
      // Remembered separately from the value, so giving the default frame time explicitly still
      // fixes the step in a window.
      o.fixedFrameTime = true;
    } else if (a == "--seed") {
      auto* v = value("--seed");
      if (!v) return std::nullopt;
      if (!readUnsigned(*v, o.seed)) {
        error = "--seed needs a number (whole, 0 to 18446744073709551615), got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--data-dir") { auto* v = value("--data-dir"); if (!v) return std::nullopt; o.dataDir = *v; }
    else if (a == "--assets") { auto* v = value("--assets"); if (!v) return std::nullopt; o.assets = *v; }
    else if (a == "--dump-state") { auto* v = value("--dump-state"); if (!v) return std::nullopt; o.dumpState = *v; }
    else if (a == "--screenshot") { auto* v = value("--screenshot"); if (!v) return std::nullopt; o.screenshot = *v; }
    else if (a == "--input") { auto* v = value("--input"); if (!v) return std::nullopt; o.inputScript = *v; }
    else if (a == "--trace") { auto* v = value("--trace"); if (!v) return std::nullopt; o.trace = *v; }
    else if (a == "--size") {
      auto* v = value("--size");
      if (!v) return std::nullopt;
      // Splits at the first small x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
      // "720x2", which the number reader refuses.
      size_t x = v->find('x');
      long long w = 0, h = 0;
      // The test for a missing x has to come first, because x + 1 would then wrap to 0 and the
      // whole text would be read as the height.
      if (x == std::string::npos || !readWhole(v->substr(0, x), 64, 8192, w) ||
          !readWhole(v->substr(x + 1), 64, 8192, h)) {
        error = "--size needs WIDTHxHEIGHT, each from 64 to 8192, got \"" + *v + "\"";
        return std::nullopt;
      }
      // Stored only once both sides have passed, and both fit an int after the range check.
      o.width = int(w);
      o.height = int(h);
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // A scripted ride replays exactly only at the frame time it was made in, in a window too.
  if (!o.inputScript.empty()) o.fixedFrameTime = true;
  return o;
}

std::filesystem::path resolveDataDir(const Options& o) {
  // The flag and STUNTLINE_DATA_DIR name the folder itself and are used as given.
  if (!o.dataDir.empty()) return o.dataDir;
  if (const char* d = std::getenv("STUNTLINE_DATA_DIR"); d && *d) return d;
  // This variable names a folder shared by many programs, so a subfolder is added: /data becomes
  // /data/stuntline. As with the others, an empty value counts as not set and the next choice is
  // tried.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "stuntline";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share" / "stuntline";
  // With no usable variable, progress goes under the folder the game was started from, so starting
  // it elsewhere finds different progress.
  return std::filesystem::current_path() / "stuntline-data";
}

}  // namespace sl
