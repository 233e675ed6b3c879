#pragma once
// The engine's log: levelled lines to stderr and, once a file is opened, to a log file.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace sl {

/// Joins any streamable values into one string: str("step ", 3, " took ", 0.2, " ms").
template <class... A> std::string str(const A&... a) {
  std::ostringstream out;
  (out << ... << a);
  return out.str();
}

namespace log {

enum class Level { Debug, Info, Warn, Error };

/// Lines below this level are dropped (default Info).
void setLevel(Level level);
/// The log file is rotated when it reaches this size: FILE becomes FILE.1 (one old file kept).
constexpr std::uintmax_t kRotateBytes = 1u << 20;
/// Also append every line to this file (the data directory's log), rotating it at
/// `rotateBytes`. If the file cannot be written, says so once on stderr and goes on without
/// it. Safe to call again.
void openFile(const std::filesystem::path& file, std::uintmax_t rotateBytes = kRotateBytes);
/// Stops writing to the log file (tests).
void closeFile();
/// Writes one line "[level] text" to stderr and the log file. Thread-safe.
void write(Level level, std::string_view text);
/// Lines written at Warn or above since start (tests read it).
int warningCount();

template <class... A> void debug(const A&... a) { write(Level::Debug, str(a...)); }
template <class... A> void info(const A&... a) { write(Level::Info, str(a...)); }
template <class... A> void warn(const A&... a) { write(Level::Warn, str(a...)); }
template <class... A> void error(const A&... a) { write(Level::Error, str(a...)); }

}  // namespace log
}  // namespace sl
