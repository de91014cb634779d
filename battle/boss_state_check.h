#pragma once
// A boss room's check on its boss spawn point: once the boss has been spawned and is gone, the
// kill (and the portal found with it) is recorded, the doors open and the boss image shows. In
// a later run of the stage with the kill recorded, the room opens as soon as the map is ready.

#include <vector>

#include "battle/functional_tile.h"
#include "battle/spawn_point.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class BossStateCheck final : public kx::Component {
 public:
  /// The spawn point of the same object.
  kx::Ref<SpawnPoint> checkPoint;
  /// The kill is handled.
  bool saveCheck = false;
  /// The boss has been spawned.
  bool isReady = false;
  /// Number of the boss-kill record.
  int zoneNumber = 0;
  /// The doors that open once the boss is dead.
  std::vector<kx::Ref<kx::GameObject>> objCheckObstacle;
  /// Shown once the boss is dead.
  kx::Ref<kx::GameObject> bossImage;
  /// The portal tile found with the kill.
  kx::Ref<FunctionalTile> portal;

 protected:
  void Start() override;
  void Update() override;

 private:
  kx::Routine WaitForMapReady();
  /// Doors off, boss image on, the kill handled.
  void OpenRoom();
};
