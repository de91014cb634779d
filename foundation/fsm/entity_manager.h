#pragma once
// A registry of entities by instance id (carried; the game does not use it).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/ref.h"
#include "foundation/fsm/base_entity.h"

class EntityManager final {
 public:
  EntityManager() = default;
  EntityManager(const EntityManager&) = delete;
  EntityManager& operator=(const EntityManager&) = delete;

  /// The one registry, made on first use.
  static EntityManager& Instance();

  std::unordered_map<std::int32_t, kx::Ref<BaseEntity>> entityDic;

  /// One entry per instance id.
  void RegisterEntity(BaseEntity* entity);
  void RemoveEntity(BaseEntity* entity);
  /// The registered entity with that id; null when it is absent or gone.
  BaseEntity* GetEntity(std::int32_t id) const;
};
