/*
 * Relays hits on a drone's body to its DronePlayer, which does the damage sums; with no drone
 * linked the hit is dropped.
 */
#include "battle/drone_body.h"

#include "battle/drone_player.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(DroneBody, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer, dronePlayer);

void DroneBody::Hit(const DamageData& data, int level) {
  if (DronePlayer* drone = dronePlayer.Get()) drone->Hit(data, level);
}
