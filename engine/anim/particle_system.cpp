/*
 * Simulates particles as a queue of death times on a private clock. OnEnable registers the system
 * with AnimationSystem; Advance then moves the clock, retires the dead, uses up the start delay
 * and runs emission cycles, in that order. Play and Stop work through PlaySelf and StopSelf, which
 * set the flags Advance reads. After a one-shot cycle, playing_ outlasts emitting_ until the last
 * particle is gone.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/component_registry.h"

namespace kx {

namespace {
// Frame times summed in float fall a hair short of a whole cycle.
constexpr float kCycleSlack = 1e-5f;
}  // namespace

KX_COMPONENT(ParticleSystem, main, emission);

void ParticleSystem::OnEnable() {
  AnimationSystem::Add(this);
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
  AnimationSystem::Remove(this);
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  if (!withChildren) {
    StopSelf(behavior);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) ps->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    particles_.clear();
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) ps->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>())
    if (ps != this && ps->IsAlive(false)) return true;
  return false;
}

void ParticleSystem::PlaySelf() {
  // Only a system that is live in the scene plays (as with an inactive object elsewhere).
  if (!isActiveAndEnabled()) return;
  if (emitting_) return;  // already running: Play does not restart it
  playing_ = true;
  emitting_ = true;
  cycleStarted_ = false;
  delayLeft_ = std::max(0.0f, main.startDelay);
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  emitting_ = false;
  playing_ = false;
  cycleTime_ = 0.0f;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Within one Advance the clock already stands at the frame's end, so all particles emitted in
  // that frame share one death time, however many cycles it spans.
  const double death = clock_ + static_cast<double>(std::max(0.0f, main.startLifetimeMultiplier));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i)
    particles_.push_back(death);
}

void ParticleSystem::Advance(float scaledDelta, float unscaledDelta) {
  float dt = (main.useUnscaledTime ? unscaledDelta : scaledDelta) * main.simulationSpeed;
  if (dt <= 0.0f) return;
  clock_ += dt;
  while (!particles_.empty() && particles_.front() <= clock_) particles_.pop_front();
  if (emitting_) {
    if (delayLeft_ > 0.0f) {
      delayLeft_ -= dt;
      if (delayLeft_ > 0.0f) return;
      // With 0.02 s of delay left and a 0.05 s frame, delayLeft_ falls to -0.03 and the remaining
      // 0.03 s goes to emission.
      dt = -delayLeft_;  // what is left of this frame after the delay
      delayLeft_ = 0.0f;
    }
    // The floor keeps each step above zero; a looping system with duration 0 would otherwise never
    // use up dt and spin here forever.
    const float cycle = std::max(main.duration, 1e-4f);
    // One long frame can span several cycles: from a cycle's start, duration 1 and dt 2.5 give
    // steps of 1, 1 and 0.5, with a burst before each.
    while (emitting_ && dt > 0.0f) {
      if (!cycleStarted_) {
        cycleStarted_ = true;
        if (emission.enabled) Emit(emission.burstCount);
      }
      const float step = std::min(dt, cycle - cycleTime_);
      cycleTime_ += step;
      dt -= step;
      if (emission.enabled) {
        // The fraction carries over between steps: at rate 10 and steps of 0.016 s, each adds
        // 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += emission.rateOverTimeMultiplier * step;
        const float whole = std::floor(emitCarry_);
        Emit(static_cast<int>(whole));
        emitCarry_ -= whole;
      }
      if (cycleTime_ >= cycle - kCycleSlack) {
        if (main.loop) {
          cycleTime_ = 0.0f;
          cycleStarted_ = false;
        } else {
          cycleTime_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace kx
