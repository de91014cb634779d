/*
 * Turns contacts into timed damage ticks. Collision and trigger callbacks feed one target list;
 * each physics step walks it, adds the step to an entry's timer and hits the part once the timer
 * reaches the interval. SetDamage and SetWeaponAttribute fill the packet the ticks reuse, with its
 * damage rewritten per hit. A hit can end contacts during the walk, so the walk's place and end
 * are members that ContactEnds adjusts.
 */
#include "battle/weapon_melee.h"

#include "battle/mecha.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/physics/collision_2d.h"

KX_COMPONENT(WeaponMelee, fov2D, meleeDamage, eDamageAttribute, damageData, objImpact, tickInterval,
             nowLevel, rotateCheck, rotateSpeed);

namespace {

// Walls and other obstacles touch the collider but never take ticks.
constexpr int kIgnoredLayer = 15;

}  // namespace

void WeaponMelee::Awake() {
  col = GetComponent<kx::Collider2D>();
  if (kx::GameObject* impact = objImpact.Get()) impact->SetActive(false);
}

void WeaponMelee::SetDamage(const WeaponData& data, std::int64_t masterId,
                            const std::string& slotId, int level) {
  nowLevel = level;
  meleeDamage = data.attackDamage;
  damageData.damage = data.attackDamage;
  damageData.penetration = data.defensePenetration;
  damageData.bodyDamage = data.bodyDamage;
  damageData.weaponDamage = data.weaponDamage;
  damageData.wheelDamage = data.wheelDamage;
  damageData.masterId = masterId;
  damageData.slotId = slotId;
  tickInterval = data.fireInterval;
}

void WeaponMelee::SetWeaponAttribute(EDamageAttribute type) {
  eDamageAttribute = type;
  damageData.eDamageAttribute = type;
}

void WeaponMelee::OnDisable() {
  // Contacts made before switching off do not tick after switching on again.
  objTargets.clear();
  // If a hit switches this collider off during the walk, the zeros end the loop at its next check.
  walkNext_ = walkEnd_ = 0;
}

void WeaponMelee::OnCollisionEnter2D(const kx::Collision2D& collision) {
  ContactBegins(collision.gameObject);
}
void WeaponMelee::OnCollisionExit2D(const kx::Collision2D& collision) {
  ContactEnds(collision.gameObject);
}
void WeaponMelee::OnTriggerEnter2D(kx::Collider2D* other) {
  if (other != nullptr) ContactBegins(other->gameObject());
}
void WeaponMelee::OnTriggerExit2D(kx::Collider2D* other) {
  if (other != nullptr) ContactEnds(other->gameObject());
}

std::vector<TargetTimer>::iterator WeaponMelee::Find(kx::GameObject* target) {
  auto it = objTargets.begin();
  while (it != objTargets.end() && it->objTarget.Get() != target) ++it;
  return it;
}

void WeaponMelee::ContactBegins(kx::GameObject* other) {
  if (other == nullptr || other->layer() == kIgnoredLayer) return;
  // A repeated contact keeps the entry and its running timer, so ticks do not double.
  if (Find(other) != objTargets.end()) return;
  if (kx::GameObject* impact = objImpact.Get()) impact->SetActive(true);
  objTargets.emplace_back(other);
}

void WeaponMelee::ContactEnds(kx::GameObject* other) {
  if (other == nullptr || other->layer() == kIgnoredLayer) return;
  const auto it = Find(other);
  if (it != objTargets.end()) {
    const auto index = static_cast<std::size_t>(it - objTargets.begin());
    objTargets.erase(it);
    // With walkNext_ 2 and walkEnd_ 4, removing entry 0 gives 1 and 3, so no entry is skipped or
    // ticked twice.
    if (index < walkNext_) --walkNext_;
    if (index < walkEnd_) --walkEnd_;
  }
  if (kx::GameObject* impact = objImpact.Get()) impact->SetActive(false);
}

void WeaponMelee::FixedUpdate() {
  if (rotateCheck) transform()->Rotate(-rotateSpeed);
  const float step = kx::Time::fixedDeltaTime();
  // Only the entries present when the step began take part; contacts that begin during a hit
  // wait for the next step.
  walkNext_ = 0;
  walkEnd_ = objTargets.size();
  while (walkNext_ < walkEnd_) {
    const std::size_t index = walkNext_;
    kx::GameObject* target = objTargets[index].objTarget.Get();
    if (target == nullptr) {
      // Destroyed or back in its pool: this step's ticks end here.
      objTargets.erase(objTargets.begin() + static_cast<std::ptrdiff_t>(index));
      break;
    }
    if (!target->activeInHierarchy()) {
      objTargets.erase(objTargets.begin() + static_cast<std::ptrdiff_t>(index));
      // The next entry has slid into this index, so walkNext_ stays.
      --walkEnd_;
      continue;
    }
    // Advanced before the hit, so that ContactEnds counts this entry as walked if the hit removes
    // it.
    ++walkNext_;
    TargetTimer& entry = objTargets[index];
    entry.timer += step;
    if (entry.timer < tickInterval) continue;
    // Paid for the time really elapsed: with meleeDamage 40, interval 0.25 and step 0.02, the tick
    // comes at 0.26 s and deals 10.4.
    damageData.damage = meleeDamage * entry.timer;
    entry.timer = 0;
    // The hit may change the list (the entry is not used after it).
    if (Mecha* part = target->GetComponent<Mecha>()) part->Hit(damageData, nowLevel);
  }
  walkNext_ = walkEnd_ = 0;
}
