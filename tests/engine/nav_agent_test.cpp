/*
 * Steps whole game scenes and checks that NavAgent steers an object round colliders picked out by
 * a NavGrid's layer mask. The helpers build a grid and walls in code, the tests let a harness
 * advance frames, and the results are read back from the transform, the agent and the grid's
 * graph. One test changes the obstacles while the scene runs, and the last builds a similar scene
 * from JSON. Objects and components are set up before the frames that use them, because the graph
 * is read only after a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/nav/grid_graph.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace {

using kx::GameObject;
using kx::NavAgent;
using kx::NavGrid;
using kx::Physics2D;
using kx::Vector2;
using kx::Vector3;

constexpr int kObstacleLayer = 16;

// The mask holds the single bit 1 << 16, so just colliders on kObstacleLayer count as obstacles.
// At 0.25 units a node, a side of 12 units spans 48 nodes.
GameObject* MakeGrid(Vector2 size) {
  GameObject* go = GameObject::Create("Grid");
  auto* grid = go->AddComponent<NavGrid>();
  grid->size = size;
  grid->nodeSize = 0.25f;
  grid->obstacleLayers = kx::LayerMask{1u << kObstacleLayer};
  return go;
}

// The layer is what makes the box an obstacle: it must match the grid's mask. Size is the full
// extent, so {1, 4} at the origin covers x -0.5 to 0.5 and y -2 to 2.
GameObject* MakeWall(Vector2 at, Vector2 size) {
  GameObject* go = GameObject::Create("Wall");
  go->SetLayer(kObstacleLayer);
  go->transform()->SetPosition({at.x, at.y, 0});
  go->AddComponent<kx::BoxCollider2D>()->size = size;
  return go;
}

TEST(NavAgentComponent, GoesAroundAnObstacleColliderAndStopsDead) {
  // The same run must hold for both ways of moving the object, with a fresh harness each round so
  // that nothing carries over.
  for (const bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "moved through its Rigidbody2D" : "moved through its Transform");
    kx::test::Harness h;
    MakeGrid({12, 8});
    MakeWall({0, 0}, {1, 4});
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition({-4, 0, 0});
    if (withBody) {
      go->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Kinematic;
      go->AddComponent<kx::CircleCollider2D>()->radius = 0.2f;
    }
    auto* agent = go->AddComponent<NavAgent>();
    agent->maxSpeed = 3.0f;
    agent->endReachedDistance = 0.1f;
    // Without a destination the distance is infinite rather than zero, so an idle agent can't be
    // mistaken for one that has arrived.
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    EXPECT_FALSE(agent->hasPath());
    agent->destination = {4, 0, 0};

    // The start and the goal both lie on y = 0 and the wall ends at |y| = 2, so a highest |y|
    // above 2 shows that the agent passed an end of it.
    float highest = 0.0f;
    bool crossedWall = false;
    const bool arrived = h.RunUntil(
        [&] {
          const Vector3 p = go->transform()->position();
          highest = std::max(highest, std::fabs(p.y));
          // Probes the object's centre after a step, not its whole outline, so brushing the wall
          // with the radius would not count as crossing.
          if (Physics2D::OverlapPoint({p.x, p.y}, kx::LayerMask{1u << kObstacleLayer}))
            crossedWall = true;
          return agent->reachedEndOfPath();
        },
        600);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(highest, 2.0f);  // it went round the end of the wall
    // The extra steps give the agent time to drift if it were still moving. The position is then
    // compared exactly across three more, which a slow creep would fail.
    h.Step(3);
    const Vector3 end = go->transform()->position();
    EXPECT_LE(Vector2::Distance({end.x, end.y}, {4, 0}), 0.1f + 1e-4f);
    EXPECT_EQ(agent->velocity(), (Vector2{0, 0}));
    h.Step(3);
    EXPECT_EQ(go->transform()->position(), end);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LE(agent->remainingDistance(), 0.1f + 1e-4f);
  }
}

TEST(NavAgentComponent, GridUpdatesWithinBoundsFromNewObstacles) {
  kx::test::Harness h;
  auto* grid = MakeGrid({8, 8})->GetComponent<NavGrid>();
  h.Step();
  ASSERT_NE(grid->graph(), nullptr);
  // This reference is used again after UpdateGraphs, so the test relies on updates changing the
  // same graph in place.
  kx::GridGraph& g = *grid->graph();
  // The wall added below covers 0.5 to 1.5 on both axes, so this node is free now and blocked
  // after the update.
  const int node = g.NodeAt({1.1f, 1.1f});
  EXPECT_TRUE(g.IsWalkable(node));
  GameObject* wall = MakeWall({1, 1}, {1, 1});
  // A trigger on the obstacle layer blocks nothing.
  GameObject* zone = MakeWall({-2, -2}, {1, 1});
  zone->GetComponent<kx::BoxCollider2D>()->isTrigger = true;
  const auto box = wall->GetComponent<kx::BoxCollider2D>();
  h.Step();
  EXPECT_GT(grid->UpdateGraphs(box->bounds()), 0);
  EXPECT_FALSE(g.IsWalkable(node));
  grid->UpdateGraphs(zone->GetComponent<kx::BoxCollider2D>()->bounds());
  // The point lies inside the trigger's square, -2.5 to -1.5 on both axes, so it would be blocked
  // if triggers counted.
  EXPECT_TRUE(g.IsWalkable(g.NodeAt({-1.9f, -1.9f})));
}

}  // namespace

namespace {

// The whole set-up as data: a grid, a wall on "Obstacle", an agent chasing a marker, and a
// layer table that keeps the agent's layer off the wall.
TEST(NavAgentComponent, SceneDocumentsSetUpGridAgentBodiesAndLayerTable) {
  kx::test::ScratchContent content;
  content.Write("project/physics.json",
                R"({ "gravity": [0, 0], "ignore": [["Player", "Obstacle"]] })");
  content.Write("scenes/Chase.json", R"({ "objects": [
    { "name": "Grid", "components": [
        { "type": "NavGrid", "size": [12, 8], "nodeSize": 0.25, "obstacleLayers": ["Obstacle"] } ] },
    { "name": "Wall", "layer": "Obstacle", "components": [
        { "type": "BoxCollider2D", "size": [1, 4] } ] },
    { "name": "Marker", "position": [4, 0] },
    { "name": "Enemy", "layer": "Player", "position": [-4, 0], "components": [
        { "type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0 },
        { "type": "CapsuleCollider2D", "size": [0.3, 0.5] },
        { "type": "NavAgent", "maxSpeed": 3, "endReachedDistance": 0.1,
          "target": { "ref": "Marker" } } ] } ] })");
  // The physics file has to be on disk before this call for its ignore table to be in force when
  // the scene loads.
  kx::PhysicsSettings::Reload();
  {
    // The inner block ends the harness, and the scene with it, before the settings are loaded
    // again.
    kx::test::Harness h;
    ASSERT_TRUE(h.LoadScene("Chase"));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kx::LayerMask::NameToLayer("Player"),
                                                   kx::LayerMask::NameToLayer("Obstacle")));
    auto* agent = h.Find("Enemy")->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return agent->reachedEndOfPath(); }, 600));
    const Vector3 p = h.Find("Enemy")->transform()->position();
    // The agent may stop 0.1 short of the marker at x = 4; the other 0.01 is slack for rounding.
    EXPECT_NEAR(p.x, 4.0f, 0.11f);
    EXPECT_EQ(h.Find("Enemy")->GetComponent<kx::Rigidbody2D>()->bodyType,
              kx::RigidbodyType2D::Kinematic);
  }
  kx::PhysicsSettings::Reload();
}

}  // namespace
