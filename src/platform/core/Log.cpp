#include "platform/core/Log.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace sl::log {
namespace {
std::mutex gMutex;
std::ofstream gFile;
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
}  // namespace

void setLevel(Level level) { gLevel = level; }

void openFile(const std::filesystem::path& file) {
  std::lock_guard lock(gMutex);
  if (gFile.is_open()) gFile.close();
  gFile.open(file, std::ios::app);
}

void write(Level level, std::string_view text) {
  if (level >= Level::Warn) ++gWarnings;
  if (level < gLevel.load()) return;
  std::lock_guard lock(gMutex);
  std::fprintf(stderr, "[%s] %.*s\n", name(level), int(text.size()), text.data());
  if (gFile.is_open()) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%F %T", std::localtime(&now));
    gFile << stamp << " [" << name(level) << "] " << text << '\n';
    gFile.flush();
  }
}

int warningCount() { return gWarnings.load(); }

}  // namespace sl::log
