// Sensing and targeting: the view cone and its line of sight, the polling rhythm, the radar's
// pick over targets that may have gone, and the rotator's turning and aim.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/fov_2d.h"
#include "battle/radar_with_fov_2d.h"
#include "battle/rotate_with_fov_2d.h"
#include "battle/target_point.h"
#include "battle/target_timer.h"
#include "engine/anim/line_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace {

using kx::GameObject;
using kx::Vector2;
using kx::Vector3;

int Layer(const char* name) {
  return kx::LayerMask::NameToLayer(name);
}

// A machine part the sensors look for: a small circle on the "PlayerBody" layer.
GameObject* MakeTarget(const std::string& name, Vector2 at) {
  GameObject* target = GameObject::Create(name);
  target->SetLayer(Layer("PlayerBody"));
  target->transform()->SetPosition(at);
  target->AddComponent<kx::CircleCollider2D>()->radius = 0.25f;
  return target;
}

// A wall on the "Obstacle" layer: `size` wide and high, centred on `at`.
GameObject* MakeWall(Vector2 at, Vector2 size) {
  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(Layer("Obstacle"));
  wall->transform()->SetPosition(at);
  wall->AddComponent<kx::BoxCollider2D>()->size = size;
  kx::Physics2D::SyncTransforms();  // the new size, before the next physics step
  return wall;
}

// Sensor, radar and rotator on one turret, as a weapon template carries them; the turret turns
// itself and rests along "Base".
constexpr const char* kTurretScene = R"({ "objects": [
  { "name": "Base" },
  { "name": "Turret", "components": [
      { "type": "FOV2D", "viewRadius": 5, "viewAngle": 360,
        "targetMask": ["PlayerBody"], "obstacleMask": ["Obstacle"] },
      { "type": "RadarWithFOV2D" },
      { "type": "RotateWithFOV2D", "objForwardBase": { "ref": "Base" },
        "objRotateTarget": { "ref": "Turret" }, "angleSpeed": 90, "targetAngle": 5 } ] } ] })";

class Sensing : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.Write("scenes/Turret.json", kTurretScene);
    ASSERT_TRUE(h_->LoadScene("Turret"));
    turret_ = h_->Find("Turret");
    ASSERT_NE(turret_, nullptr);
    fov_ = turret_->GetComponent<FOV2D>();
    radar_ = turret_->GetComponent<RadarWithFOV2D>();
    rotator_ = turret_->GetComponent<RotateWithFOV2D>();
    ASSERT_NE(rotator_, nullptr);
  }

  // Runs frames until the next poll has renewed the list and a physics step has read it.
  void NextPoll() {
    const float before = kx::Time::time();
    ASSERT_TRUE(h_->RunUntil([&] { return kx::Time::time() - before >= 0.2f + 1e-4f; }, 60));
    PhysicsStep();
  }
  // Runs frames until one more physics step has run (a frame of 1/60 s may hold none).
  void PhysicsStep() {
    const float before = kx::Time::fixedTime();
    ASSERT_TRUE(h_->RunUntil([&] { return kx::Time::fixedTime() > before; }, 10));
  }

  kx::test::ScratchContent content_;
  std::unique_ptr<kx::test::Harness> h_ = std::make_unique<kx::test::Harness>();
  GameObject* turret_ = nullptr;
  FOV2D* fov_ = nullptr;
  RadarWithFOV2D* radar_ = nullptr;
  RotateWithFOV2D* rotator_ = nullptr;
};

TEST_F(Sensing, TheConeIsStrictlyInsideHalfTheViewAngleAndWallsHideWhatIsBehindThem) {
  struct Case {
    const char* what;
    float viewAngle;
    float sensorRotation;
    Vector2 target;
    bool wall;  // a wall across the middle of the line of sight
    bool seen;
  };
  const Case cases[] = {
      {"straight ahead", 90, 0, {0, 3}, false, true},
      {"on the cone's edge", 90, 0, {2, 2}, false, false},
      {"just inside the edge", 90, 0, {2, 2.05f}, false, true},
      {"out of range", 90, 0, {0, 5.5f}, false, false},
      {"360: beside", 360, 0, {3, 0}, false, true},
      {"360: behind, 180 is not below 180", 360, 0, {0, -3}, false, false},
      {"360: just off behind", 360, 0, {0.05f, -3}, false, true},
      {"a wider value sees behind", 361, 0, {0, -3}, false, true},
      {"turned sensor, ahead", 90, 90, {-3, 0}, false, true},
      {"turned sensor, its old ahead", 90, 90, {0, 3}, false, false},
      {"behind a wall", 90, 0, {0, 3}, true, false},
      {"on the sensor itself", 90, 0, {0, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fov_->viewAngle = c.viewAngle;
    turret_->transform()->SetRotation(c.sensorRotation);
    GameObject* target = MakeTarget("Target", c.target);
    GameObject* wall = c.wall ? MakeWall(c.target * 0.5f, {4, 0.2f}) : nullptr;
    h_->Step();
    fov_->FindVisibleTargets();
    EXPECT_EQ(fov_->isTargetInside, c.seen);
    ASSERT_EQ(fov_->visibleTargets.size(), c.seen ? 1u : 0u);
    if (c.seen) {
      EXPECT_EQ(fov_->visibleTargets[0].Get(), target->transform());
    }
    kx::Object::Destroy(target);
    if (wall != nullptr) kx::Object::Destroy(wall);
  }
}

TEST_F(Sensing, TheLineOfSightEndsAtTheTarget) {
  // A wall just past the target's centre hides nothing; other layers are not targets.
  MakeTarget("Target", {0, 3});
  MakeWall({0, 3.3f}, {4, 0.2f});
  GameObject* stranger = MakeTarget("Stranger", {1, 3});
  stranger->SetLayer(Layer("EnemyWheel"));
  h_->Step();
  fov_->FindVisibleTargets();
  ASSERT_EQ(fov_->visibleTargets.size(), 1u);
  EXPECT_EQ(fov_->visibleTargets[0]->name(), "Target");
}

TEST_F(Sensing, PollsComeEveryFifthOfASecondFromEachEnable) {
  // Loaded at the start: the first poll is 0.2 s later, not before.
  const float enabledAt = kx::Time::time();
  MakeTarget("Target", {0, 3});
  ASSERT_TRUE(h_->RunUntil([&] { return fov_->isTargetInside; }, 60));
  EXPECT_NEAR(kx::Time::time() - enabledAt, 0.2f, 1.0f / 60.0f + 1e-4f);

  // Switched off, the list is no longer renewed; switched on, the next poll is 0.2 s after it.
  turret_->SetActive(false);
  kx::Object::Destroy(h_->Find("Target"));
  h_->Step(30);
  EXPECT_TRUE(fov_->isTargetInside);
  turret_->SetActive(true);
  const float onAt = kx::Time::time();
  ASSERT_TRUE(h_->RunUntil([&] { return !fov_->isTargetInside; }, 60));
  EXPECT_NEAR(kx::Time::time() - onAt, 0.2f, 1.0f / 60.0f + 1e-4f);

  // Switching only the component off and on restarts the rhythm too: no poll from before.
  fov_->SetEnabled(false);
  fov_->SetEnabled(true);
  const float restartAt = kx::Time::time();
  h_->Step(6);  // 0.1 s in: the target appears
  MakeTarget("Target", {0, 3});
  ASSERT_TRUE(h_->RunUntil([&] { return fov_->isTargetInside; }, 60));
  EXPECT_NEAR(kx::Time::time() - restartAt, 0.2f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(Sensing, TheRadarPicksNearestOrFurthestAndTiesKeepTheFirstListed) {
  struct Case {
    const char* what;
    std::vector<Vector2> targets;  // in creation order, so in the listed order
    bool nearest;
    int picked;
  };
  const Case cases[] = {
      {"nearest", {{0, 4}, {2, 0}, {-1, -3}}, true, 1},
      {"furthest", {{0, 3}, {0, 4}, {2, 0}}, false, 1},
      {"nearest tie", {{-3, 0}, {3, 0}, {0, 4}}, true, 0},
      {"nearest tie, other order", {{3, 0}, {-3, 0}, {0, 4}}, true, 0},
      {"furthest tie", {{0, 2}, {-4, 0}, {4, 0}}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radar_->isNearEnemy = c.nearest;
    std::vector<GameObject*> made;
    for (std::size_t i = 0; i < c.targets.size(); ++i)
      made.push_back(MakeTarget("T" + std::to_string(i), c.targets[i]));
    NextPoll();
    ASSERT_EQ(fov_->visibleTargets.size(), c.targets.size());
    EXPECT_EQ(radar_->objTarget.Get(), made[static_cast<std::size_t>(c.picked)]);
    for (GameObject* t : made) kx::Object::Destroy(t);
  }
  NextPoll();
  EXPECT_EQ(radar_->objTarget.Get(), nullptr);
}

TEST_F(Sensing, TargetsGoneSinceThePollAreSkippedButAGoneFirstOneGivesNoTarget) {
  // The copies come from a pool: one sent back counts as gone, like a destroyed one.
  GameObject* prefab = MakeTarget("Part", {0, 0});
  prefab->SetActive(false);
  GameObject* pools = GameObject::Create("Pools");
  auto* manager = pools->AddComponent<KxObjectPoolManager>();
  manager->PoolTable = {{"Part", prefab, nullptr, 0}};  // copies made as taken, in that order
  manager->MakeObjectPool();
  GameObject* first = manager->SpawnObject("Part", {0, 4, 0}, 0.0f, nullptr, 1, 1.0f, false);
  GameObject* second = manager->SpawnObject("Part", {0, 2, 0}, 0.0f, nullptr, 1, 1.0f, false);
  GameObject* third = manager->SpawnObject("Part", {0, 3, 0}, 0.0f, nullptr, 1, 1.0f, false);
  NextPoll();
  ASSERT_EQ(fov_->visibleTargets.size(), 3u);
  ASSERT_EQ(fov_->visibleTargets[0].Get(), first->transform());  // listed by creation
  ASSERT_EQ(radar_->objTarget.Get(), second);

  // Before the next poll: the nearest goes back to its pool and is skipped.
  const float polledAt = kx::Time::time();
  manager->SaveObject("Part", second, false);
  PhysicsStep();
  EXPECT_EQ(radar_->objTarget.Get(), third);

  // The first listed one is destroyed: no target until the next poll, then the one left.
  kx::Object::Destroy(first);
  PhysicsStep();
  EXPECT_EQ(radar_->objTarget.Get(), nullptr);
  EXPECT_EQ(radar_->GetFurthermostTarget(), nullptr);
  ASSERT_LT(kx::Time::time() - polledAt, 0.2f);
  NextPoll();
  ASSERT_EQ(fov_->visibleTargets.size(), 1u);
  EXPECT_EQ(radar_->objTarget.Get(), third);
}

TEST_F(Sensing, TheRotatorTurnsAtItsSpeedAndAimsWithinItsTolerance) {
  h_->SetFrameSeconds(0.02);  // one physics step per frame
  // No object to turn: never aimed.
  kx::Ref<GameObject> turning = rotator_->objRotateTarget;
  rotator_->objRotateTarget = nullptr;
  MakeTarget("Target", {3, 0});  // 90 degrees to the right
  NextPoll();
  ASSERT_NE(rotator_->GetTarget(), nullptr);
  EXPECT_FALSE(rotator_->lookTarget);
  EXPECT_EQ(turret_->transform()->rotation(), 0.0f);

  // 1.8 degrees a step: within 5 degrees after 48 steps (0.96 s, the first step past 85/90 s),
  // on the target after 50 (1 s), and there it stays.
  rotator_->objRotateTarget = turning;
  int steps = 0;
  for (; steps < 47; ++steps) h_->Step();
  EXPECT_FALSE(rotator_->lookTarget);
  EXPECT_NEAR(turret_->transform()->rotation(), -84.6f, 1e-3f);
  h_->Step();
  EXPECT_TRUE(rotator_->lookTarget);
  h_->Step();
  EXPECT_NEAR(turret_->transform()->rotation(), -88.2f, 1e-3f);
  h_->Step();
  EXPECT_FLOAT_EQ(turret_->transform()->rotation(), -90.0f);
  h_->Step(10);
  EXPECT_FLOAT_EQ(turret_->transform()->rotation(), -90.0f);
  EXPECT_TRUE(rotator_->lookTarget);

  // The target gone: back toward the rest direction at the same speed, never aimed.
  kx::Object::Destroy(h_->Find("Target"));
  NextPoll();
  EXPECT_EQ(rotator_->GetTarget(), nullptr);
  EXPECT_FALSE(rotator_->lookTarget);
  const float back = turret_->transform()->rotation();
  EXPECT_GT(back, -90.0f);
  h_->Step();
  EXPECT_NEAR(turret_->transform()->rotation() - back, 1.8f, 1e-3f);
  h_->Step(60);
  EXPECT_FLOAT_EQ(turret_->transform()->rotation(), 0.0f);
  EXPECT_FALSE(rotator_->lookTarget);
}

TEST_F(Sensing, ATargetOnTheTurretKeepsItsFacing) {
  // The direction to it is zero: the sensor sees it and the turret neither turns nor breaks.
  h_->Find("Base")->transform()->SetRotation(30.0f);
  turret_->transform()->SetRotation(30.0f);
  MakeTarget("Target", {0, 0});
  NextPoll();
  ASSERT_EQ(fov_->visibleTargets.size(), 1u);
  h_->Step(5);
  EXPECT_FLOAT_EQ(turret_->transform()->rotation(), 30.0f);
  EXPECT_TRUE(rotator_->lookTarget);
}

TEST_F(Sensing, TheFarthestPickIsSetThroughTheRotator) {
  rotator_->SetNearEnemy(false);
  GameObject* near = MakeTarget("Near", {0, 2});
  GameObject* far = MakeTarget("Far", {0, 4});
  NextPoll();
  EXPECT_EQ(rotator_->GetTarget(), far);
  rotator_->SetNearEnemy(true);
  PhysicsStep();
  EXPECT_EQ(rotator_->GetTarget(), near);
}

TEST_F(Sensing, APooledTurretStillSensesAfterARoundTrip) {
  // A return ends every handle into the copy, the sensor its radar holds included.
  GameObject* prefab = kx::Object::Instantiate(turret_);
  prefab->SetActive(false);
  kx::Object::Destroy(turret_);
  GameObject* pools = GameObject::Create("Pools");
  auto* manager = pools->AddComponent<KxObjectPoolManager>();
  manager->PoolTable = {{"Turret", prefab, nullptr, 1}};
  manager->MakeObjectPool();
  GameObject* target = MakeTarget("Target", {0, 3});

  GameObject* copy = manager->SpawnObject("Turret", {}, 0.0f, nullptr, 1, 1.0f, false);
  ASSERT_NE(copy, nullptr);
  radar_ = copy->GetComponent<RadarWithFOV2D>();
  NextPoll();
  ASSERT_EQ(radar_->objTarget.Get(), target);
  manager->SaveObject("Turret", copy, false);
  ASSERT_EQ(manager->SpawnObject("Turret", {}, 0.0f, nullptr, 1, 1.0f, false), copy);
  NextPoll();
  EXPECT_EQ(radar_->objTarget.Get(), target);
  EXPECT_TRUE(copy->GetComponent<RotateWithFOV2D>()->lookTarget);
}

TEST(TargetPointTest, TheMarkerLineRunsFromTheShellToTheLandingSpot) {
  kx::test::Harness h;
  GameObject* marker = GameObject::Create("TargetPoint");
  kx::LineRenderer* line = marker->AddComponent<kx::LineRenderer>();
  TargetPoint* point = marker->AddComponent<TargetPoint>();
  point->SetLineRenderer({1, 2}, {5, 6});
  EXPECT_EQ(point->lineRenderer.Get(), line);
  EXPECT_EQ(line->GetPosition(0), (Vector3{1, 2, 0}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{5, 6, 0}));
  point->UpdateLineRenderer({3, 4});
  EXPECT_EQ(line->GetPosition(0), (Vector3{3, 4, 0}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{5, 6, 0}));

  // A contact entry starts at 0 and reads empty once its part is gone.
  GameObject* part = MakeTarget("Part", {0, 0});
  TargetTimer entry(part);
  EXPECT_EQ(entry.timer, 0.0f);
  kx::Object::Destroy(part);
  h.Step();
  EXPECT_EQ(entry.objTarget.Get(), nullptr);
}

}  // namespace
