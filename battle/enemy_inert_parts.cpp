/*
 * Registers five components with no behaviour of their own; only the pattern weapon lists fields.
 */
#include "battle/enemy_inert_parts.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(EnemyPatternWeapon, isActive, isCanMove, isRotate, rotateAngel, projectileKey,
             objMuzzlePoints);
KX_COMPONENT(EnemyBossState);
KX_COMPONENT(EnemyBossEntity);
KX_COMPONENT(PatrolPoint);
KX_COMPONENT(HPSharing);
