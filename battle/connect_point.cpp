/*
 * Registers ConnectPoint with all three of its fields.
 */
#include "battle/connect_point.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(ConnectPoint, scale, connectKey, renderingOffset);
