/*
 * Turns the scene's solid colliders into obstacle outlines and feeds them to a GridGraph, which it
 * owns together with the pathfinder built on it. A full scan replaces both objects and raises the
 * generation so that agents re-bind, while a partial update keeps them and re-tests nodes in
 * place. One shared slot holds the default grid.
 */
#include "engine/nav/nav_grid.h"

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/nav/grid_graph.h"
#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace kx {

namespace {

Ref<NavGrid>& ActiveSlot() {
  // A function-local static is constructed on first use, so the slot is ready whichever component
  // asks first.
  static Ref<NavGrid> active;
  return active;
}

// The solid obstacle colliders touching `region`, as outlines for the grid.
std::vector<NavObstacle> Obstacles(const NavBounds& region, LayerMask layers) {
  std::vector<NavObstacle> out;
  const Vector2 c{(region.min.x + region.max.x) * 0.5f, (region.min.y + region.max.y) * 0.5f};
  const Vector2 s{region.max.x - region.min.x, region.max.y - region.min.y};
  for (Collider2D* col : Physics2D::OverlapBoxAll(c, s, 0.0f, layers)) {
    if (col->isTrigger) continue;
    // One collider may yield several shapes, and each becomes an obstacle of its own.
    for (const ColliderShape2D& shape : col->GetWorldShapes()) {
      if (shape.isCircle) {
        out.push_back(NavObstacle::Circle({shape.center.x, shape.center.y}, shape.radius));
      } else {
        std::vector<NavVec2> corners;
        corners.reserve(shape.points.size());
        for (const Vector2& p : shape.points) corners.push_back({p.x, p.y});
        out.push_back(NavObstacle::Polygon(std::move(corners)));
      }
    }
  }
  return out;
}

}  // namespace

NavGrid::NavGrid() = default;
NavGrid::~NavGrid() = default;

NavGrid* NavGrid::active() {
  return ActiveSlot().Get();
}

void NavGrid::OnEnable() {
  if (ActiveSlot().Get() == nullptr) ActiveSlot() = this;
}

void NavGrid::Start() {
  if (scanOnStart && graph_ == nullptr) Scan();
}

void NavGrid::OnDisable() {
  // Only the grid holding the slot clears it. No other enabled grid is promoted; the slot fills
  // again at the next OnEnable.
  if (ActiveSlot().Get() == this) ActiveSlot().Reset();
}

void NavGrid::Scan(const Bounds& bounds) {
  center = bounds.center;
  size = bounds.size;
  Scan();
}

void NavGrid::Scan() {
  Physics2D::SyncTransforms();
  GridGraphSettings settings;
  const Vector2 half = size * 0.5f;
  settings.bounds = {{center.x - half.x, center.y - half.y},
                     {center.x + half.x, center.y + half.y}};
  settings.nodeSize = nodeSize > 0.0f ? nodeSize : 1.0f;
  settings.diagonals = diagonals;
  settings.collisionRadius = collisionRadius;
  // The pathfinder holds a reference to the graph, so it must go before the graph is replaced.
  pathfinder_.reset();
  graph_ = std::make_unique<GridGraph>(settings);
  pathfinder_ = std::make_unique<GridPathfinder>(*graph_);
  ++generation_;
  // Uses the graph's own bounds and radius, since the graph may grow the rectangle to whole nodes
  // and resolves a negative radius. The margin picks up colliders outside the edge that still come
  // within clearance of a border node.
  const NavBounds all = graph_->bounds();
  graph_->Scan(Obstacles(all.Expanded(graph_->collisionRadius()), obstacleLayers));
}

int NavGrid::UpdateGraphs(const Bounds& bounds) {
  if (graph_ == nullptr) {
    Scan();
    return graph_->nodeCount();
  }
  Physics2D::SyncTransforms();
  // A change inside the region affects nodes up to one clearance outside it, and those nodes in
  // turn depend on obstacles one clearance further. With a radius of 0.5 the query therefore
  // reaches 1.0 beyond the region.
  const Vector2 lo = bounds.min(), hi = bounds.max();
  const NavBounds region{{lo.x, lo.y}, {hi.x, hi.y}};
  // Obstacles reaching into the region matter too: look a clearance further out.
  return graph_->UpdateWithinBounds(
      region, Obstacles(region.Expanded(2.0f * graph_->collisionRadius()), obstacleLayers));
}

KX_COMPONENT(NavGrid, center, size, nodeSize, diagonals, collisionRadius, obstacleLayers,
             scanOnStart);

}  // namespace kx
