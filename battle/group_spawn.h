#pragma once
// One group of a boss's adds, released when the boss's body health falls to `hpStep` percent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/struct_fields.h"

struct GroupSpawn {
  /// Body health percentage at or below which the group is released.
  float hpStep = 0;
  bool hasEvent = false;           // carried
  std::int32_t gameEventType = 1;  // carried (the stage interface's None)
  std::string eventKey;            // carried
  /// Pool key of the adds.
  std::string spawnKey;
  std::int32_t level = 1;
  /// One add per point, at its position and rotation.
  std::vector<kx::Ref<kx::GameObject>> objPoint;
  /// The adds spawned so far; an add back in its pool reads empty.
  std::vector<kx::Ref<kx::GameObject>> objLink;
  bool isUsed = false;
  bool isFold = true;
};
KX_STRUCT(GroupSpawn, hpStep, hasEvent, gameEventType, eventKey, spawnKey, level, objPoint, objLink,
          isUsed, isFold);
