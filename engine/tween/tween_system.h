#pragma once
// The scheduler of every tween of the running engine, stepped in the LateFrame phase (after
// LateUpdate and the animators, before rendering). Game code uses kx::Tween (tween.h); this
// class is what the handles reach.
//
// Step rules: a tween does not move in the frame it was made or restarted in; from the next
// frame on it advances by that frame's scaled time (nothing while timeScale is 0), or its
// unscaled time when set so. Time left over at the end of a delay or a loop carries over. A
// tween whose target was destroyed, or sent back to its pool, ends silently: no value is
// written and no callback runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween_core.h"

namespace kx {

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  /// The system of the running engine, or null outside one.
  static TweenSystem* Current();

  void LateFrame() override;

  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  /// A fresh tween record; live from the next frame.
  Id Make(TweenCore*& core);
  /// The live tween of `id`, or null (killed, completed and released, or its target gone).
  TweenCore* Find(Id id);
  /// Ends the tween: onKill runs unless `silent`.
  void Release(TweenCore& core, bool silent);
  /// Jumps to the end: the end value is written, onComplete runs, and the tween is released
  /// unless autoKill is off.
  void Complete(TweenCore& core);
  /// Back to the start (the start value is written when it was taken), delay included.
  void Restart(TweenCore& core);
  /// Live tweens (for tests and debug views).
  std::size_t activeCount() const;
  /// Every live tween whose target is `target` (or `target`'s game object).
  std::vector<Id> TweensOf(const Object* target) const;

 private:
  void Advance(TweenCore& core, double dt);
  /// Runs a callback; false when the tween ended meanwhile.
  bool Call(TweenCore& core, const std::function<void()>& fn);
  void Apply(TweenCore& core, float fraction);
  float EndFraction(const TweenCore& core) const;

  std::vector<std::unique_ptr<TweenCore>> slots_ = {};
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> freedInPass_;
  bool stepping_ = false;
};

}  // namespace kx
