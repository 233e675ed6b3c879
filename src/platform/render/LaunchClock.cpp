/*
 * Times launch work on the steady clock, so wall-clock changes cannot skew it; a Scope logs its
 * lifetime when destroyed.
 */
#include "platform/render/LaunchClock.hpp"

#include "platform/core/Log.hpp"

namespace sl::gfx::launch {
namespace {
// Set during static initialisation; anything earlier is not counted.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
}

double sinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
}

Scope::~Scope() {
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
  log::debug("launch: ", what_, " took ", ms, " ms (at ", sinceStart(), " ms)");
}

}  // namespace sl::gfx::launch
