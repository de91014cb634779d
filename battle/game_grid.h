#pragma once
// The map's sectors; declared with what the drops read. Sectors, tiles and zones join with the
// map.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class GameGrid : public kx::Component {
 public:
  static kx::Ref<GameGrid> instance;

  /// The open sector's object, or null (no grid in the scene): drops go to the scene root.
  static kx::GameObject* GetCurrentSector();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
