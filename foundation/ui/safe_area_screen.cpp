/*
 * Registers SafeAreaScreen as a component, listing `Panel` as its field.
 */
#include "foundation/ui/safe_area_screen.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(SafeAreaScreen, Panel);
