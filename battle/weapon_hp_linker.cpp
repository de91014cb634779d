/*
 * Registers the component together with its one field, the slot key.
 */
#include "battle/weapon_hp_linker.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(WeaponHPLinker, key);
