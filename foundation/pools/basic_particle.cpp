#include "foundation/pools/basic_particle.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

KX_COMPONENT(BasicParticle);

namespace {

// Seconds between two looks at whether the effect has ended.
constexpr float kAliveCheckSeconds = 0.5f;

}  // namespace

void BasicParticle::Awake() {
  CollectSystems();
}

void BasicParticle::CollectSystems() {
  pss.clear();
  for (kx::ParticleSystem* system : GetComponentsInChildren<kx::ParticleSystem>(true))
    pss.emplace_back(system);
}

void BasicParticle::OnEnable() {
  // Taken again: a copy back from its pool holds no handle of its previous round.
  CollectSystems();
  for (const kx::Ref<kx::ParticleSystem>& system : pss)
    if (system) system->Play();
  StartRoutine(CheckIfAlive());
}

kx::Routine BasicParticle::CheckIfAlive() {
  const kx::Ref<kx::ParticleSystem> own = GetComponent<kx::ParticleSystem>();
  if (!own) co_return;
  while (true) {
    co_await kx::WaitSeconds{kAliveCheckSeconds};
    if (!own) co_return;
    if (own->IsAlive(true)) continue;
    ReturnToPool();
    co_return;
  }
}
