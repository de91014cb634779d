#pragma once
// Frame and fixed-step time of the running engine. Scaled values follow timeScale; unscaled
// ones follow the frame time (the real clock in a window, the fixed frame time headless).
// Gameplay never reads the wall clock.

#include <cstdint>

namespace kx {

class Time final {
 public:
  /// Seconds of slack when a deadline (waits, delayed calls and destroys) is compared with the
  /// time: float seconds and frame times do not add up exactly, and a wait of exactly n frames
  /// must end on frame n.
  static constexpr double kDeadlineSlack = 1e-6;

  /// Seconds of the current frame, scaled; inside FixedUpdate and the physics step it is
  /// fixedDeltaTime.
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Scaled seconds since the engine started (at the start of this frame, or of this fixed step
  /// inside FixedUpdate).
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  /// Scaled time of the current (or last) fixed step.
  static float fixedTime();
  /// The fixed step: 0.02 s unless set.
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// 1 is real time; 0 stops scaled time, fixed steps and scaled waits. Negative values are
  /// refused (logged).
  static float timeScale();
  static void SetTimeScale(float scale);
  /// Frames begun since the engine started (the first frame is 1).
  static std::int64_t frameCount();
  /// Unscaled seconds since the engine started (simulated headless, like every other time).
  static float realtimeSinceStartup();
  /// The longest frame the engine accounts for (a longer frame counts as this long): 1/3 s.
  static float maximumDeltaTime();
  /// True inside FixedUpdate, the physics step and the contact callbacks.
  static bool inFixedTimeStep();

 private:
  friend class Engine;
  struct State {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  static State& state();
};

}  // namespace kx
