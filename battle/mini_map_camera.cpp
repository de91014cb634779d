/*
 * Registers the camera's three fields; its tracking is entirely inherited.
 */
#include "battle/mini_map_camera.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(MiniMapCamera, objTarget, trackingSpeed, isReady);
