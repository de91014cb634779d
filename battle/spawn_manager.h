#pragma once
// The stage's spawn points (every active SpawnPoint below the manager when it wakes), switched
// with the map sectors: only the points of the open sector are active. It also names the
// visible enemy with the most body health for the super-snipe skill.

#include <string>
#include <vector>

#include "battle/spawn_point.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class SpawnManager : public kx::Component {
 public:
  static kx::Ref<SpawnManager> instance;

  std::vector<kx::Ref<SpawnPoint>> spawnPoints;

  /// Once at the stage start: only the points of `firstZone` are active.
  void SyncSpawnZone(const std::string& firstZone);
  /// A sector opened: the points of `zoneName` become active, every other one inactive.
  void OpenSpawnPoint(const std::string& zoneName);
  /// The body of the visible enemy with the most remaining body health over the active points
  /// (adds of relative spawners not counted), or null. Virtual so that tests can stand in.
  virtual kx::GameObject* GetHighHPTarget();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
