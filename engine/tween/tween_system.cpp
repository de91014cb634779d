/*
 * Keeps tween records in reusable slots and steps them once per frame. Make hands out an index
 * with a generation, Find turns that pair back into a record, and Release bumps the generation so
 * that old ids stop matching. LateFrame passes each record that is due to Advance, which uses up
 * the delay, captures the start value, writes eased values and runs callbacks. A callback may
 * kill, restart or create tweens, so Advance and Complete check the record again before carrying
 * on after one.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace kx {

KX_ENGINE_SYSTEM(TweenSystem)

namespace {
// Float seconds summed frame by frame fall a hair short of the exact total.
constexpr double kTimeSlack = 1e-6;
}  // namespace

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<TweenSystem>() : nullptr;
}

TweenSystem::Id TweenSystem::Make(TweenCore*& core) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (slots_.empty()) slots_.push_back(std::make_unique<TweenCore>());  // slot 0: never used
    index = static_cast<std::uint32_t>(slots_.size());
    // Each record has its own allocation, so a reference held by a running step stays valid when a
    // callback makes a tween and slots_ grows.
    slots_.push_back(std::make_unique<TweenCore>());
  }
  TweenCore& slot = *slots_[index];
  // The generation must survive the reset; starting again at 1 would let an id from the slot's
  // first use match a later tween.
  const std::uint32_t generation = slot.generation;
  slot = TweenCore{};
  slot.generation = generation;
  slot.index = index;
  slot.alive = true;
  slot.heldUntilFrame = Time::frameCount();
  core = &slot;
  return {index, generation};
}

TweenCore* TweenSystem::Find(Id id) {
  // Index 0 is what a default Id holds, so it finds nothing.
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  TweenCore& core = *slots_[id.index];
  if (!core.alive || core.generation != id.generation) return nullptr;
  // A lookup can itself end a tween: one whose target has gone is released here without waiting
  // for the next frame.
  if (core.TargetGone()) {
    Release(core, true);
    return nullptr;
  }
  return &core;
}

void TweenSystem::Release(TweenCore& core, bool silent) {
  if (!core.alive) return;
  core.alive = false;
  // Taken out first and run last: outside a pass the slot is already free by then, and a tween
  // made inside onKill may get this same record.
  std::function<void()> onKill = std::move(core.onKill);
  // Slots freed during the pass are reused only after it, so a callback never sees its own
  // record handed to a new tween.
  (stepping_ ? freedInPass_ : free_).push_back(core.index);
  core.generation += 1;
  core.capture = nullptr;
  core.apply = nullptr;
  core.onStart = core.onUpdate = core.onStepComplete = core.onComplete = nullptr;
  if (!silent && onKill) {
    try {
      onKill();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Tween onKill: ") + e.what());
    }
  }
}

bool TweenSystem::Call(TweenCore& core, const std::function<void()>& fn) {
  if (!fn) return core.alive;
  // Comparing generations afterwards detects a kill even if the slot is alive again with a new
  // tween.
  const std::uint32_t generation = core.generation;
  const std::function<void()> copy = fn;  // the callback may replace itself
  try {
    copy();
  } catch (const std::exception& e) {
    const Object* t = core.target.Get();
    Debug::LogError((t != nullptr ? t->name() : std::string("Tween")) + ": " + e.what());
  }
  return core.alive && core.generation == generation && !core.TargetGone();
}

void TweenSystem::Apply(TweenCore& core, float fraction) {
  if (core.apply && !core.TargetGone()) core.apply(EaseValue(core.ease, fraction));
}

float TweenSystem::EndFraction(const TweenCore& core) const {
  // A yoyo ends where its last loop ends: forward loops end at 1, backward ones at 0.
  if (core.loopType == LoopType::Yoyo && core.loops > 0 && core.loops % 2 == 0) return 0.0f;
  // Three yoyo loops run out, back and out, so they end at 1; endless tweens also use 1.
  return 1.0f;
}

void TweenSystem::Advance(TweenCore& core, double dt) {
  if (core.delayLeft > 0.0) {
    core.delayLeft -= dt;
    if (core.delayLeft > kTimeSlack) return;
    // The overshoot goes into the first loop: with 0.05 s of delay left and a frame of 0.08 s, the
    // tween moves by 0.03 s.
    dt = core.delayLeft < 0.0 ? -core.delayLeft : 0.0;
    core.delayLeft = 0.0;
  }
  // The start value is taken after the delay, so changes made while waiting count. Restart leaves
  // `started` set, so replays keep the first start value and do not run onStart again.
  if (!core.started) {
    core.started = true;
    if (core.capture) core.capture();
    if (!Call(core, core.onStart)) return;
  }
  core.position += dt;
  const double duration = core.duration;
  const std::uint32_t restarts = core.restarts;
  // A restart leaves the record alive with the same generation, so only the restarts counter shows
  // that this step is out of date.
  auto go = [&](const std::function<void()>& fn) {
    return Call(core, fn) && core.restarts == restarts;
  };
  // One long frame can finish several loops. With duration 0.5 and position 1.1, loops end at 1.1
  // and 0.6, each running onStepComplete, and the remaining 0.1 writes fraction 0.2.
  while (true) {
    const bool backward = core.loopType == LoopType::Yoyo && core.completedLoops % 2 == 1;
    if (core.position + kTimeSlack < duration) {
      const float t = static_cast<float>(core.position / duration);
      Apply(core, backward ? 1.0f - t : t);
      Call(core, core.onUpdate);
      return;
    }
    // A loop ends in this frame.
    core.completedLoops += 1;
    Apply(core, backward ? 0.0f : 1.0f);
    if (!go(core.onUpdate) || !go(core.onStepComplete)) return;
    if (core.loops >= 0 && core.completedLoops >= core.loops) {
      // Set before the callback, so that a restart inside onComplete can clear it; go then returns
      // false and the tween is not released.
      core.complete = true;
      if (go(core.onComplete) && core.autoKill) Release(core, false);
      return;
    }
    // The slack can end a loop slightly early, which would leave a tiny negative position without
    // the max.
    core.position = duration > 0.0 ? std::max(0.0, core.position - duration) : 0.0;
    if (duration <= 0.0) return;  // a zero-length loop repeats once per frame, never in a spin
  }
}

// Of the progress callbacks only onComplete runs here. A tween still in its delay captures its
// start value first, since an even yoyo ends on it.
void TweenSystem::Complete(TweenCore& core) {
  if (core.complete || !core.alive) return;
  if (!core.started) {
    core.started = true;
    if (core.capture) core.capture();
  }
  core.delayLeft = 0.0;
  core.position = core.duration;
  if (core.loops > 0) core.completedLoops = core.loops;
  Apply(core, EndFraction(core));
  core.complete = true;
  const std::uint32_t restarts = core.restarts;
  if (Call(core, core.onComplete) && core.restarts == restarts && core.autoKill)
    Release(core, false);
}

void TweenSystem::Restart(TweenCore& core) {
  if (!core.alive) return;
  // Before the first capture there is no start value to write back.
  if (core.started) Apply(core, 0.0f);
  core.restarts += 1;
  core.complete = false;
  core.paused = false;
  core.position = 0.0;
  core.completedLoops = 0;
  core.delayLeft = core.delay;
  core.heldUntilFrame = Time::frameCount();
}

std::size_t TweenSystem::activeCount() const {
  std::size_t n = 0;
  for (std::size_t i = 1; i < slots_.size(); ++i)
    if (slots_[i]->alive && !slots_[i]->TargetGone()) ++n;
  return n;
}

std::vector<TweenSystem::Id> TweenSystem::TweensOf(const Object* target) const {
  std::vector<Id> out;
  if (target == nullptr) return out;
  for (std::uint32_t i = 1; i < slots_.size(); ++i) {
    const TweenCore& c = *slots_[i];
    if (c.alive && (c.target.Get() == target || c.targetObject.Get() == target))
      out.push_back({i, c.generation});
  }
  return out;
}

void TweenSystem::LateFrame() {
  const std::int64_t frame = Time::frameCount();
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  stepping_ = true;
  // Fixed before the loop, so slots added by callbacks wait for the next pass.
  const std::size_t count = slots_.size();
  for (std::size_t i = 1; i < count; ++i) {
    TweenCore& core = *slots_[i];
    // A tween made or restarted in frame 10 is skipped there and first moves in frame 11.
    if (!core.alive || core.paused || core.complete || core.heldUntilFrame >= frame) continue;
    if (core.TargetGone()) {
      Release(core, true);
      continue;
    }
    const double dt = core.unscaled ? unscaled : scaled;
    // At timeScale 0 scaled tweens stand still without onUpdate, but one of zero duration still
    // gets through and can finish once its delay is over.
    if (dt <= 0.0 && core.duration > 0.0) continue;
    Advance(core, dt);
  }
  stepping_ = false;
  // Only now can Make hand out the slots released during the pass.
  free_.insert(free_.end(), freedInPass_.begin(), freedInPass_.end());
  freedInPass_.clear();
}

}  // namespace kx
