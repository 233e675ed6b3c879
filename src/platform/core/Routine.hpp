#pragma once
// Timed sequences as C++20 coroutines. A behaviour's member routine returns
// sl::Routine and suspends with co_await on one of the waits below. The scene
// resumes it: seconds count scaled game time, so the global time scale slows
// or pauses them; a routine ends with its scene and stops when its object is hidden.
#include <coroutine>
#include <exception>

namespace sl {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;  // the length of a Seconds wait, in scaled game time
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); handle_ = o.handle_; o.handle_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  /// Releases the coroutine to its owner (the scene's scheduler).
  Handle release() { Handle h = handle_; handle_ = {}; return h; }

 private:
  void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_{};
};

/// co_await WaitSeconds{0.5}: resumes after 0.5 s of scaled game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Seconds; h.promise().seconds = seconds; }
  void await_resume() const noexcept {}
};

/// co_await WaitNextFrame{}: resumes after the next frame's update hooks.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

/// co_await WaitEndOfFrame{}: resumes at the end of this frame, after rendering.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

}  // namespace sl
