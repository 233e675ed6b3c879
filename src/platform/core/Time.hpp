#pragma once
// Game time. One pure function advances the clock; the Time object is what
// behaviours read. Scaled times (deltaTime, sceneTime) follow the global time
// scale; unscaled ones are the loop's own bookkeeping.

namespace sl {

struct ClockSettings {
  double fixedStep = 0.02;  // physics step, seconds of game time
  int maxStepsPerFrame = 8; // steps beyond this are dropped (the game slows instead of spiralling)
  double maxFrameTime = 0.25; // a longer real frame (a stall, a debugger) counts as this long
};

struct ClockState {
  double accumulator = 0;  // game time not yet stepped by physics
};

struct FrameAdvance {
  double scaledDelta;    // game seconds this frame
  double unscaledDelta;  // real seconds this frame (after the stall clamp)
  int physicsSteps;      // fixed steps to run before this frame's updates
};

/// Advances the clock by one real frame at the given time scale.
FrameAdvance advanceClock(ClockState& state, double realDelta, double timeScale, const ClockSettings& s);

class Time {
 public:
  /// Seconds of scaled game time of the current frame; inside physics-step hooks, the step length.
  float deltaTime() const { return inFixed_ ? float(settings_.fixedStep) : float(scaledDelta_); }
  float unscaledDeltaTime() const { return float(unscaledDelta_); }
  /// The physics step length in game seconds (0.02).
  float fixedDeltaTime() const { return float(settings_.fixedStep); }
  /// Scaled game seconds since the current scene started.
  double sceneTime() const { return sceneTime_; }
  /// Real seconds since the program started.
  double realTime() const { return realTime_; }
  long long frameCount() const { return frame_; }
  float timeScale() const { return timeScale_; }
  /// The global time scale (1 normal, 0.01 paused, lower values slow motion); takes effect next frame.
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  // Driven by the engine.
  FrameAdvance beginFrame(double realDelta);
  void setInFixedStep(bool on) { inFixed_ = on; }
  void resetScene() { sceneTime_ = 0; state_ = {}; }
  ClockSettings& settings() { return settings_; }

 private:
  ClockSettings settings_;
  ClockState state_;
  double scaledDelta_ = 0, unscaledDelta_ = 0, sceneTime_ = 0, realTime_ = 0;
  long long frame_ = 0;
  float timeScale_ = 1;
  bool inFixed_ = false;
};

}  // namespace sl
