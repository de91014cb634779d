/*
 * Registers BaseEntity with four listed fields; id, set by EntityInit, is not among them.
 */
#include "foundation/fsm/base_entity.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(BaseEntity, isAction, isLive, entityLevel, rewardExp);
