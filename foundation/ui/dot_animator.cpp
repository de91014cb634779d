/*
 * Registers DotAnimator as a component with no listed fields.
 */
#include "foundation/ui/dot_animator.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(DotAnimator);
