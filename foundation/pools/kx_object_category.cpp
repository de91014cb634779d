/*
 * Registers the category component together with its PoolTable field.
 */
#include "foundation/pools/kx_object_category.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(KxObjectCategory, PoolTable);
