#pragma once
// A grid of square nodes over a world rectangle, each node walkable or blocked.
//
// Node (x, y) covers [min + (x, y) * nodeSize, min + (x + 1, y + 1) * nodeSize); its centre is
// the middle of that square. A node is blocked when an obstacle comes closer to its centre than
// `collisionRadius` (the agents' clearance). Moves go to the 4 side neighbours, and with
// `diagonals` also to the 4 corner neighbours, but never across the corner of a blocked node.
// Units: world units. Not thread-safe; rebuild between searches, not during one.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_types.h"

namespace kx {

struct GridGraphSettings {
  NavBounds bounds;            // world rectangle the grid covers (rounded up to whole nodes)
  float nodeSize = 1.0f;       // side of one node, world units, > 0
  bool diagonals = true;       // allow corner moves (without corner cutting)
  float collisionRadius = -1;  // clearance tested at each node centre; < 0 = nodeSize / 2
};

class GridGraph final {
 public:
  /// True when something blocks the circle (`centre`, `radius`); the physics layer passes an
  /// overlap query on its obstacle layers here.
  using BlockedTest = std::function<bool(NavVec2 centre, float radius)>;

  /// Move costs in integer thousandths of a node side (deterministic, no float drift).
  static constexpr std::int64_t kStraightCost = 1000;
  static constexpr std::int64_t kDiagonalCost = 1414;

  /// Every node starts walkable.
  explicit GridGraph(const GridGraphSettings& settings);
  GridGraph(const GridGraph&) = delete;
  GridGraph& operator=(const GridGraph&) = delete;

  int width() const { return width_; }
  int depth() const { return depth_; }
  int nodeCount() const { return width_ * depth_; }
  float nodeSize() const { return nodeSize_; }
  float collisionRadius() const { return collisionRadius_; }
  bool diagonals() const { return diagonals_; }
  /// The covered rectangle (the given bounds grown to whole nodes).
  NavBounds bounds() const;
  /// Goes up by one on every change of walkability; agents re-plan when it moves.
  std::uint64_t version() const { return version_; }

  int NodeIndex(int x, int y) const { return y * width_ + x; }
  int NodeX(int node) const { return node % width_; }
  int NodeY(int node) const { return node / width_; }
  NavVec2 NodeCentre(int node) const;
  /// The node whose square holds `p`, or -1 outside the grid.
  int NodeAt(NavVec2 p) const;

  bool IsWalkable(int node) const { return walkable_[static_cast<std::size_t>(node)] != 0; }
  /// Connected region of a walkable node (1, 2, ...), 0 for a blocked node.
  std::uint32_t Area(int node) const { return area_[static_cast<std::size_t>(node)]; }

  /// Sets one node by hand (tests, editor tools).
  void SetWalkable(int node, bool walkable);
  /// Re-tests every node.
  void Scan(const BlockedTest& blocked);
  void Scan(std::span<const NavObstacle> obstacles);
  /// Re-tests the nodes whose centres lie within `region` grown by the collision radius (an
  /// obstacle inside `region` can reach no other node); returns how many were tested.
  int UpdateWithinBounds(const NavBounds& region, const BlockedTest& blocked);
  int UpdateWithinBounds(const NavBounds& region, std::span<const NavObstacle> obstacles);

  /// Walkable neighbours of `node` with their move costs; returns how many were written.
  int Neighbours(int node, std::array<int, 8>& nodes, std::array<std::int64_t, 8>& costs) const;
  /// The walkable node nearest to `p` (by distance to its centre; `area` 0 = any area), -1 none.
  int NearestWalkable(NavVec2 p, std::uint32_t area = 0) const;
  /// True when the segment a-b crosses walkable nodes only (both ends inside the grid); a
  /// segment through the exact corner between two nodes needs both of them walkable.
  bool LineOfSight(NavVec2 a, NavVec2 b) const;

 private:
  int ApplyObstacles(const NavBounds& region, std::span<const NavObstacle> obstacles);
  void NodeRange(const NavBounds& region, int& x0, int& y0, int& x1, int& y1) const;
  void RebuildAreas();

  NavVec2 origin_;
  int width_ = 1;
  int depth_ = 1;
  float nodeSize_ = 1.0f;
  float collisionRadius_ = 0.5f;
  bool diagonals_ = true;
  std::uint64_t version_ = 0;
  std::vector<std::uint8_t> walkable_;
  std::vector<std::uint32_t> area_;
};

}  // namespace kx
