#pragma once
// How long the launch takes and where the time goes: milliseconds since the program
// started, and scoped timings of the one-off work of the first frames, logged at debug level
// (--verbose) as "launch: WHAT took N ms (at M ms)".
#include <chrono>

namespace sl::gfx::launch {

/// Milliseconds since the process started (its static initialisation).
double sinceStart();

class Scope {
 public:
  explicit Scope(const char* what) : what_(what), t0_(std::chrono::steady_clock::now()) {}
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  const char* what_;
  std::chrono::steady_clock::time_point t0_;
};

}  // namespace sl::gfx::launch
