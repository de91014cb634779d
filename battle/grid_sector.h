#pragma once
// One map sector below the GameGrid; one is open at a time. Its walls' collider on the layer
// "Obstacle" bounds the path-graph rebuild when the sector opens.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider_2d.h"

class GridSector final : public kx::Component {
 public:
  /// Open when the stage starts.
  bool isStartSector = false;
  /// The last collider below the sector (hidden ones included) on the layer "Obstacle", found
  /// when it wakes; empty when it has none (the graph is then not rebuilt).
  kx::Ref<kx::Collider2D> mapCollider;

 protected:
  void Awake() override;
};
