#include "platform/core/Time.hpp"

#include <algorithm>

namespace sl {

FrameAdvance advanceClock(ClockState& state, double realDelta, double timeScale, const ClockSettings& s) {
  double real = std::clamp(realDelta, 0.0, s.maxFrameTime);
  double scaled = real * timeScale;
  state.accumulator += scaled;
  // A tiny tolerance keeps 100 frames of 0.0002 s from missing their step through rounding.
  const double eps = s.fixedStep * 1e-6;
  int steps = 0;
  while (state.accumulator + eps >= s.fixedStep && steps < s.maxStepsPerFrame) {
    state.accumulator -= s.fixedStep;
    ++steps;
  }
  if (state.accumulator + eps >= s.fixedStep) state.accumulator = 0;  // over the cap: drop the excess
  if (state.accumulator < 0) state.accumulator = 0;
  return {scaled, real, steps};
}

FrameAdvance Time::beginFrame(double realDelta) {
  FrameAdvance a = advanceClock(state_, realDelta, timeScale_, settings_);
  scaledDelta_ = a.scaledDelta;
  unscaledDelta_ = a.unscaledDelta;
  sceneTime_ += a.scaledDelta;
  realTime_ += a.unscaledDelta;
  ++frame_;
  return a;
}

}  // namespace sl
