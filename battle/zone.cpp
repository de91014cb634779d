/*
 * Registers the Zone component with its fields number and objKill.
 */
#include "battle/zone.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(Zone, number, objKill);
