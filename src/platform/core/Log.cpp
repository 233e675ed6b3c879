#include "platform/core/Log.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace sl::log {
namespace {
std::mutex gMutex;
std::ofstream gFile;
std::filesystem::path gPath;
std::uintmax_t gBytes = 0;         // size of the open file
std::uintmax_t gLimit = kRotateBytes;
bool gToldUnwritable = false;      // the player hears once that the log file is not kept
std::atomic<Level> gLevel{Level::Info};
std::atomic<int> gWarnings{0};

const char* name(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "?";
}

// Under gMutex. Says once, on stderr, that lines go no further than the terminal.
void tellUnwritable(const std::string& why) {
  if (gFile.is_open()) gFile.close();
  if (gToldUnwritable) return;
  gToldUnwritable = true;
  ++gWarnings;
  std::fprintf(stderr, "[warn] cannot write the log file %s: %s (logging to the terminal only)\n",
               gPath.c_str(), why.c_str());
}

// Under gMutex.
void openLocked() {
  std::error_code ec;
  gBytes = std::filesystem::exists(gPath, ec) ? std::filesystem::file_size(gPath, ec) : 0;
  if (ec) gBytes = 0;
  gFile.open(gPath, std::ios::app);
  if (!gFile.is_open()) tellUnwritable(std::strerror(errno));
}

// Under gMutex: the current file becomes NAME.1 (replacing the older one) and a new file starts.
void rotateLocked() {
  gFile.close();
  std::error_code ec;
  auto old = gPath;
  old += ".1";
  std::filesystem::rename(gPath, old, ec);
  if (ec) std::filesystem::remove(gPath, ec);  // cannot keep it; at least stay bounded
  openLocked();
}
}  // namespace

void setLevel(Level level) { gLevel = level; }

void openFile(const std::filesystem::path& file, std::uintmax_t rotateBytes) {
  std::lock_guard lock(gMutex);
  if (gFile.is_open()) gFile.close();
  gPath = file;
  gLimit = rotateBytes;
  gToldUnwritable = false;
  openLocked();
  if (gFile.is_open() && gBytes >= gLimit) rotateLocked();
}

void closeFile() {
  std::lock_guard lock(gMutex);
  if (gFile.is_open()) gFile.close();
  gPath.clear();
}

void write(Level level, std::string_view text) {
  if (level >= Level::Warn) ++gWarnings;
  if (level < gLevel.load()) return;
  std::lock_guard lock(gMutex);
  std::fprintf(stderr, "[%s] %.*s\n", name(level), int(text.size()), text.data());
  if (gFile.is_open()) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::tm local{};
    localtime_r(&now, &local);
    size_t n = std::strftime(stamp, sizeof stamp, "%F %T", &local);
    gFile << stamp << " [" << name(level) << "] " << text << '\n';
    gFile.flush();
    if (!gFile) {
      tellUnwritable("write failed (disk full?)");
      return;
    }
    gBytes += n + std::strlen(name(level)) + 5 + text.size();
    if (gBytes >= gLimit) rotateLocked();
  }
}

int warningCount() { return gWarnings.load(); }

}  // namespace sl::log
