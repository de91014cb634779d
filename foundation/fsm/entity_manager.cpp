/*
 * Keeps entity handles in a map keyed by instance id, shared through Instance().
 */
#include "foundation/fsm/entity_manager.h"

EntityManager& EntityManager::Instance() {
  static EntityManager registry;
  return registry;
}

void EntityManager::RegisterEntity(BaseEntity* entity) {
  // emplace leaves an existing entry alone, so registering the same id twice keeps the first
  // handle.
  if (entity != nullptr) entityDic.emplace(entity->GetInstanceID(), entity);
}

void EntityManager::RemoveEntity(BaseEntity* entity) {
  if (entity != nullptr) entityDic.erase(entity->GetInstanceID());
}

BaseEntity* EntityManager::GetEntity(std::int32_t id) const {
  const auto it = entityDic.find(id);
  return it == entityDic.end() ? nullptr : it->second.Get();
}
