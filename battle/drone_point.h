#pragma once
// One drone point of a player body: where a picked-up drone attaches, with its placeholder.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/struct_fields.h"
#include "engine/core/vector3.h"

struct DronePoint {
  kx::Ref<kx::GameObject> objDronePoint;        // the point's position
  kx::Ref<kx::GameObject> objDroneSample;       // placeholder shown while no drone is attached
  bool isSet = false;                           // a drone is attached
  kx::Vector3 droneScale = kx::Vector3::one();  // the scale of the drone's weapon
  kx::Ref<kx::GameObject> objLinkDrone;         // the attached drone
};
KX_STRUCT(DronePoint, objDronePoint, objDroneSample, isSet, droneScale, objLinkDrone);
