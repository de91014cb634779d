/*
 * Registers PopUp as a component with `key` as its one listed field.
 */
#include "foundation/pop_up.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(PopUp, key);
