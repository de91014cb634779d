/*
 * Tests grid path-finding and the agent that follows its paths, without game objects or a scene. A
 * GridGraph is filled from obstacle shapes or node by node, a GridPathfinder searches it, and a
 * PathAgent asks the finder for a path and moves along it one Tick at a time. Search costs are
 * compared with a separate Dijkstra, and node paths are checked step by step for illegal moves.
 * The finder is built on a graph and the agent on a finder, so the graph must outlive both, and
 * later changes to it show up in their results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include "engine/nav/grid_graph.h"
#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/path_agent.h"

namespace {

using kx::GridGraph;
using kx::GridPathfinder;
using kx::NavObstacle;
using kx::NavVec2;
using kx::PathAgent;

constexpr float kFrame = 1.0f / 60.0f;

// Bounds start at the origin and nodes are one unit wide, so node (x, y) covers x to x + 1 and has
// its centre at x + 0.5. World points such as {1.5, 2.5} are therefore the centre of node (1, 2).
GridGraph MakeGrid(int w, int h, bool diagonals = true) {
  return GridGraph({.bounds = {{0, 0}, {static_cast<float>(w), static_cast<float>(h)}},
                    .nodeSize = 1.0f,
                    .diagonals = diagonals});
}

// Dijkstra written apart from the graph's own neighbour code, as the reference for optimality.
std::int64_t ReferenceCost(const GridGraph& g, int start, int goal) {
  std::vector<std::int64_t> best(static_cast<std::size_t>(g.nodeCount()),
                                 std::numeric_limits<std::int64_t>::max());
  using Item = std::pair<std::int64_t, int>;
  // std::greater turns the queue into a min-heap. Pairs compare by cost first, so the cheapest
  // open node comes out next.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  best[static_cast<std::size_t>(start)] = 0;
  open.push({0, start});
  // The range tests must come before NodeIndex, since a column of -1 or width() has no node of its
  // own in that row.
  auto ok = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < g.width() && y < g.depth() && g.IsWalkable(g.NodeIndex(x, y));
  };
  while (!open.empty()) {
    auto [d, n] = open.top();
    open.pop();
    // A node is pushed again whenever a cheaper way to it turns up, and the older entries stay in
    // the queue. An entry whose cost no longer equals the best is such a leftover and is skipped.
    if (d != best[static_cast<std::size_t>(n)]) continue;
    // The goal counts when it is popped, not when it is first pushed: only then can no cheaper way
    // to it remain in the queue.
    if (n == goal) return d;
    const int x = g.NodeX(n), y = g.NodeY(n);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !ok(x + dx, y + dy)) continue;
        const bool diagonal = dx != 0 && dy != 0;
        // A diagonal move needs both nodes beside it to be free. Going from (2, 2) to (3, 3)
        // requires (3, 2) and (2, 3), otherwise the step would cut a corner.
        if (diagonal && (!g.diagonals() || !ok(x + dx, y) || !ok(x, y + dy))) continue;
        // These weights must be on the finder's own scale, because the totals are compared for
        // equality. Three straight moves and two diagonal ones cost 3000 + 2828 = 5828.
        const std::int64_t nd = d + (diagonal ? 1414 : 1000);
        const int m = g.NodeIndex(x + dx, y + dy);
        if (nd < best[static_cast<std::size_t>(m)]) {
          best[static_cast<std::size_t>(m)] = nd;
          open.push({nd, m});
        }
      }
    }
  }
  // No cost can be negative, so -1 marks an unreachable goal and callers test for >= 0.
  return -1;
}

// Every step is one move to a walkable neighbour, never across a blocked corner.
void ExpectValidSteps(const GridGraph& g, const std::vector<int>& nodes) {
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // A failed ASSERT leaves only this helper, not the test that called it. Here it also stops the
    // neighbour checks from running on a bad node.
    ASSERT_TRUE(g.IsWalkable(nodes[k])) << "node " << nodes[k];
    if (k == 0) continue;
    const int dx = g.NodeX(nodes[k]) - g.NodeX(nodes[k - 1]);
    const int dy = g.NodeY(nodes[k]) - g.NodeY(nodes[k - 1]);
    ASSERT_LE(std::abs(dx), 1);
    ASSERT_LE(std::abs(dy), 1);
    // Rules out the same node twice in a row, which the two range checks above would let through.
    ASSERT_NE(std::abs(dx) + std::abs(dy), 0);
    if (dx != 0 && dy != 0) {
      const int x = g.NodeX(nodes[k - 1]), y = g.NodeY(nodes[k - 1]);
      EXPECT_TRUE(g.IsWalkable(g.NodeIndex(x + dx, y)) && g.IsWalkable(g.NodeIndex(x, y + dy)))
          << "corner cut at step " << k;
    }
  }
}

TEST(NavGrid, ObstacleShapesBlockTheNodesTheyCover) {
  // With a clearance radius of zero a node is judged by its centre alone, so the probes below can
  // be worked out from the shapes.
  GridGraph g({.bounds = {{0, 0}, {10, 10}}, .nodeSize = 1.0f, .collisionRadius = 0.0f});
  const std::vector<NavObstacle> shapes = {
      NavObstacle::Circle({5, 5}, 1.2f),
      NavObstacle::Box({2.5f, 7.5f}, {3.0f, 0.4f}, 90.0f),  // stands upright: one column
      NavObstacle::Polygon({{6, 0}, {10, 0}, {10, 4}}),
  };
  g.Scan(shapes);
  struct Probe {
    float x, y;
    bool blocked;
  };
  // Circle: (4.5, 4.5) is 0.71 from the centre, inside 1.2, while (3.5, 4.5) is 1.58 away. Box:
  // turned upright it covers x 2.3 to 2.7 and y 6 to 9, so (2.5, 9.5) is free. Triangle: its
  // slanted side is y = x - 6, so (8.5, 1.5) lies below it and is blocked, and (8.5, 3.5) lies
  // above it.
  const Probe probes[] = {
      {4.5f, 4.5f, true},  {5.5f, 5.5f, true},  {3.5f, 4.5f, false},  // circle
      {2.5f, 6.5f, true},  {2.5f, 8.5f, true},  {1.5f, 7.5f, false}, {3.5f, 7.5f, false},
      {2.5f, 9.5f, false},  // box turned 90 degrees
      {9.5f, 0.5f, true},  {8.5f, 3.5f, false}, {6.5f, 3.5f, false}, {8.5f, 1.5f, true},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(!g.IsWalkable(g.NodeAt({p.x, p.y})), p.blocked) << p.x << "," << p.y;
  }
  // The clearance radius widens what an obstacle blocks; a callback can stand in for shapes.
  GridGraph wide({.bounds = {{0, 0}, {10, 10}}, .nodeSize = 1.0f, .collisionRadius = 0.6f});
  // The callback gets a node centre and the clearance radius, and returns true for blocked. Node
  // (3.5, 4.5) is 1.58 - 1.2 = 0.38 from the circle, less than 0.6, so it is now blocked; (2.5,
  // 4.5) is 1.35 away and stays free.
  wide.Scan([](NavVec2 c, float r) { return NavObstacle::Circle({5, 5}, 1.2f).DistanceTo(c) < r; });
  EXPECT_FALSE(wide.IsWalkable(wide.NodeAt({3.5f, 4.5f})));
  EXPECT_TRUE(wide.IsWalkable(wide.NodeAt({2.5f, 4.5f})));
}

TEST(NavSearch, FindsTheShortestWayAroundAWall) {
  GridGraph g = MakeGrid(10, 10);
  const NavObstacle wall[] = {NavObstacle::Box({4.5f, 4.0f}, {1.0f, 8.0f})};  // x = 4, y 0..7
  g.Scan(wall);
  // Rows 8 and 9 stay open, which leaves a gap two nodes high above the wall.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(g.IsWalkable(g.NodeIndex(4, y)), y >= 8) << y;

  GridPathfinder finder(g);
  const int start = g.NodeIndex(1, 1), goal = g.NodeIndex(8, 1);
  const kx::GridNodePath path = finder.FindNodePath(start, goal);
  ASSERT_TRUE(path.found);
  EXPECT_EQ(path.nodes.front(), start);
  EXPECT_EQ(path.nodes.back(), goal);
  ExpectValidSteps(g, path.nodes);
  // Costs are compared rather than node lists, because several different paths can share the
  // lowest cost.
  EXPECT_EQ(path.cost, ReferenceCost(g, start, goal));
  // The only way round is the gap above the wall.
  bool throughGap = false;
  for (int n : path.nodes) throughGap |= g.NodeX(n) == 4 && g.NodeY(n) >= 8;
  EXPECT_TRUE(throughGap);

  // The same search twice gives the same path (the heap breaks ties the same way).
  EXPECT_EQ(finder.FindNodePath(start, goal).nodes, path.nodes);

  // The world-point path is smoothed, yet every point of it stays on walkable nodes.
  const kx::GridPointPath points = finder.FindPath({1.2f, 1.3f}, {8.7f, 1.1f});
  ASSERT_TRUE(points.found);
  EXPECT_EQ(points.points.front(), (NavVec2{1.2f, 1.3f}));
  EXPECT_EQ(points.points.back(), (NavVec2{8.7f, 1.1f}));
  // Smoothing has to drop points: a result as long as the node path would mean that the corners
  // were never pulled straight.
  EXPECT_LT(points.points.size(), path.nodes.size());
  for (std::size_t k = 1; k < points.points.size(); ++k) {
    // Checking the corner points alone would miss a leg that cuts through the wall. No leg in a 10
    // by 10 grid is longer than about 14.2, so 100 parts put the samples at most 0.15 apart, far
    // less than a node's width.
    const NavVec2 a = points.points[k - 1], b = points.points[k];
    for (int s = 0; s <= 100; ++s) {
      const NavVec2 p = a + (b - a) * (static_cast<float>(s) / 100.0f);
      ASSERT_TRUE(g.IsWalkable(g.NodeAt(p))) << p.x << "," << p.y;
    }
  }
}

TEST(NavSearch, CostMatchesTheReferenceOnRandomGrids) {
  for (const bool diagonals : {true, false}) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      GridGraph g = MakeGrid(24, 17, diagonals);
      // The standard fixes the output of mt19937 for a given seed, so a seed named in a failure
      // rebuilds the same grid on another platform.
      std::mt19937 rng(seed);
      for (int n = 0; n < g.nodeCount(); ++n) {
        if (rng() % 100 < 30) g.SetWalkable(n, false);
      }
      const int start = 0, goal = g.nodeCount() - 1;
      // The ends are reopened after the random blocking, which may have closed them. A grid can
      // still be unsolvable, through the nodes between them.
      g.SetWalkable(start, true);
      g.SetWalkable(goal, true);
      GridPathfinder finder(g);
      const kx::GridNodePath path = finder.FindNodePath(start, goal);
      const std::int64_t reference = ReferenceCost(g, start, goal);
      // This checks both directions: the finder may neither miss an existing path nor report one
      // where the reference finds none.
      ASSERT_EQ(path.found, reference >= 0) << "seed " << seed;
      if (!path.found) continue;
      EXPECT_EQ(path.cost, reference) << "seed " << seed << " diagonals " << diagonals;
      ExpectValidSteps(g, path.nodes);
    }
  }
}

TEST(NavSearch, NoPathOutOfAWalledInPocket) {
  // The loops below block the rim of a 5 by 5 square, which leaves a closed pocket of 3 by 3
  // nodes, 4 to 6 on both axes.
  GridGraph g = MakeGrid(12, 12);
  for (int y = 3; y <= 7; ++y) {
    for (int x = 3; x <= 7; ++x) {
      if (x == 3 || x == 7 || y == 3 || y == 7) g.SetWalkable(g.NodeIndex(x, y), false);
    }
  }
  GridPathfinder finder(g);
  const int inside = g.NodeIndex(5, 5), outside = g.NodeIndex(10, 10);
  EXPECT_FALSE(finder.FindNodePath(inside, outside).found);
  EXPECT_FALSE(finder.FindNodePath(outside, inside).found);
  EXPECT_FALSE(finder.FindNodePath(inside, g.NodeIndex(3, 3)).found);  // goal blocked
  // FindPath would otherwise settle for the nearest reachable point and report success, so the
  // option is switched off to get a plain failure.
  EXPECT_FALSE(finder.FindPath({5.5f, 5.5f}, {10.5f, 10.5f}, {.nearestReachable = false}).found);

  // Asked for the nearest reachable point instead, the path ends inside the pocket, next to
  // the goal's side.
  const kx::GridPointPath near = finder.FindPath({5.5f, 5.5f}, {10.5f, 10.5f});
  ASSERT_TRUE(near.found);
  // Of the nodes in the pocket, (6, 6) has its centre at (6.5, 6.5), the closest one to the goal
  // at (10.5, 10.5).
  EXPECT_EQ(g.NodeAt(near.end), g.NodeIndex(6, 6));
}

TEST(NavAgent, ReachesItsDestinationAndStopsAtExactlyZeroVelocity) {
  GridGraph g = MakeGrid(10, 10);
  const NavObstacle wall[] = {NavObstacle::Box({4.5f, 4.0f}, {1.0f, 8.0f})};
  g.Scan(wall);
  GridPathfinder finder(g);
  PathAgent agent(&finder);
  agent.maxSpeed = 3.0f;
  agent.rotationSpeed = 180.0f;
  // With no stopping distance the agent has to run all the way in, which is what allows the exact
  // position check at the end.
  agent.endReachedDistance = 0.0f;
  agent.SetPose({{1.5f, 1.5f}, 0.0f});

  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(agent.Tick(kFrame).position, (NavVec2{1.5f, 1.5f}));  // no destination: stays
  EXPECT_EQ(agent.velocity(), (NavVec2{0, 0}));

  const NavVec2 goal{8.25f, 1.75f};
  agent.SetDestination(goal);
  // SetDestination only files the request. The search runs in the next Tick, which is why the flag
  // is down again inside the loop.
  EXPECT_TRUE(agent.pathPending());
  float lastRotation = agent.rotation();
  int frames = 0;
  // The frame limit keeps a stuck agent from looping for ever: 600 frames are 10 seconds, well
  // above what the detour needs at speed 3.
  for (; frames < 600 && !agent.reachedEndOfPath(); ++frames) {
    const kx::NavPose pose = agent.Tick(kFrame);
    EXPECT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.hasPath());
    ASSERT_TRUE(g.IsWalkable(g.NodeAt(pose.position))) << pose.position.x << "," << pose.position.y;
    EXPECT_LE(agent.velocity().Length(), agent.maxSpeed * 1.001f);
    float turned = std::fabs(pose.rotation - lastRotation);
    // Angles wrap at 360, so the shorter way round is taken. A turn from 359 to 1 reads as 358 at
    // first and becomes min(358, 2) = 2.
    turned = std::min(turned, 360.0f - turned);
    // At 180 degrees a second, one frame of 1/60 s allows 3 degrees.
    EXPECT_LE(turned, agent.rotationSpeed * kFrame + 1e-3f);
    lastRotation = pose.rotation;
  }
  ASSERT_TRUE(agent.reachedEndOfPath());
  // Sixty frames at speed 3 cover at most 3 units, less than even the straight line of about 6.75
  // to the goal.
  EXPECT_GT(frames, 60);  // it drove round the wall, it did not jump
  // Compared exactly on purpose: the last step must land on the goal, not merely close to it or
  // past it.
  EXPECT_EQ(agent.position(), goal);
  EXPECT_EQ(agent.remainingDistance(), 0.0f);

  agent.Tick(kFrame);
  EXPECT_EQ(agent.velocity(), (NavVec2{0, 0}));
  EXPECT_EQ(agent.position(), goal);
  EXPECT_TRUE(agent.hasPath());

  // Last leg ran down toward the goal: facing roughly 180 (up turned toward -y).
  EXPECT_GT(agent.rotation(), 90.0f);
  EXPECT_LT(agent.rotation(), 270.0f);
}

TEST(NavAgent, StopsAtTheEndReachedDistanceAndForAStopRequest) {
  GridGraph g = MakeGrid(20, 5);
  GridPathfinder finder(g);
  PathAgent agent(&finder);
  agent.maxSpeed = 4.0f;
  agent.maxAcceleration = 8.0f;
  agent.endReachedDistance = 3.0f;
  agent.SetPose({{1.5f, 2.5f}, 0.0f});
  agent.SetDestination({15.5f, 2.5f});
  for (int f = 0; f < 600 && !agent.reachedEndOfPath(); ++f) agent.Tick(kFrame);
  ASSERT_TRUE(agent.reachedEndOfPath());
  // The run starts 14 units from the goal, so stopping with 3 left puts the agent near x = 12.5.
  EXPECT_NEAR(agent.remainingDistance(), 3.0f, 1e-3f);
  agent.Tick(kFrame);
  EXPECT_EQ(agent.velocity(), (NavVec2{0, 0}));

  // Moving again, then told to stop: still at once, and the path is kept.
  agent.endReachedDistance = 0.0f;
  // Shrinking the stopping distance is enough to set the agent moving again; the destination is
  // not set a second time.
  for (int f = 0; f < 10; ++f) agent.Tick(kFrame);
  EXPECT_GT(agent.velocity().x, 0.0f);
  // Ten frames of acceleration 8 from rest give at most 8 * 10 / 60 = 1.33, so a jump straight to
  // maxSpeed 4 would fail here.
  EXPECT_LE(agent.velocity().x, 8.0f * 10 * kFrame + 1e-3f);  // accelerating from standstill
  agent.isStopped = true;
  // The velocity has to be zero after this very Tick, with no slowing-down phase, and the next
  // Tick must leave the position as it is.
  const NavVec2 at = agent.Tick(kFrame).position;
  EXPECT_EQ(agent.velocity(), (NavVec2{0, 0}));
  EXPECT_EQ(agent.Tick(kFrame).position, at);
  EXPECT_TRUE(agent.hasPath());
}

TEST(NavAgent, UnreachableDestinationLeadsToTheNearestReachablePoint) {
  GridGraph g = MakeGrid(12, 6);
  for (int y = 0; y < 6; ++y) g.SetWalkable(g.NodeIndex(6, y), false);  // a wall across
  GridPathfinder finder(g);
  PathAgent agent(&finder);
  agent.maxSpeed = 5.0f;
  agent.endReachedDistance = 0.0f;
  agent.SetPose({{1.5f, 2.5f}, 0.0f});
  agent.SetDestination({10.5f, 2.5f});
  for (int f = 0; f < 600 && !agent.reachedEndOfPath(); ++f) agent.Tick(kFrame);
  ASSERT_TRUE(agent.reachedEndOfPath());
  // The wall fills column 6, so column 5 is the last one on the agent's side and the closest it
  // can get to x = 10.5.
  EXPECT_EQ(g.NodeX(g.NodeAt(agent.position())), 5);
  agent.Tick(kFrame);
  EXPECT_EQ(agent.velocity(), (NavVec2{0, 0}));
}

TEST(NavAgent, ReplansAfterTheGraphIsRebuiltAroundAMovedObstacle) {
  GridGraph g = MakeGrid(16, 9);
  NavObstacle block = NavObstacle::Box({8.0f, 4.5f}, {2.0f, 5.0f});  // x 7..8, y 2..6
  g.Scan(std::span(&block, 1));
  ASSERT_FALSE(g.IsWalkable(g.NodeAt({7.5f, 4.5f})));
  GridPathfinder finder(g);

  // A straight corridor run along y = 4.5 has to bend round the block.
  const kx::GridNodePath before =
      finder.FindNodePath(g.NodeAt({1.5f, 4.5f}), g.NodeAt({14.5f, 4.5f}));
  ASSERT_TRUE(before.found);
  // The ends are 13 columns apart in the same row, so 13 straight moves would be the cost with
  // nothing in between. A higher cost shows the detour.
  EXPECT_GT(before.cost, 13 * GridGraph::kStraightCost);

  PathAgent agent(&finder);
  agent.maxSpeed = 2.0f;
  agent.repathRate = 0.25f;
  agent.endReachedDistance = 0.0f;
  agent.SetPose({{1.5f, 4.5f}, 0.0f});
  agent.SetDestination({14.5f, 4.5f});
  // One Tick is enough to plan the path, so the detour's length can be read before the agent has
  // gone far.
  agent.Tick(kFrame);
  ASSERT_TRUE(agent.hasPath());
  const float detour = agent.remainingDistance();
  EXPECT_GT(detour, 13.0f + 0.1f);

  // The block moves out of the way (to the top edge); rebuild only where it was and now is.
  const kx::NavBounds oldBounds = block.Bounds();
  block = NavObstacle::Box({3.0f, 8.0f}, {2.0f, 1.0f});
  const kx::NavBounds newBounds = block.Bounds();
  // The box must span both places. With the new one alone, the nodes under the old block would not
  // be tested again and would stay closed.
  const kx::NavBounds both{
      {std::min(oldBounds.min.x, newBounds.min.x), std::min(oldBounds.min.y, newBounds.min.y)},
      {std::max(oldBounds.max.x, newBounds.max.x), std::max(oldBounds.max.y, newBounds.max.y)}};
  const std::uint64_t version = g.version();
  const int tested = g.UpdateWithinBounds(both, std::span(&block, 1));
  // Some nodes must be tested, but not the whole grid: the joined box covers only x 2 to 9 and y 2
  // to 8.5 of a 16 by 9 grid.
  EXPECT_GT(tested, 0);
  EXPECT_LT(tested, g.nodeCount());
  EXPECT_GT(g.version(), version);
  EXPECT_TRUE(g.IsWalkable(g.NodeAt({7.5f, 4.5f})));
  EXPECT_FALSE(g.IsWalkable(g.NodeAt({2.5f, 8.5f})));
  // The finder was built before the move, so this also shows that it searches the graph as it is
  // now and holds no old copy.
  EXPECT_EQ(finder.FindNodePath(g.NodeAt({1.5f, 4.5f}), g.NodeAt({14.5f, 4.5f})).cost,
            13 * GridGraph::kStraightCost);

  // Within one re-plan interval the agent takes the straight way.
  for (int f = 0; f < 20; ++f) agent.Tick(kFrame);
  EXPECT_FLOAT_EQ(agent.remainingDistance(), kx::Distance(agent.position(), {14.5f, 4.5f}));
  // The remaining path leaves out the agent's own position, so a straight run is just the goal.
  EXPECT_EQ(agent.RemainingPath(), (std::vector<NavVec2>{{14.5f, 4.5f}}));
}

}  // namespace
