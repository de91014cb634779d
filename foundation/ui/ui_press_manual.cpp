/*
 * Registers the component; its press flag is handled entirely in the header.
 */
#include "foundation/ui/ui_press_manual.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(UIPressManual);
