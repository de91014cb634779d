/*
 * Registers BulletProjectile with its template fields; run-time ones such as startPos and
 * objTarget are left out.
 */
#include "battle/bullet_projectile.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(BulletProjectile, eDamageType, eDamageAttribute, eProjectileMoveType, moveSpeed,
             moveDir, moveDistance, damage, impactEffectKey, endEffectKey, splashRadius, targetMask,
             obstacleMask);
