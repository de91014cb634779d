/*
 * Keeps a walkable flag and a connected-region number for each node of a rectangular grid and
 * answers the position, neighbour and visibility questions of a path search. Scan,
 * UpdateWithinBounds and SetWalkable rewrite flags and finish in RebuildAreas, which renumbers the
 * regions and raises the version. The queries only read that state. Positions are turned into node
 * units by subtracting the origin and dividing by the node size, and both arrays are indexed row
 * by row.
 */
#include "engine/nav/grid_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kx {

GridGraph::GridGraph(const GridGraphSettings& settings)
    : origin_(settings.bounds.min),
      nodeSize_(settings.nodeSize > 0 ? settings.nodeSize : 1.0f),
      diagonals_(settings.diagonals) {
  // A hair of tolerance so that bounds of exactly N nodes do not round up to N + 1.
  const float w = (settings.bounds.max.x - settings.bounds.min.x) / nodeSize_;
  const float d = (settings.bounds.max.y - settings.bounds.min.y) / nodeSize_;
  // With the tolerance 10.00005 gives 10 nodes and 10.2 gives 11. A size that is not finite, or is
  // 1 or less, gives one node, so the grid is never empty.
  auto count = [](float n) {
    return std::isfinite(n) && n > 1.0f ? static_cast<int>(std::ceil(n - 1e-4f)) : 1;
  };
  width_ = count(w);
  depth_ = count(d);
  collisionRadius_ = settings.collisionRadius >= 0 ? settings.collisionRadius : nodeSize_ * 0.5f;
  walkable_.assign(static_cast<std::size_t>(nodeCount()), 1);
  // An entirely open grid is one region, so label 1 throughout matches what RebuildAreas would
  // produce.
  area_.assign(static_cast<std::size_t>(nodeCount()), 1);
}

NavBounds GridGraph::bounds() const {
  return {origin_, {origin_.x + width_ * nodeSize_, origin_.y + depth_ * nodeSize_}};
}

NavVec2 GridGraph::NodeCentre(int node) const {
  return {origin_.x + (static_cast<float>(NodeX(node)) + 0.5f) * nodeSize_,
          origin_.y + (static_cast<float>(NodeY(node)) + 0.5f) * nodeSize_};
}

int GridGraph::NodeAt(NavVec2 p) const {
  const float u = (p.x - origin_.x) / nodeSize_;
  const float v = (p.y - origin_.y) / nodeSize_;
  // Written as a negated "inside" test so that NaN coordinates also give -1. A point exactly on
  // the far edge is outside.
  if (!(u >= 0 && v >= 0 && u < static_cast<float>(width_) && v < static_cast<float>(depth_))) {
    return -1;
  }
  const int x = std::min(width_ - 1, static_cast<int>(u));
  const int y = std::min(depth_ - 1, static_cast<int>(v));
  return NodeIndex(x, y);
}

// Relabels the whole grid on each call, so setting many nodes this way costs a full pass for each.
// `node` is not range-checked.
void GridGraph::SetWalkable(int node, bool walkable) {
  walkable_[static_cast<std::size_t>(node)] = walkable ? 1 : 0;
  RebuildAreas();
}

void GridGraph::Scan(const BlockedTest& blocked) {
  for (int node = 0; node < nodeCount(); ++node) {
    walkable_[static_cast<std::size_t>(node)] = blocked(NodeCentre(node), collisionRadius_) ? 0 : 1;
  }
  RebuildAreas();
}

void GridGraph::Scan(std::span<const NavObstacle> obstacles) {
  // The extra margin adds no nodes, because NodeRange clamps to the grid.
  ApplyObstacles(bounds().Expanded(nodeSize_), obstacles);
}

int GridGraph::UpdateWithinBounds(const NavBounds& region, const BlockedTest& blocked) {
  const NavBounds r = region.Expanded(collisionRadius_);
  int x0, y0, x1, y1;
  NodeRange(r, x0, y0, x1, y1);
  int tested = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int node = NodeIndex(x, y);
      const NavVec2 c = NodeCentre(node);
      // The range is in whole nodes, so a border node's centre can lie outside. With nodes of side
      // 1 from x = 0 and r starting at 1.7, column 1 is visited, but its centre at 1.5 is outside
      // and it keeps its flag.
      if (!r.Contains(c)) continue;
      walkable_[static_cast<std::size_t>(node)] = blocked(c, collisionRadius_) ? 0 : 1;
      ++tested;
    }
  }
  RebuildAreas();
  return tested;
}

int GridGraph::UpdateWithinBounds(const NavBounds& region, std::span<const NavObstacle> obstacles) {
  return ApplyObstacles(region.Expanded(collisionRadius_), obstacles);
}

int GridGraph::ApplyObstacles(const NavBounds& region, std::span<const NavObstacle> obstacles) {
  // Obstacle by obstacle over the nodes near each, rather than every node against every
  // obstacle: a map has hundreds of small obstacles.
  int x0, y0, x1, y1;
  NodeRange(region, x0, y0, x1, y1);
  int tested = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int node = NodeIndex(x, y);
      if (!region.Contains(NodeCentre(node))) continue;
      // Opened first, then blocked again below. The list must therefore hold each obstacle that
      // still reaches the region, not just the one that changed; one left out stops blocking here.
      walkable_[static_cast<std::size_t>(node)] = 1;
      ++tested;
    }
  }
  for (const NavObstacle& o : obstacles) {
    int ox0, oy0, ox1, oy1;
    NodeRange(o.Bounds().Expanded(collisionRadius_), ox0, oy0, ox1, oy1);
    // Only the overlap of the obstacle's range and the region's is visited.
    for (int y = std::max(y0, oy0); y <= std::min(y1, oy1); ++y) {
      for (int x = std::max(x0, ox0); x <= std::min(x1, ox1); ++x) {
        const int node = NodeIndex(x, y);
        const NavVec2 c = NodeCentre(node);
        // The same test as in the first pass, so no node outside the region is altered.
        if (!region.Contains(c)) continue;
        // Inside counts even with no clearance; merely touching the clearance circle does not.
        const float d = o.DistanceTo(c);
        if (d == 0.0f || d < collisionRadius_) walkable_[static_cast<std::size_t>(node)] = 0;
      }
    }
  }
  RebuildAreas();
  return tested;
}

// Gives an inclusive range clamped to the grid. A region off the grid yields an empty one: on a
// grid 10 wide, a region starting at column 12 gives x0 = 12 and x1 = 9, and the callers' loops do
// not run. The floor matters left of the origin, where a plain cast would turn -0.5 into column 0.
void GridGraph::NodeRange(const NavBounds& region, int& x0, int& y0, int& x1, int& y1) const {
  auto cell = [&](float v, float o) { return static_cast<int>(std::floor((v - o) / nodeSize_)); };
  x0 = std::max(0, cell(region.min.x, origin_.x));
  y0 = std::max(0, cell(region.min.y, origin_.y));
  x1 = std::min(width_ - 1, cell(region.max.x, origin_.x));
  y1 = std::min(depth_ - 1, cell(region.max.y, origin_.y));
}

// Only the first `count` entries of both arrays are written. `node` itself is not tested for being
// walkable.
int GridGraph::Neighbours(int node, std::array<int, 8>& nodes,
                          std::array<std::int64_t, 8>& costs) const {
  const int x = NodeX(node);
  const int y = NodeY(node);
  auto open = [&](int nx, int ny) {
    return nx >= 0 && ny >= 0 && nx < width_ && ny < depth_ && IsWalkable(NodeIndex(nx, ny));
  };
  // Fixed order (right, up, left, down, then corners) keeps searches reproducible.
  static constexpr int kDx[4] = {1, 0, -1, 0};
  static constexpr int kDy[4] = {0, 1, 0, -1};
  bool side[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    side[k] = open(x + kDx[k], y + kDy[k]);
    if (side[k]) {
      nodes[count] = NodeIndex(x + kDx[k], y + kDy[k]);
      costs[count++] = kStraightCost;
    }
  }
  if (diagonals_) {
    for (int k = 0; k < 4; ++k) {
      // The sides are listed in turning order, so k and k + 1 are always adjacent: k = 3 wraps to
      // 0 and gives the corner (1, -1).
      const int k2 = (k + 1) % 4;  // corner between side k and side k2
      if (!side[k] || !side[k2]) continue;
      const int nx = x + kDx[k] + kDx[k2];
      const int ny = y + kDy[k] + kDy[k2];
      if (open(nx, ny)) {
        nodes[count] = NodeIndex(nx, ny);
        costs[count++] = kDiagonalCost;
      }
    }
  }
  return count;
}

// Searches square rings outward from the node holding `p`, or from the nearest border node when
// `p` is outside the grid.
int GridGraph::NearestWalkable(NavVec2 p, std::uint32_t area) const {
  const int cx =
      std::clamp(static_cast<int>(std::floor((p.x - origin_.x) / nodeSize_)), 0, width_ - 1);
  const int cy =
      std::clamp(static_cast<int>(std::floor((p.y - origin_.y) / nodeSize_)), 0, depth_ - 1);
  auto fits = [&](int node) { return IsWalkable(node) && (area == 0 || Area(node) == area); };
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  const int maxRing = std::max(width_, depth_);
  for (int ring = 0; ring <= maxRing; ++ring) {
    // Every node of this ring lies at least (ring - 0.5) node sides away.
    if (best >= 0 && bestDistance <= (static_cast<float>(ring) - 0.5f) * nodeSize_) break;
    for (int y = cy - ring; y <= cy + ring; ++y) {
      if (y < 0 || y >= depth_) continue;
      const bool edgeRow = y == cy - ring || y == cy + ring;
      // Top and bottom rows are walked in full; rows between them jump from the left column
      // straight to the right one.
      for (int x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
        if (x >= 0 && x < width_) {
          const int node = NodeIndex(x, y);
          if (fits(node)) {
            const float d = Distance(p, NodeCentre(node));
            // On equal distance the lower index wins, so the order of the walk within a ring does
            // not matter.
            if (d < bestDistance || (d == bestDistance && node < best)) {
              best = node;
              bestDistance = d;
            }
          }
        }
        if (ring == 0) break;
      }
    }
  }
  return best;
}

// Steps from node to node along the segment, always over the nearest border ahead. tX and tY are
// the fractions of the segment, 0 at a and 1 at b, at which the next column and row borders are
// crossed.
bool GridGraph::LineOfSight(NavVec2 a, NavVec2 b) const {
  if (NodeAt(a) < 0 || NodeAt(b) < 0) return false;
  const float u0 = (a.x - origin_.x) / nodeSize_, v0 = (a.y - origin_.y) / nodeSize_;
  const float u1 = (b.x - origin_.x) / nodeSize_, v1 = (b.y - origin_.y) / nodeSize_;
  int x = NodeX(NodeAt(a)), y = NodeY(NodeAt(a));
  const int ex = NodeX(NodeAt(b)), ey = NodeY(NodeAt(b));
  auto open = [&](int nx, int ny) {
    return nx >= 0 && ny >= 0 && nx < width_ && ny < depth_ && IsWalkable(NodeIndex(nx, ny));
  };
  // The loop tests only the nodes it enters, so the starting node is tested here.
  if (!open(x, y)) return false;
  const float du = u1 - u0, dv = v1 - v0;
  const int stepX = du > 0 ? 1 : (du < 0 ? -1 : 0);
  const int stepY = dv > 0 ? 1 : (dv < 0 ? -1 : 0);
  // An axis without movement gets infinity and is never chosen over a moving one.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float deltaX = stepX != 0 ? 1.0f / std::fabs(du) : kInf;
  const float deltaY = stepY != 0 ? 1.0f / std::fabs(dv) : kInf;
  // For u from 0.5 to 4.5, du is 4: the first border, at 1, is met at 0.5 / 4 = 0.125, and deltaX
  // = 0.25 puts the next ones at 0.375, 0.625 and 0.875.
  float tX = stepX > 0   ? (static_cast<float>(x + 1) - u0) / du
             : stepX < 0 ? (u0 - static_cast<float>(x)) / -du
                         : kInf;
  float tY = stepY > 0   ? (static_cast<float>(y + 1) - v0) / dv
             : stepY < 0 ? (v0 - static_cast<float>(y)) / -dv
                         : kInf;
  // The guard is the number of side steps between the two nodes, so rounding in tX and tY cannot
  // make the walk run on without end.
  for (int guard = std::abs(ex - x) + std::abs(ey - y); guard > 0 && (x != ex || y != ey);
       --guard) {
    if (tX < tY) {
      x += stepX;
      tX += deltaX;
    } else if (tY < tX) {
      y += stepY;
      tY += deltaY;
    } else {
      // Exactly through a corner: both side nodes must be open.
      if (!open(x + stepX, y) || !open(x, y + stepY)) return false;
      x += stepX;
      y += stepY;
      tX += deltaX;
      tY += deltaY;
    }
    if (!open(x, y)) return false;
  }
  return true;
}

// Flood-fills each region from its lowest node index. Numbers can shift when any node changes, so
// an area number is good only for the version at which it was read.
void GridGraph::RebuildAreas() {
  ++version_;
  std::fill(area_.begin(), area_.end(), 0u);
  std::vector<int> stack;
  std::uint32_t next = 0;
  for (int start = 0; start < nodeCount(); ++start) {
    if (!IsWalkable(start) || area_[static_cast<std::size_t>(start)] != 0) continue;
    ++next;
    area_[static_cast<std::size_t>(start)] = next;
    stack.push_back(start);
    while (!stack.empty()) {
      const int node = stack.back();
      stack.pop_back();
      const int x = NodeX(node), y = NodeY(node);
      // Side moves are enough: Neighbours allows a corner only when both sides beside it are open,
      // so a diagonal never links two regions.
      const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : around) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= width_ || n[1] >= depth_) continue;
        const int m = NodeIndex(n[0], n[1]);
        if (IsWalkable(m) && area_[static_cast<std::size_t>(m)] == 0) {
          // Labelled when pushed rather than when popped, so no node enters the stack twice.
          area_[static_cast<std::size_t>(m)] = next;
          stack.push_back(m);
        }
      }
    }
  }
}

}  // namespace kx
