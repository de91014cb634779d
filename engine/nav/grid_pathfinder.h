#pragma once
// A* over a GridGraph with a binary heap and an octile estimate. Searches are reproducible:
// equal estimates are broken by the smaller remaining estimate, then the smaller node index.
//
// One pathfinder serves every agent on its graph (it owns the per-node search buffers, so
// agents do not). Not thread-safe; the graph must outlive it.

#include <cstdint>
#include <vector>

#include "engine/nav/grid_graph.h"
#include "engine/nav/nav_types.h"

namespace kx {

struct GridNodePath {
  bool found = false;
  std::vector<int> nodes;  // start ... goal, empty when not found
  std::int64_t cost = 0;   // in GridGraph cost units (1000 per straight move)
  int expanded = 0;        // nodes taken off the heap (for tuning)
};

struct GridPathRequest {
  /// When the goal cannot be reached, head for the reachable node nearest to it (true), or
  /// report no path (false).
  bool nearestReachable = true;
  /// Drop the waypoints that a straight walkable line can skip.
  bool smooth = true;
};

struct GridPointPath {
  bool found = false;
  std::vector<NavVec2> points;  // from the start position to the end point, world units
  NavVec2 end;                  // where the path ends (the goal, or the nearest reachable point)
  std::vector<int> nodes;       // the node path the points were made from
};

class GridPathfinder final {
 public:
  explicit GridPathfinder(const GridGraph& graph) : graph_(graph) {}
  GridPathfinder(const GridPathfinder&) = delete;
  GridPathfinder& operator=(const GridPathfinder&) = delete;

  const GridGraph& graph() const { return graph_; }

  /// Cheapest node path between two walkable nodes; not found when either is blocked or out of
  /// range, or no route joins them.
  GridNodePath FindNodePath(int start, int goal);

  /// A path between two world points. A start or goal on a blocked node (or off the grid) is
  /// moved to the nearest walkable node; the path's last point is the goal itself when its node
  /// is the one reached, else the point of the reached node nearest to the goal.
  GridPointPath FindPath(NavVec2 start, NavVec2 goal, const GridPathRequest& request = {});

 private:
  std::int64_t Estimate(int node, int goal) const;
  NavVec2 ClampIntoNode(NavVec2 p, int node) const;
  void Smooth(std::vector<NavVec2>& points, std::size_t firstFree) const;

  const GridGraph& graph_;
  std::vector<std::int64_t> g_;
  std::vector<int> parent_;
  std::vector<std::uint32_t> seen_;    // search stamp when g_ was set
  std::vector<std::uint32_t> closed_;  // search stamp when the node was expanded
  std::uint32_t stamp_ = 0;
  // Heap entry: f in the high half of the key, h in the low half, so one compare orders both.
  struct Entry {
    std::uint64_t key;
    int node;
  };
  void Push(Entry e);
  Entry Pop();
  std::vector<Entry> heap_;
};

}  // namespace kx
