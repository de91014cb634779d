#pragma once
// An older projectile record kept for its template fields: it has no behaviour of its own (the
// battle fires WeaponProjectile).

#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/weapon_projectile.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "foundation/pools/kx_object.h"
#include "foundation/tables/table_enums.h"

class BulletProjectile final : public KxObject {
 public:
  EDamageType eDamageType = EDamageType::Solo;
  EDamageAttribute eDamageAttribute = EDamageAttribute::None;
  EProjectileMoveType eProjectileMoveType = EProjectileMoveType::Straight;
  float moveSpeed = 1;
  kx::Vector3 moveDir{0, 1, 0};
  float moveDistance = 10;
  float damage = 10;
  std::vector<std::string> targets;
  std::string impactEffectKey;
  std::string endEffectKey;
  bool isReady = false;
  kx::Vector3 startPos;
  float splashRadius = 1;
  kx::LayerMask targetMask;
  kx::LayerMask obstacleMask;
  kx::Ref<kx::GameObject> objTarget;
  DamageData damageData;
};
