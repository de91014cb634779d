#pragma once
// The stage's spawn points by zone; declared with what the map grid calls. Spawning joins with
// the enemies.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class SpawnManager : public kx::Component {
 public:
  static kx::Ref<SpawnManager> instance;

  /// Once at the stage start: only the points of `firstZone` are active.
  void SyncSpawnZone(const std::string& firstZone);
  /// A sector opened: the points of `zoneName` become active.
  void OpenSpawnPoint(const std::string& zoneName);
  /// The body object of the live enemy of the active points with the most body health, or
  /// null (the super-snipe's target).
  virtual kx::GameObject* GetHighHPTarget();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
