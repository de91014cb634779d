#pragma once
// The scene's path-finding grid: a GridGraph over the rectangle `center` / `size`, whose nodes
// are blocked by the solid colliders on `obstacleLayers` (triggers never block), and the
// GridPathfinder every NavAgent on it shares.
//
// The first enabled grid becomes NavGrid::active(), which agents without a grid of their own
// use. Scan() rebuilds every node (at Start when `scanOnStart`); UpdateGraphs(bounds) re-tests
// only the nodes a change inside `bounds` can reach (a map sector switch). Colliders are read
// as they are now (moved Transforms are synced first). Units: world units.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/physics/bounds.h"

namespace kx {

class GridGraph;
class GridPathfinder;

class NavGrid final : public Component {
 public:
  NavGrid();
  ~NavGrid() override;

  // Stored settings.
  Vector2 center;
  /// Full width and height of the covered rectangle (grown to whole nodes).
  Vector2 size{20.0f, 20.0f};
  float nodeSize = 0.5f;
  bool diagonals = true;
  /// Clearance tested at each node centre; < 0 means nodeSize / 2.
  float collisionRadius = -1.0f;
  LayerMask obstacleLayers;
  bool scanOnStart = true;

  /// The grid agents use by default, or null.
  static NavGrid* active();

  /// Rebuilds the graph over `center` / `size` from the obstacles as they are now.
  void Scan();
  /// Moves the covered rectangle to `bounds`, then rebuilds.
  void Scan(const Bounds& bounds);
  /// Re-tests the nodes within `bounds` (and those its obstacles can reach); returns how many.
  int UpdateGraphs(const Bounds& bounds);

  /// Null until the first scan.
  GridGraph* graph() const { return graph_.get(); }
  GridPathfinder* pathfinder() const { return pathfinder_.get(); }
  /// Goes up whenever graph() is replaced (agents re-bind to the new one).
  std::uint64_t generation() const { return generation_; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GridGraph> graph_;
  std::unique_ptr<GridPathfinder> pathfinder_;
  std::uint64_t generation_ = 0;
};

}  // namespace kx
