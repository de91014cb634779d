#pragma once
// A spawn point, declared with what the boss rooms read: its slots and whether its sector is
// open. Spawning joins with the enemies.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

/// One enemy slot of a spawn point.
struct SpawnerInfo {
  /// An enemy spawned by this slot is alive.
  bool isLinked = false;
  /// That enemy (empty for none).
  kx::Ref<kx::GameObject> objLinkedObject;
  /// The slot has not spawned yet.
  bool isFirst = true;
};

class SpawnPoint : public kx::Component {
 public:
  std::vector<SpawnerInfo> spawnerInfos;
  /// The point's sector is open.
  bool isActive = false;
};
