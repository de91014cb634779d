#pragma once
// Tick damage of a melee weapon's or a flame thrower's damage collider: every part in contact
// takes `meleeDamage` x (seconds since its last tick) once every `tickInterval`, each on its own
// timer. Obstacles (layer 15) are never targets. The collider may spin.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/fov_2d.h"
#include "battle/target_timer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider_2d.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"

class WeaponMelee final : public kx::Component {
 public:
  kx::Ref<kx::Collider2D> col;  // its own collider, found at creation
  kx::Ref<FOV2D> fov2D;         // carried; nothing reads it
  /// The objects now in contact, in the order their contacts began.
  std::vector<TargetTimer> objTargets;
  float meleeDamage = 0;  // damage per second
  EDamageAttribute eDamageAttribute = EDamageAttribute::None;
  DamageData damageData;
  kx::Ref<kx::GameObject> objImpact;  // contact effect, shown while something touches
  float tickInterval = 0.25f;         // seconds between two ticks of one target
  std::int32_t nowLevel = 1;
  bool rotateCheck = false;  // the collider spins
  float rotateSpeed = 0;     // degrees per physics step, clockwise

  /// The packet from the weapon's scaled row (its attribute is kept); `tickInterval` from the
  /// row's fire interval.
  void SetDamage(const WeaponData& data, std::int64_t masterId, const std::string& slotId,
                 int level);
  void SetWeaponAttribute(EDamageAttribute type);

 protected:
  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const kx::Collision2D& collision) override;
  void OnCollisionExit2D(const kx::Collision2D& collision) override;
  void OnTriggerEnter2D(kx::Collider2D* other) override;
  void OnTriggerExit2D(kx::Collider2D* other) override;

 private:
  void ContactBegins(kx::GameObject* other);
  void ContactEnds(kx::GameObject* other);
  /// The first entry holding `target`, or end.
  std::vector<TargetTimer>::iterator Find(kx::GameObject* target);

  // A hit may end contacts (a destroyed part leaves at once) or empty the list while it is
  // walked; removals keep the walk's place: the next entry and the end of this step's entries.
  std::size_t walkNext_ = 0;
  std::size_t walkEnd_ = 0;
};
