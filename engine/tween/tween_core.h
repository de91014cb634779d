#pragma once
// One running tween as the scheduler keeps it (the Tween handle reaches it by id). Internal to
// engine/tween.

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace kx {

enum class LoopType { Restart, Yoyo };

struct TweenCore {
  std::uint32_t generation = 1;
  std::uint32_t index = 0;
  bool alive = false;

  // Settings.
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoKill = true;

  // What it animates: the step reads the start value, then writes values by eased fraction.
  bool hasTarget = false;
  Ref<Object> target;
  Ref<Object> targetObject;  // the target's game object (pools bump that one)
  bool hasLink = false;
  Ref<Object> link;  // SetLink: another object the tween dies with
  std::function<void()> capture;
  std::function<void(float eased)> apply;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Progress.
  std::int64_t heldUntilFrame = 0;  // no step in this frame or before (the frame it began)
  bool paused = false;
  bool started = false;
  bool complete = false;
  double delayLeft = 0.0;
  double position = 0.0;  // seconds into the current loop
  int completedLoops = 0;
  std::uint32_t restarts = 0;  // a callback that restarts the tween ends the current step

  bool TargetGone() const {
    return (hasTarget && (target.Get() == nullptr || targetObject.Get() == nullptr)) ||
           (hasLink && link.Get() == nullptr);
  }
};

}  // namespace kx
