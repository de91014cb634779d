#include "battle/game_grid.h"

#include "engine/core/component_registry.h"

kx::Ref<GameGrid> GameGrid::instance;

KX_COMPONENT(GameGrid);

void GameGrid::Awake() {
  if (!instance) instance = this;
}

void GameGrid::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

kx::GameObject* GameGrid::GetCurrentSector() {
  return nullptr;
}
