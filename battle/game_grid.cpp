/*
 * Awake only collects the sectors; Start then picks the open one, switches the rest off and starts
 * the wait for the tile set-up. Later switches go through OpenSector, which moves currentSector
 * into prevSector first. Start and OpenSector keep the same order: the sector's object on, then
 * the path graph, then the spawn manager. The later steps read currentSector, so it must be set
 * before them.
 */
#include "battle/game_grid.h"

#include "battle/spawn_manager.h"
#include "battle/stage_interface.h"
#include "battle/tiles_init.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/physics_2d.h"

kx::Ref<GameGrid> GameGrid::instance;

KX_COMPONENT(GameGrid);

void GameGrid::Awake() {
  if (!instance) instance = this;
  gridSectors.clear();
  dicSectorList.clear();
  for (GridSector* sector : GetComponentsInChildren<GridSector>(true)) {
    gridSectors.emplace_back(sector);
    // try_emplace leaves an existing entry alone. A second sector of the same name stays in
    // gridSectors, so Start still switches it, but OpenSector cannot reach it by name.
    if (!dicSectorList.try_emplace(sector->name(), sector).second)
      kx::Debug::Log("GameGrid: two sectors named " + sector->name() + ", the first one kept");
  }
}

void GameGrid::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void GameGrid::Start() {
  prevSector = nullptr;
  currentSector = nullptr;
  for (const kx::Ref<GridSector>& sector : gridSectors) {
    if (!sector) continue;
    sector->gameObject()->SetActive(sector->isStartSector);
    if (sector->isStartSector) currentSector = sector;
  }
  if (!currentSector && !gridSectors.empty() && gridSectors.front()) {
    // A map without a start marker still opens somewhere: the first sector.
    currentSector = gridSectors.front();
    currentSector->gameObject()->SetActive(true);
    kx::Debug::Log("GameGrid: no start sector, " + currentSector->name() + " opened");
  }
  if (!currentSector) {
    kx::Debug::Log("GameGrid: no sector below " + name());
  } else {
    UpdateSectorGraph();
    if (SpawnManager* spawns = SpawnManager::instance.Get())
      spawns->SyncSpawnZone(currentSector->name());
  }
  // Started even when no sector was found, so the tile set-up does not depend on the map having
  // one.
  StartRoutine(WaitForTilesInit());
}

kx::Routine GameGrid::WaitForTilesInit() {
  co_await kx::WaitUntil{CoreAndStageReady};
  StageInterface::TilesInit();
}

kx::GameObject* GameGrid::GetCurrentSector() {
  const GameGrid* grid = instance.Get();
  if (grid == nullptr) return nullptr;
  const GridSector* sector = grid->currentSector.Get();
  return sector != nullptr ? sector->gameObject() : nullptr;
}

void GameGrid::OpenSector(std::string name) {
  // With A open, an unknown name switches A off and on again: prevSector and currentSector then
  // both hold A, and A's graph and spawn points are refreshed once more.
  prevSector = currentSector;
  if (GridSector* prev = prevSector.Get()) prev->gameObject()->SetActive(false);
  const auto it = dicSectorList.find(name);
  if (it != dicSectorList.end() && it->second) currentSector = it->second;
  GridSector* open = currentSector.Get();
  if (open == nullptr) return;
  // Must come before the graph update: a sector finds its mapCollider when it wakes, and one
  // hidden until now may not have woken yet.
  open->gameObject()->SetActive(true);
  UpdateSectorGraph();
  if (SpawnManager* spawns = SpawnManager::instance.Get()) spawns->OpenSpawnPoint(open->name());
}

bool GameGrid::isActiveZone(const std::string& name) const {
  const GridSector* sector = currentSector.Get();
  return sector != nullptr && sector->name() == name;
}

void GameGrid::UpdateSectorGraph() {
  const GridSector* sector = currentSector.Get();
  if (sector == nullptr) return;
  const kx::Collider2D* wall = sector->mapCollider.Get();
  // Returning here leaves the graph as the previously opened sector built it.
  if (wall == nullptr) {
    kx::Debug::Log("GameGrid: sector " + sector->name() + " has no map collider, graph kept");
    return;
  }
  kx::NavGrid* nav = kx::NavGrid::active();
  if (nav == nullptr) return;  // a map without path-finding (a tutorial field, a test)
  // A sector just switched on has its walls built at the next sync: read them as they are now.
  kx::Physics2D::SyncTransforms();
  nav->UpdateGraphs(wall->bounds());
}
