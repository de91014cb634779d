#pragma once
// The hit collider of a drone: every hit it takes goes to its DronePlayer, which holds the
// drone's health (its weapon's colliders take none).

#include "battle/mecha.h"
#include "engine/core/ref.h"

class DronePlayer;

class DroneBody final : public Mecha {
 public:
  kx::Ref<DronePlayer> dronePlayer;  // the drone it reports to (Mecha's originLayer is kept)

  using Mecha::Hit;
  /// Forwards the packet and the attacker's level to DronePlayer::Hit.
  void Hit(const DamageData& data, int level) override;
};
