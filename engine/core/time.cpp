/*
 * Answers time queries from one shared State, which Engine can write as a friend; the setters here
 * change only the fixed step and the scale. While inFixedStep is set, deltaTime() and time() give
 * the fixed-step values, so the same gameplay code runs in both kinds of update.
 */
#include "engine/core/time.h"

#include "engine/core/debug.h"

namespace kx {

Time::State& Time::state() {
  static State s;
  return s;
}

float Time::deltaTime() {
  const State& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
  return state().unscaledDeltaTime;
}
float Time::time() {
  // Time is summed in double and narrowed only here: from 131072 s on, neighbouring floats lie
  // 1/64 s apart, about a whole frame.
  return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
  const State& s = state();
  return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() {
  return static_cast<float>(state().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
  return state().unscaledTime;
}
float Time::fixedTime() {
  return static_cast<float>(state().fixedTime);
}
float Time::fixedDeltaTime() {
  return state().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused too; the old step stays.
  if (!(seconds > 0.0f)) {
    Debug::LogWarning("Time::SetFixedDeltaTime refused a step that is not positive");
    return;
  }
  state().fixedDeltaTime = seconds;
}

float Time::timeScale() {
  return state().timeScale;
}

void Time::SetTimeScale(float scale) {
  // NaN fails this test as well, while 0 passes and pauses scaled time.
  if (!(scale >= 0.0f)) {
    Debug::LogWarning("Time::SetTimeScale refused a negative scale");
    return;
  }
  state().timeScale = scale;
}

std::int64_t Time::frameCount() {
  return state().frameCount;
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(state().unscaledTime);
}
float Time::maximumDeltaTime() {
  return 1.0f / 3.0f;
}
bool Time::inFixedTimeStep() {
  return state().inFixedStep;
}

}  // namespace kx
