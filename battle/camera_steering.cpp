/*
 * Registers CameraSteering with three fields it inherits, since it adds none.
 */
#include "battle/camera_steering.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(CameraSteering, objTarget, trackingSpeed, isReady);
