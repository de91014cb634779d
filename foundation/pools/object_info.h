#pragma once
// One row of a world pool table: the key, the template to copy, the parent of the idle copies
// (empty: the pool manager's own object) and how many copies are made up front.

#include <cstdint>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

struct ObjectInfo {
  std::string KeyName;
  kx::Ref<kx::GameObject> Prefab;
  kx::Ref<kx::GameObject> OriginParent;
  std::int32_t Count = 0;
};
KX_STRUCT(ObjectInfo, KeyName, Prefab, OriginParent, Count);
