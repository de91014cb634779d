// Pooled effects and interface pools: a particle effect returns to its pool (or goes) once its
// particles end, and interface copies take and drop their anchored place.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/particle_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "foundation/pools/basic_particle.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "tests/support/harness.h"

namespace {

// Counts the spawns of an interface copy and then lets the base class do its normal work.
class NumberProbe final : public KxUIObject {
 public:
  int spawns = 0;
  void Spawn(kx::Transform* parent) override {
    ++spawns;
    KxUIObject::Spawn(parent);
  }
};
KX_COMPONENT(NumberProbe);

/// A burst of particles living `lifetime` seconds, emitted once.
kx::GameObject* MakeEffect(float lifetime) {
  kx::GameObject* effect = kx::GameObject::Create("Hit");
  // Switched off before the components are added, so that nothing plays until the settings are
  // complete and the effect is activated or taken from a pool.
  effect->SetActive(false);
  kx::ParticleSystem* system = effect->AddComponent<kx::ParticleSystem>();
  system->main.duration = 0.1f;
  system->main.loop = false;
  system->main.startLifetimeMultiplier = lifetime;
  // With no continuous rate, the burst of five is the sole source of particles, so the effect's
  // length follows from the lifetime given.
  system->emission.rateOverTimeMultiplier = 0.0f;
  system->emission.burstCount = 5;
  effect->AddComponent<BasicParticle>();
  return effect;
}

class PooledEffects : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so each one gets its own harness.
  std::unique_ptr<kx::test::Harness> harness = std::make_unique<kx::test::Harness>();
};

}  // namespace

TEST_F(PooledEffects, AParticleEffectOutsideAPoolDestroysItselfWhenItEnds) {
  kx::GameObject* effect = MakeEffect(1.0f);
  effect->SetActive(true);
  const kx::Ref<kx::GameObject> handle = effect;
  harness->Step(54);  // 0.9 s: particles still alive
  EXPECT_NE(handle.Get(), nullptr);
  // This brings the total to 114 frames, or 1.9 s, which leaves room for the check that follows
  // the end of the one-second particles.
  harness->Step(60);  // the next check after they ended
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(PooledEffects, APooledParticleEffectReturnsWithinHalfASecondOfEnding) {
  kx::GameObject* prefab = MakeEffect(1.0f);
  kx::GameObject* pools = kx::GameObject::Create("Pools");
  KxObjectPoolManager* manager = pools->AddComponent<KxObjectPoolManager>();
  manager->PoolTable = {{"Hit", prefab, nullptr, 1}};
  manager->MakeObjectPool();
  kx::GameObject* copy = manager->SpawnObject("Hit", {}, 0.0f, nullptr, 1, 1.0f, false);
  ASSERT_NE(copy, nullptr);
  const double taken = kx::Time::timeAsDouble();
  // The negative value means the copy has not returned yet. The loop stops at 180 frames, or 3 s,
  // so an effect that never returns fails the test and does not hang it.
  double back = -1.0;
  for (int frame = 0; frame < 180 && back < 0; ++frame) {
    harness->Step();
    if (!copy->activeSelf()) back = kx::Time::timeAsDouble() - taken;
  }
  ASSERT_GE(back, 0.0);
  EXPECT_GE(back, 1.0);
  // The limit comes to about 1.63 s: 1.0 for the lifetime, 0.5 between checks, 0.1 for emission
  // and two frames of slack.
  EXPECT_LE(back, 1.0 + 0.5 + 0.1 + 2.0 / 60.0);  // one cycle's emission, then one check
  EXPECT_EQ(manager->Pools.at("Hit")->ObjectPool.size(), 1u);
  EXPECT_TRUE(manager->ActiveObjects["Hit"].empty());

  // Taken again, it plays again.
  ASSERT_EQ(manager->SpawnObject("Hit", {}, 0.0f, nullptr, 1, 1.0f, false), copy);
  harness->Step(2);
  EXPECT_GT(copy->GetComponent<kx::ParticleSystem>()->particleCount(), 0);
}

// The single idle copy serves a and the pool grows for b. Returning a twice leaves one idle copy,
// since the second return does nothing while b is still out.
TEST_F(PooledEffects, InterfaceCopiesTakeAndDropTheirAnchoredPlace) {
  kx::GameObject* prefab = kx::GameObject::Create("DamageText");
  prefab->AddComponent<kx::RectTransform>();
  prefab->AddComponent<NumberProbe>();
  prefab->SetActive(false);
  kx::GameObject* canvas = kx::GameObject::Create("HUD");
  canvas->AddComponent<kx::RectTransform>();
  KxUIObjectPoolManager* manager = canvas->AddComponent<KxUIObjectPoolManager>();
  manager->PoolTable = {{"Damage", prefab, nullptr, 1}};
  manager->MakeObjectPool();

  kx::GameObject* a = manager->SpawnObject("Damage", {120, 40, 5}, 0.0f, nullptr);
  kx::GameObject* b = manager->SpawnObject("Damage", {0, 0, 0}, 0.0f, nullptr);  // grows
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The cast is unchecked and relies on the template having a RectTransform. The x and y of the
  // position become the anchored place, and the z of 5 has no part in it.
  EXPECT_EQ(static_cast<kx::RectTransform*>(a->transform())->anchoredPosition,
            kx::Vector2(120, 40));
  EXPECT_EQ(a->GetComponent<NumberProbe>()->spawns, 1);
  EXPECT_EQ(manager->ActiveObjects["Damage"].size(), 2u);

  manager->SaveObject("Damage", a, false);
  manager->SaveObject("Damage", a, false);
  EXPECT_EQ(manager->Pools.at("Damage")->ObjectPool.size(), 1u);
  EXPECT_EQ(static_cast<kx::RectTransform*>(a->transform())->anchoredPosition, kx::Vector2(0, 0));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), canvas->transform());
  // The expected error is announced before the call that reports it. The caller still gets null
  // for an unknown key.
  harness->ExpectError("KxUIObjectPoolManager: no pool \"Nope\"");
  EXPECT_EQ(manager->SpawnObject("Nope", {}, 0.0f, nullptr), nullptr);
}
