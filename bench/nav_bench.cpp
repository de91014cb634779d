// A* on a 200 x 200 grid with scattered obstacles: one search corner to corner, searches between
// random reachable pairs, the smoothed world-point path, and the graph scan itself.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/nav/grid_graph.h"
#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_obstacle.h"

namespace {

// With node size 1 this is also the world extent, so the grid holds 200 x 200 = 40,000 nodes and
// the last node on each axis is centred at 199.5.
constexpr int kSide = 200;  // nodes per side, node size 1 world unit

// The seed is fixed, so each call returns the same 800 shapes, and the shared graph and the scan
// benchmark work on the same obstacles.
std::vector<kx::NavObstacle> ScatteredObstacles() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0.0f, static_cast<float>(kSide));
  std::uniform_real_distribution<float> size(0.5f, 4.0f);
  std::vector<kx::NavObstacle> shapes;
  for (int i = 0; i < 500; ++i)
    shapes.push_back(kx::NavObstacle::Circle({pos(rng), pos(rng)}, size(rng) * 0.5f));
  for (int i = 0; i < 300; ++i) {
    shapes.push_back(
        kx::NavObstacle::Box({pos(rng), pos(rng)}, {size(rng), size(rng) * 2}, pos(rng)));
  }
  return shapes;
}

kx::GridGraph& Graph() {
  static kx::GridGraph graph(
      {.bounds = {{0, 0}, {static_cast<float>(kSide), static_cast<float>(kSide)}},
       .nodeSize = 1.0f});
  // Scans once, on the first call, after `graph` above is built. Later callers reuse the result,
  // and they call Graph() before their timed loops, so no search time includes the scan.
  static const bool scanned = [] {
    const auto shapes = ScatteredObstacles();
    graph.Scan(shapes);
    return true;
  }();
  (void)scanned;
  return graph;
}

// Random pairs of walkable nodes that can reach each other.
std::vector<std::pair<int, int>> Pairs(const kx::GridGraph& g) {
  // Fixed seed: both benchmarks that call this get the same pairs in the same order, so their
  // times can be compared.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> node(0, g.nodeCount() - 1);
  std::vector<std::pair<int, int>> pairs;
  // Draws until 256 pairs pass, so at least one node must be walkable or the loop never ends.
  // Repeated pairs and a == b are allowed.
  while (pairs.size() < 256) {
    const int a = node(rng), b = node(rng);
    if (g.IsWalkable(a) && g.IsWalkable(b) && g.Area(a) == g.Area(b)) pairs.push_back({a, b});
  }
  return pairs;
}

int Blocked(const kx::GridGraph& g) {
  int blocked = 0;
  for (int n = 0; n < g.nodeCount(); ++n) blocked += g.IsWalkable(n) ? 0 : 1;
  return blocked;
}

void BM_AStarCornerToCorner(benchmark::State& state) {
  kx::GridGraph& g = Graph();
  kx::GridPathfinder finder(g);
  const int start = g.NearestWalkable({0.5f, 0.5f});
  // Limiting the goal to the start's area keeps a walkable but cut-off pocket near the far corner
  // from being chosen.
  const int goal = g.NearestWalkable({kSide - 0.5f, kSide - 0.5f}, g.Area(start));
  int expanded = 0;
  std::size_t length = 0;
  for (auto _ : state) {
    kx::GridNodePath path = finder.FindNodePath(start, goal);
    expanded = path.expanded;
    length = path.nodes.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = expanded;
  state.counters["path_nodes"] = static_cast<double>(length);
  state.counters["blocked_pct"] = 100.0 * Blocked(g) / g.nodeCount();
}
BENCHMARK(BM_AStarCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_AStarRandomPairs(benchmark::State& state) {
  kx::GridGraph& g = Graph();
  kx::GridPathfinder finder(g);
  const auto pairs = Pairs(g);
  std::size_t i = 0;
  std::int64_t expanded = 0;
  for (auto _ : state) {
    // Wraps after 256 pairs: 300 iterations run pairs 0 to 43 twice, which weights expanded_avg
    // towards them.
    const auto [a, b] = pairs[i++ % pairs.size()];
    kx::GridNodePath path = finder.FindNodePath(a, b);
    expanded += path.expanded;
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded_avg"] =
      static_cast<double>(expanded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AStarRandomPairs)->Unit(benchmark::kMicrosecond);

void BM_SmoothedPointPath(benchmark::State& state) {
  kx::GridGraph& g = Graph();
  kx::GridPathfinder finder(g);
  const auto pairs = Pairs(g);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [a, b] = pairs[i++ % pairs.size()];
    kx::GridPointPath path = finder.FindPath(g.NodeCentre(a), g.NodeCentre(b));
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_SmoothedPointPath)->Unit(benchmark::kMicrosecond);

void BM_ScanWholeGraph(benchmark::State& state) {
  const auto shapes = ScatteredObstacles();
  // A graph of its own, so rescanning leaves the one from Graph() alone.
  kx::GridGraph g({.bounds = {{0, 0}, {static_cast<float>(kSide), static_cast<float>(kSide)}},
                   .nodeSize = 1.0f});
  for (auto _ : state) {
    g.Scan(shapes);
    // Nothing here reads what Scan stored in the graph, so this makes the compiler treat the
    // writes as observed.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScanWholeGraph)->Unit(benchmark::kMillisecond);

}  // namespace
