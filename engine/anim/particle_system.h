#pragma once
// A particle system as a model: it emits, ages and retires particles by count, with the timing
// of the real thing, but draws nothing (the render pass may show the live count). Game code
// plays, stops and clears it, asks whether it is alive, and reads its `main` settings such as
// `startLifetimeMultiplier` (the seconds one particle lives) and `duration`.
//
// Each frame (after LateUpdate) a playing system waits out `main.startDelay`, then emits
// `emission.burstCount` particles at the start of every cycle and `rateOverTimeMultiplier` per
// second; a cycle lasts `main.duration`. A looping system cycles until stopped; otherwise it
// stops emitting after one cycle and stops playing once its last particle has died. Time is
// scaled (unscaled with `main.useUnscaledTime`) times `main.simulationSpeed`.
//
// Enabling it plays it when `main.playOnAwake`; disabling it stops and clears it.

#include <deque>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace kx {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem final : public Component {
 public:
  struct MainModule {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool loop = true;
    /// Seconds each particle lives.
    float startLifetimeMultiplier = 5.0f;
    /// Seconds between Play and the first emission.
    float startDelay = 0.0f;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    /// Particles per second.
    float rateOverTimeMultiplier = 10.0f;
    /// Particles emitted at once at the start of each cycle.
    int burstCount = 0;
  };

  MainModule main;
  EmissionModule emission;

  /// Starts (or resumes) playing; with `withChildren` the systems below it too.
  void Play(bool withChildren = true);
  /// Stops emitting; StopEmitting lets living particles run out, StopEmittingAndClear removes
  /// them.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  /// Removes every living particle (playing goes on).
  void Clear(bool withChildren = true);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// Not playing and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  /// Emitting or holding living particles; with `withChildren` any system below it counts too.
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Advance(float scaledDelta, float unscaledDelta);
  void Emit(int count);

  bool playing_ = false;
  bool emitting_ = false;
  bool cycleStarted_ = false;
  float delayLeft_ = 0.0f;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  double clock_ = 0.0;
  /// Death times on this system's own clock, oldest first.
  std::deque<double> particles_;
};

KX_STRUCT(ParticleSystem::MainModule, duration, loop, startLifetimeMultiplier, startDelay,
          playOnAwake, simulationSpeed, useUnscaledTime, maxParticles);
KX_STRUCT(ParticleSystem::EmissionModule, enabled, rateOverTimeMultiplier, burstCount);

}  // namespace kx
