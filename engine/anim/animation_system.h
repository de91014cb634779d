#pragma once
// Advances every live Animator and ParticleSystem once per frame, in the LateFrame phase before
// the tweens (after LateUpdate). Components join on OnEnable and leave on OnDisable, so a
// disabled, inactive or destroyed one is never touched.

#include <vector>

#include "engine/core/engine_system.h"

namespace kx {

class Animator;
class ParticleSystem;

class AnimationSystem final : public EngineSystem {
 public:
  /// Before the tween system (priority 0).
  int priority() const override { return -100; }
  void LateFrame() override;

  static void Add(Animator* animator);
  static void Remove(Animator* animator);
  static void Add(ParticleSystem* system);
  static void Remove(ParticleSystem* system);

 private:
  template <class T>
  struct Registry {
    std::vector<T*> items;
    bool iterating = false;
    bool holes = false;
  };
  static Registry<Animator>& Animators();
  static Registry<ParticleSystem>& Particles();
};

}  // namespace kx
