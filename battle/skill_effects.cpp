/*
 * Static helpers for skill objects, holding no state of their own. An owner keeps the list it gets
 * from CollectStopped and passes it to Play and Stop, while MoveOnto and StrikeInRange work just
 * from their arguments.
 */
#include "battle/skill_effects.h"

#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

std::vector<kx::Ref<kx::ParticleSystem>> SkillEffects::CollectStopped(const kx::Component& owner) {
  std::vector<kx::Ref<kx::ParticleSystem>> pss;
  for (kx::ParticleSystem* ps :
       owner.gameObject()->GetComponentsInChildren<kx::ParticleSystem>(true)) {
    ps->Stop(false);
    pss.emplace_back(ps);
  }
  return pss;
}

// The caller's list may outlive its particle systems, so each reference is tested before use; Stop
// does the same.
void SkillEffects::Play(const std::vector<kx::Ref<kx::ParticleSystem>>& pss) {
  for (const kx::Ref<kx::ParticleSystem>& ps : pss)
    if (ps) ps->Play(false);
}

void SkillEffects::Stop(const std::vector<kx::Ref<kx::ParticleSystem>>& pss) {
  for (const kx::Ref<kx::ParticleSystem>& ps : pss)
    if (ps) ps->Stop(false);
}

void SkillEffects::MoveOnto(kx::Component& self, const kx::Ref<kx::GameObject>& target) {
  if (const kx::GameObject* t = target.Get())
    self.transform()->SetPosition(t->transform()->position());
}

int SkillEffects::StrikeInRange(kx::Vector3 center, float radius, kx::LayerMask targetMask,
                                kx::LayerMask obstacleMask,
                                const std::function<void(Mecha&)>& strike) {
  const kx::Vector2 from = center;
  const std::vector<kx::Collider2D*> found =
      kx::Physics2D::OverlapCircleAll(from, radius, targetMask);
  for (kx::Collider2D* collider : found) {
    const kx::Vector2 to = collider->transform()->position();
    const float distance = kx::Vector2::Distance(from, to);
    // The ray ends at the collider's position, so a wall behind the target doesn't hide it.
    if (kx::Physics2D::Raycast(from, to - from, distance, obstacleMask)) continue;
    if (Mecha* part = collider->gameObject()->GetComponent<Mecha>()) strike(*part);
  }
  // Counts hidden and part-less colliders too: of three found, one behind a wall and one without a
  // Mecha, strike runs once and 3 is returned.
  return static_cast<int>(found.size());
}
