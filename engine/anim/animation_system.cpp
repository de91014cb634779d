/*
 * Keeps one list of animators and one of particle systems and steps both every frame. Add and
 * Remove edit the lists, and LateFrame walks them through Each. A removal during a walk only
 * blanks its slot, so positions stay stable until the walk ends and the blanks are erased.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/time.h"

namespace kx {

KX_ENGINE_SYSTEM(AnimationSystem)

namespace {

template <class T, class R>
void AddTo(R& registry, T* item) {
  // Adding an item twice has no effect; a second entry would advance it twice per frame.
  if (std::find(registry.items.begin(), registry.items.end(), item) == registry.items.end())
    registry.items.push_back(item);
}

template <class T, class R>
void RemoveFrom(R& registry, T* item) {
  auto it = std::find(registry.items.begin(), registry.items.end(), item);
  if (it == registry.items.end()) return;
  if (registry.iterating) {
    *it = nullptr;  // compacted after the pass
    registry.holes = true;
  } else {
    // Outside a pass no index is in use, so the entry can go at once.
    registry.items.erase(it);
  }
}

// Steps the items present when the pass began; callbacks may enable or disable others.
template <class R, class F>
void Each(R& registry, F&& step) {
  registry.iterating = true;
  // Items added by a callback land beyond this count and wait for the next frame. Indexing, unlike
  // iterators, survives the reallocation such an addition may cause.
  const std::size_t count = registry.items.size();
  for (std::size_t i = 0; i < count; ++i)
    if (auto* item = registry.items[i]) step(*item);
  registry.iterating = false;
  if (registry.holes) {
    std::erase(registry.items, nullptr);
    registry.holes = false;
  }
}

}  // namespace

AnimationSystem::Registry<Animator>& AnimationSystem::Animators() {
  static Registry<Animator> registry;
  return registry;
}

AnimationSystem::Registry<ParticleSystem>& AnimationSystem::Particles() {
  static Registry<ParticleSystem> registry;
  return registry;
}

void AnimationSystem::Add(Animator* animator) {
  AddTo(Animators(), animator);
}
void AnimationSystem::Remove(Animator* animator) {
  RemoveFrom(Animators(), animator);
}
void AnimationSystem::Add(ParticleSystem* system) {
  AddTo(Particles(), system);
}
void AnimationSystem::Remove(ParticleSystem* system) {
  RemoveFrom(Particles(), system);
}

// Animators run before particle systems. A particle system receives both clocks, while for an
// animator the choice is made here.
void AnimationSystem::LateFrame() {
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  Each(Animators(), [&](Animator& a) {
    a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  });
  Each(Particles(), [&](ParticleSystem& p) { p.Advance(scaled, unscaled); });
}

}  // namespace kx
