/*
 * Registers SceneEntity with the same four inherited fields as BaseEntity.
 */
#include "foundation/fsm/scene_entity.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(SceneEntity, isAction, isLive, entityLevel, rewardExp);
