#pragma once
// One hit. Each shooter owns one packet and rewrites it before each shot; the parts read it
// during the hit call and keep no reference to it.

#include <cstdint>
#include <string>

#include "engine/core/struct_fields.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"

struct DamageData {
  EDamageAttribute eDamageAttribute = EDamageAttribute::None;  // carried, not used by the rule
  float damage = 0;
  float penetration = 0;
  float bodyDamage = 0;       // percent bonus: the body takes damage x (1 + bodyDamage / 100)
  float weaponDamage = 0;     // percent of damage each weapon part takes
  float wheelDamage = 0;      // percent of damage the wheel takes
  std::int64_t masterId = 0;  // item id of the weapon that fired; 0 for skills, drones, enemies
  std::string slotId;         // the player's firing slot; "" for hits from no weapon slot

  /// A weapon row's damage, penetration and per-part shares; the attribute, id and slot stay.
  void TakeRow(const WeaponData& row) {
    damage = row.attackDamage;
    penetration = row.defensePenetration;
    bodyDamage = row.bodyDamage;
    weaponDamage = row.weaponDamage;
    wheelDamage = row.wheelDamage;
  }
};
KX_STRUCT(DamageData, eDamageAttribute, damage, penetration, bodyDamage, weaponDamage, wheelDamage,
          masterId, slotId);
