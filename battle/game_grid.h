#pragma once
// The stage map: its sectors below this grid, exactly one open at a time. Opening a sector
// switches the others off, rebuilds the path graph over the sector's map collider and opens its
// spawn points. Once Core and the stage are ready the grid asks the stage interface for the map
// set-up (TilesInit), which the tiles and boss rooms wait for.

#include <string>
#include <unordered_map>
#include <vector>

#include "battle/grid_sector.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class GameGrid : public kx::Component {
 public:
  static kx::Ref<GameGrid> instance;

  /// Every sector below the grid, hidden ones included (collected when the grid wakes).
  std::vector<kx::Ref<GridSector>> gridSectors;
  /// Sector object name -> sector.
  std::unordered_map<std::string, kx::Ref<GridSector>> dicSectorList;
  kx::Ref<GridSector> currentSector;
  /// The sector open before the last switch.
  kx::Ref<GridSector> prevSector;

  /// The open sector's object, or null (no grid in the scene): drops go to the scene root.
  static kx::GameObject* GetCurrentSector();

  /// Closes the open sector and opens `name`; a name the grid lacks re-opens the current one.
  void OpenSector(std::string name);
  /// `name` is the open sector's.
  bool isActiveZone(const std::string& name) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// The path graph rebuilt over the open sector's map collider.
  void UpdateSectorGraph();
  kx::Routine WaitForTilesInit();
};
