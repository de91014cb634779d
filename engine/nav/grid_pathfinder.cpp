#include "engine/nav/grid_pathfinder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kx {
namespace {

// Heap order: smallest f first, then smallest h (closer to the goal), then smallest node.
template <typename E>
bool Before(const E& a, const E& b) {
  // Bitwise, not short-circuit: the heap's compares are unpredictable, so no branches.
  return (a.key < b.key) | ((a.key == b.key) & (a.node < b.node));
}

std::uint64_t Key(std::int64_t f, std::int64_t h) {
  // Costs stay far below 2^32 on any grid we build (a 3-million-node path would be needed).
  return (static_cast<std::uint64_t>(f) << 32) | static_cast<std::uint64_t>(h);
}

}  // namespace

std::int64_t GridPathfinder::Estimate(int node, int goal) const {
  const std::int64_t dx = std::abs(graph_.NodeX(node) - graph_.NodeX(goal));
  const std::int64_t dy = std::abs(graph_.NodeY(node) - graph_.NodeY(goal));
  if (!graph_.diagonals()) return (dx + dy) * GridGraph::kStraightCost;
  const std::int64_t lo = std::min(dx, dy);
  const std::int64_t hi = std::max(dx, dy);
  return (hi - lo) * GridGraph::kStraightCost + lo * GridGraph::kDiagonalCost;
}

void GridPathfinder::Push(Entry e) {
  std::size_t hole = heap_.size();
  heap_.push_back(e);
  while (hole > 0) {
    const std::size_t parent = (hole - 1) / 2;
    if (!Before(e, heap_[parent])) break;
    heap_[hole] = heap_[parent];
    hole = parent;
  }
  heap_[hole] = e;
}

GridPathfinder::Entry GridPathfinder::Pop() {
  const Entry top = heap_.front();
  const Entry last = heap_.back();
  heap_.pop_back();
  const std::size_t n = heap_.size();
  if (n == 0) return top;
  // Sift the hole down to a leaf choosing the smaller child without a branch, then back up:
  // the last entry nearly always belongs near the bottom.
  std::size_t hole = 0;
  for (std::size_t child = 1; child < n; child = 2 * hole + 1) {
    if (child + 1 < n) child += static_cast<std::size_t>(Before(heap_[child + 1], heap_[child]));
    heap_[hole] = heap_[child];
    hole = child;
  }
  while (hole > 0) {
    const std::size_t parent = (hole - 1) / 2;
    if (!Before(last, heap_[parent])) break;
    heap_[hole] = heap_[parent];
    hole = parent;
  }
  heap_[hole] = last;
  return top;
}

GridNodePath GridPathfinder::FindNodePath(int start, int goal) {
  GridNodePath result;
  const int count = graph_.nodeCount();
  if (start < 0 || goal < 0 || start >= count || goal >= count) return result;
  if (!graph_.IsWalkable(start) || !graph_.IsWalkable(goal)) return result;
  if (graph_.Area(start) != graph_.Area(goal)) return result;  // no route: skip the search

  if (static_cast<int>(g_.size()) != count) {
    g_.assign(static_cast<std::size_t>(count), 0);
    parent_.assign(static_cast<std::size_t>(count), -1);
    seen_.assign(static_cast<std::size_t>(count), 0);
    closed_.assign(static_cast<std::size_t>(count), 0);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {  // stamps wrapped: forget every old mark once
    std::fill(seen_.begin(), seen_.end(), 0u);
    std::fill(closed_.begin(), closed_.end(), 0u);
    stamp_ = 1;
  }
  heap_.clear();
  auto at = [](auto& v, int i) -> auto& {
    return v[static_cast<std::size_t>(i)];
  };

  at(g_, start) = 0;
  at(parent_, start) = -1;
  at(seen_, start) = stamp_;
  const std::int64_t h0 = Estimate(start, goal);
  Push({Key(h0, h0), start});

  std::array<int, 8> next{};
  std::array<std::int64_t, 8> costs{};
  while (!heap_.empty()) {
    const Entry top = Pop();
    if (at(closed_, top.node) == stamp_) continue;  // a stale, costlier entry
    at(closed_, top.node) = stamp_;
    ++result.expanded;
    if (top.node == goal) break;
    const std::int64_t g = at(g_, top.node);
    const int n = graph_.Neighbours(top.node, next, costs);
    for (int k = 0; k < n; ++k) {
      const int m = next[static_cast<std::size_t>(k)];
      if (at(closed_, m) == stamp_) continue;
      const std::int64_t candidate = g + costs[static_cast<std::size_t>(k)];
      if (at(seen_, m) == stamp_ && at(g_, m) <= candidate) continue;
      at(seen_, m) = stamp_;
      at(g_, m) = candidate;
      at(parent_, m) = top.node;
      const std::int64_t h = Estimate(m, goal);
      Push({Key(candidate + h, h), m});
    }
  }
  if (at(closed_, goal) != stamp_) return result;
  result.found = true;
  result.cost = at(g_, goal);
  for (int node = goal; node >= 0; node = at(parent_, node)) result.nodes.push_back(node);
  std::reverse(result.nodes.begin(), result.nodes.end());
  return result;
}

NavVec2 GridPathfinder::ClampIntoNode(NavVec2 p, int node) const {
  const NavVec2 c = graph_.NodeCentre(node);
  // Stay a hair inside the square so that the point still maps to this node.
  const float half = graph_.nodeSize() * 0.499f;
  return {std::clamp(p.x, c.x - half, c.x + half), std::clamp(p.y, c.y - half, c.y + half)};
}

void GridPathfinder::Smooth(std::vector<NavVec2>& points, std::size_t firstFree) const {
  if (points.size() <= firstFree + 2) return;
  std::vector<NavVec2> out(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(firstFree));
  std::size_t i = firstFree;
  out.push_back(points[i]);
  while (i + 1 < points.size()) {
    // The farthest later point still in a straight walkable line from point i.
    std::size_t j = points.size() - 1;
    while (j > i + 1 && !graph_.LineOfSight(points[i], points[j])) --j;
    out.push_back(points[j]);
    i = j;
  }
  points = std::move(out);
}

GridPointPath GridPathfinder::FindPath(NavVec2 start, NavVec2 goal,
                                       const GridPathRequest& request) {
  GridPointPath result;
  int startNode = graph_.NodeAt(start);
  const bool startOnGraph = startNode >= 0 && graph_.IsWalkable(startNode);
  if (!startOnGraph) startNode = graph_.NearestWalkable(start);
  if (startNode < 0) return result;

  int goalNode = graph_.NodeAt(goal);
  const bool goalOnGraph = goalNode >= 0 && graph_.IsWalkable(goalNode) &&
                           graph_.Area(goalNode) == graph_.Area(startNode);
  if (!goalOnGraph) {
    goalNode = graph_.NearestWalkable(goal, request.nearestReachable ? graph_.Area(startNode) : 0);
  }
  if (goalNode < 0) return result;

  GridNodePath nodePath = FindNodePath(startNode, goalNode);
  if (!nodePath.found) return result;

  result.found = true;
  result.end = goalOnGraph ? goal : ClampIntoNode(goal, goalNode);
  std::vector<NavVec2>& points = result.points;
  points.push_back(start);
  std::size_t firstFree = 0;
  if (!startOnGraph) {
    // Off the graph: first back onto the start node, and smooth only from there.
    points.push_back(ClampIntoNode(start, startNode));
    firstFree = 1;
  }
  for (std::size_t k = 1; k + 1 < nodePath.nodes.size(); ++k) {
    points.push_back(graph_.NodeCentre(nodePath.nodes[k]));
  }
  if (points.back() != result.end) points.push_back(result.end);
  if (request.smooth) Smooth(points, firstFree);
  result.nodes = std::move(nodePath.nodes);
  return result;
}

}  // namespace kx
