#pragma once
// The rows of a spawn point: one SpawnerInfo per enemy slot, one SpawnKeyInfo per enemy the
// point can spawn with its weight.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/struct_fields.h"

/// One enemy slot: keeps one enemy alive at `objPoint`.
struct SpawnerInfo {
  /// Where the enemy is placed; its children are the enemy's patrol points.
  kx::Ref<kx::GameObject> objPoint;
  float percent = 100;  // carried
  /// Seconds from the slot's enemy leaving to the next spawn.
  float spawnTimer = 10;
  /// An enemy spawned by this slot is alive.
  bool isLinked = false;
  /// That enemy; reads empty once its copy is back in its pool.
  kx::Ref<kx::GameObject> objLinkedObject;
  std::vector<kx::Ref<kx::GameObject>> patrolList;  // carried
  bool isFold = true;                               // editor fold state
  /// The slot respawns after spawnTimer.
  bool canRecycle = true;
  /// The slot is due to spawn.
  bool canActive = false;
  /// The slot has not spawned yet.
  bool isFirst = true;
  float addTimer = 0;
  bool isUsed = false;
  bool isRelativeLevel = false;  // carried
  std::int32_t addLevel = 0;     // carried
  /// The spawned enemy's level.
  std::int32_t level = 0;
  /// The slot raises a dialogue event at its first spawn.
  bool hasEvent = false;
  /// The stage interface's event type (None = 1); carried: the event raised is a dialogue.
  std::int32_t gameEventType = 1;
  std::string eventKey;
};
KX_STRUCT(SpawnerInfo, objPoint, percent, spawnTimer, isLinked, objLinkedObject, patrolList, isFold,
          canRecycle, canActive, isFirst, addTimer, isUsed, isRelativeLevel, addLevel, level,
          hasEvent, gameEventType, eventKey);

/// One enemy a point can spawn, by object pool key.
struct SpawnKeyInfo {
  /// "" spawns nothing.
  std::string spawnKey;
  /// The key's weight in the choice.
  float percent = 100;
  /// Spawning this key wakes objRelativeSpawner.
  bool isRelativeSpwaner = false;
  kx::Ref<kx::GameObject> objRelativeSpawner;
  bool isFold = true;
};
KX_STRUCT(SpawnKeyInfo, spawnKey, percent, isRelativeSpwaner, objRelativeSpawner, isFold);
