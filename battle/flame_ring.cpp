#include "battle/flame_ring.h"

#include <algorithm>

#include "battle/skill_effects.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"

KX_COMPONENT(FlameRing, targetMask, obstacleMask, timer, originDamageData, damageData, raidus,
             objTarget, nowLevel);

namespace {

// Float creep of summed frame times: a tick this close to full counts as full, and burning
// this short at the ring's end is none (it would still cost a whole point through the rule's
// floor).
constexpr float kTickSlack = 1e-4f;

}  // namespace

void FlameRing::Awake() {
  pss = SkillEffects::CollectStopped(*this);
}

void FlameRing::SetFlameRing(kx::GameObject* target, const DamageData& data, float time,
                             int level) {
  nowLevel = level;
  objTarget = target;
  timer = time;
  originDamageData.damage = data.damage;
  originDamageData.penetration = data.penetration;
  StartRoutine(RingRoutine());
}

kx::Routine FlameRing::RingRoutine() {
  SkillEffects::Play(pss);
  while (timer > 0) {
    const float dt = kx::Time::deltaTime();
    // The last frame burns only what is left of the ring's time.
    const float burn = std::min(dt, timer);
    timer -= dt;
    SkillEffects::MoveOnto(*this, objTarget);
    Burn(burn);
    co_await kx::NextFrame{};
  }
  if (tickTime_ > kTickSlack) HitGathered();
  SkillEffects::Stop(pss);
  co_await kx::NextFrame{};
  kx::Object::Destroy(gameObject());
}

void FlameRing::Burn(float t) {
  std::vector<kx::Ref<Mecha>> inRange;
  SkillEffects::StrikeInRange(transform()->position(), raidus, targetMask, obstacleMask,
                              [&](Mecha& part) { inRange.emplace_back(&part); });
  while (tickTime_ + t >= kTickSeconds - kTickSlack) {
    const float rest = std::max(0.0f, kTickSeconds - tickTime_);
    Gather(inRange, rest);
    HitGathered();
    t = std::max(0.0f, t - rest);
  }
  Gather(inRange, t);
  tickTime_ += t;
}

void FlameRing::Gather(const std::vector<kx::Ref<Mecha>>& inRange, float seconds) {
  if (seconds <= 0) return;
  for (const kx::Ref<Mecha>& part : inRange) {
    auto it = std::find_if(burning_.begin(), burning_.end(),
                           [&](const Burning& b) { return b.part == part; });
    if (it == burning_.end()) it = burning_.insert(burning_.end(), Burning{part, 0.0f});
    it->seconds += seconds;
  }
}

void FlameRing::HitGathered() {
  tickTime_ = 0;
  // A hit may end the stage or send a machine back to its pool: the list is taken first.
  const std::vector<Burning> hits = std::move(burning_);
  burning_.clear();
  damageData.penetration = originDamageData.penetration;
  for (const Burning& b : hits) {
    Mecha* part = b.part.Get();
    if (part == nullptr || b.seconds <= kTickSlack) continue;
    damageData.damage = originDamageData.damage * b.seconds;
    part->Hit(damageData, nowLevel);
  }
}
