/*
 * Registers the portal button component together with its `number` field.
 */
#include "battle/portal.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(Portal, number);
