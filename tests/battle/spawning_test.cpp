// Spawn points in a walled arena: the weighted choice, respawn timing, sectors closing and
// reopening, event slots, a boss's adds, and the links that must never reach a copy that has
// gone back to its pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/enemy.h"
#include "battle/fov_2d.h"
#include "battle/mecha_body.h"
#include "battle/relative_spawn_point.h"
#include "battle/spawn_manager.h"
#include "battle/spawn_point.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "tests/battle/enemy_stage.h"

namespace {

using battle_test::EnemyStage;
using battle_test::Packet;

/// Seconds a spawn waits for the shipped respawn effect.
constexpr float kEffectSeconds = 0.6f;

class Spawning : public EnemyStage {
 protected:
  /// A still enemy pool (no patrol, defensive) under `key`.
  void StillPool(const std::string& key, const char* path = battle_test::kNormalEnemy,
                 int count = 1) {
    AddPool(key,
            Variant(path,
                    [](Enemy& e) {
                      e.canPatrol = false;
                      e.eEnemyPersonality = EEnemyPersonality::Defensive;
                    }),
            count);
  }

  static Enemy* Linked(const SpawnPoint* point, std::size_t slot = 0) {
    const kx::GameObject* obj = point->spawnerInfos[slot].objLinkedObject.Get();
    return obj != nullptr ? obj->GetComponent<Enemy>() : nullptr;
  }

  /// The player's sight of a point: a sensor that sees the player's body within `radius`.
  static void LooksForThePlayer(SpawnPoint* point, float radius) {
    FOV2D* fov = point->gameObject()->AddComponent<FOV2D>();
    fov->viewRadius = radius;
    fov->viewAngle = 360;
    fov->targetMask.value = kx::LayerMask::GetMask({"PlayerBody"});
    point->fov2d = fov;
    point->notFovCheck = false;
  }
};

}  // namespace

TEST_F(Spawning, TheRunningSumMustExceedTheDrawAndTheTotalGivesTheFirstKey) {
  SpawnPoint* point = AddPoint("A", {Key("a", 100), Key("none", 0), Key("b", 300)}, {});
  struct Case {
    float rand;
    int index;
  };
  for (const Case& c : {Case{0, 0}, Case{99.99f, 0}, Case{100, 2}, Case{399.9f, 2}, Case{400, 0}}) {
    EXPECT_EQ(point->GetIntervalIndex(c.rand), c.index) << c.rand;
  }
  StartSpawning("A");
  EXPECT_FLOAT_EQ(point->spawnKeyPercentTotal, 400);
  EXPECT_FLOAT_EQ(point->percentRatio, 4);
}

TEST_F(Spawning, WeightsOfOneToThreeSpawnOneToThreeAndWeightZeroNever) {
  AddPool("a", Plain("MarkA"), 1);
  AddPool("none", Plain("MarkNone"), 1);
  AddPool("b", Plain("MarkB"), 1);
  AddPool("only", Plain("MarkOnly"), 1);
  constexpr int kSpawns = 400;
  const std::vector<kx::Vector2> slots(kSpawns, kx::Vector2{0, 0});
  SpawnPoint* mixed = AddPoint("A", {Key("a", 100), Key("none", 0), Key("b", 300)}, slots);
  SpawnPoint* single = AddPoint("A", {Key("only", 100)}, {{1, 1}, {2, 2}, {3, 3}});
  for (SpawnerInfo& slot : mixed->spawnerInfos) slot.canRecycle = false;
  StartSpawning("A");
  Seconds(kEffectSeconds + 0.2f);
  const int a = static_cast<int>(pools->ActiveObjects["a"].size());
  const int b = static_cast<int>(pools->ActiveObjects["b"].size());
  EXPECT_EQ(a + b, kSpawns);
  EXPECT_TRUE(pools->ActiveObjects["none"].empty());
  // Three in four: 300 expected, the standard deviation about 9.
  EXPECT_GT(b, 270);
  EXPECT_LT(b, 330);
  EXPECT_EQ(pools->ActiveObjects["only"].size(), single->spawnerInfos.size());
}

TEST_F(Spawning, ASlotRespawnsTenSecondsAfterItsDeathOnlyWhileOpenAndInView) {
  StillPool("Normal");
  SpawnPoint* point = AddPoint("A", {Key("Normal")}, {{0, 0}});
  LooksForThePlayer(point, 4);
  MovePlayer({2, 0});
  StartSpawning("A");
  ASSERT_TRUE(Within(1, [&] { return point->spawnerInfos[0].isLinked; }));
  Enemy* enemy = Linked(point);
  ASSERT_NE(enemy, nullptr);

  // In view: ten seconds from the death, the effect's wait included (the timer also ran during
  // the first spawn's wait: 0.2 s to the sensor's first poll and the effect).
  enemy->SaveEnemy();
  Seconds(9.5f);
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  ASSERT_TRUE(Within(1.3f, [&] { return point->spawnerInfos[0].isLinked; }));

  // Out of view: the timer runs out, but nothing spawns until the player comes back.
  Linked(point)->SaveEnemy();
  MovePlayer(kOutOfSight);
  Seconds(12);
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  EXPECT_TRUE(point->spawnerInfos[0].canActive);
  MovePlayer({2, 0});
  ASSERT_TRUE(Within(1.2f, [&] { return point->spawnerInfos[0].isLinked; }));

  // A closed sector spawns nothing.
  Linked(point)->SaveEnemy();
  spawnManager->OpenSpawnPoint("B");
  Seconds(12);
  EXPECT_TRUE(pools->ActiveObjects["Normal"].empty());
}

TEST_F(Spawning, AClosedSectorKeepsItsEnemiesOffAndItsTimersWaitForItsReopening) {
  StillPool("Normal", battle_test::kNormalEnemy, 2);
  SpawnPoint* point = AddPoint("A", {Key("Normal")}, {{0, 0}});
  StartSpawning("A");
  ASSERT_TRUE(Within(1, [&] { return point->spawnerInfos[0].isLinked; }));
  Enemy* enemy = Linked(point);
  kx::GameObject* obj = enemy->gameObject();

  spawnManager->OpenSpawnPoint("B");
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(enemy->isLive);
  EXPECT_FALSE(enemy->objHUD->activeSelf());
  spawnManager->OpenSpawnPoint("A");
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_TRUE(enemy->objHUD->activeSelf());

  // Killed while its sector is closed (as a boss's add may be): the slot stays linked, even
  // once the copy is back in its pool, and its timer waits.
  spawnManager->OpenSpawnPoint("B");
  enemy->SaveEnemy();
  Seconds(12);
  EXPECT_TRUE(point->spawnerInfos[0].isLinked);
  EXPECT_FALSE(point->spawnerInfos[0].objLinkedObject);
  EXPECT_FALSE(point->spawnerInfos[0].canActive);
  spawnManager->OpenSpawnPoint("A");
  Seconds(9);
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  ASSERT_TRUE(Within(2, [&] { return point->spawnerInfos[0].isLinked; }));
}

TEST_F(Spawning, AStaleSlotNeverSwitchesACopyServingAnotherPoint) {
  StillPool("Normal");  // one copy: the second point gets the first point's old enemy
  SpawnPoint* second = AddPoint("B", {Key("Normal")}, {{4, 0}});
  SpawnPoint* first = AddPoint("A", {Key("Normal")}, {{-4, 0}});
  first->spawnerInfos[0].canRecycle = false;
  second->spawnerInfos[0].canRecycle = false;
  second->delayTime = 5.5f;  // spawns once the first point's copy is back in the pool
  StartSpawning("A");
  ASSERT_TRUE(Within(1, [&] { return first->spawnerInfos[0].isLinked; }));
  kx::GameObject* copy = first->spawnerInfos[0].objLinkedObject.Get();
  Linked(first)->SaveEnemy();
  spawnManager->OpenSpawnPoint("B");  // closed before its living check saw the death
  ASSERT_TRUE(Within(7, [&] { return second->spawnerInfos[0].isLinked; }));
  ASSERT_EQ(second->spawnerInfos[0].objLinkedObject.Get(), copy);
  EXPECT_TRUE(first->spawnerInfos[0].isLinked);

  // The second point closes, the first reopens: the copy stays off with its own sector...
  spawnManager->OpenSpawnPoint("A");
  EXPECT_FALSE(copy->activeSelf());
  h->Step();
  EXPECT_FALSE(first->spawnerInfos[0].isLinked);  // freed by its living check
  // ...and the first closing again leaves it on with its own.
  spawnManager->OpenSpawnPoint("B");
  spawnManager->OpenSpawnPoint("A");
  spawnManager->OpenSpawnPoint("B");
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_TRUE(copy->GetComponent<Enemy>()->isLive);
}

TEST_F(Spawning, AControllerTutorialSlotRaisesItsEventOnceAndNeverSpawns) {
  StillPool("Normal");
  SpawnPoint* point = AddPoint("A", {Key("Normal")}, {{0, 0}});
  point->spawnerInfos[0].hasEvent = true;
  point->spawnerInfos[0].eventKey = "ControllerTutorial";
  point->spawnerInfos[0].spawnTimer = 2;
  ui->objTutoControl = kx::GameObject::Create("TutoControl");
  ui->objTutoControl->SetActive(false);
  StartSpawning("A");
  Seconds(5);
  ASSERT_TRUE(ui->objTutoControl->activeSelf());
  ui->TutoControlSave();
  Seconds(5);
  EXPECT_FALSE(ui->objTutoControl->activeSelf());  // raised once
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  EXPECT_TRUE(pools->ActiveObjects["Normal"].empty());
}

TEST_F(Spawning, ADelayCountsOnlyWhileThePlayerIsInViewAndOnlyOnce) {
  StillPool("Normal");
  SpawnPoint* point = AddPoint("A", {Key("Normal")}, {{0, 0}});
  LooksForThePlayer(point, 4);
  point->delayTime = 3;
  StartSpawning("A");
  Seconds(5);  // out of view: the delay waits
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  MovePlayer({2, 0});
  Seconds(3.2f);  // the first poll, then three seconds in view
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  ASSERT_TRUE(Within(1.2f, [&] { return point->spawnerInfos[0].isLinked; }));
  EXPECT_TRUE(point->obstacleCheck);
  EXPECT_LE(point->delayTime, 0);
  // Not again: the respawn comes ten seconds after the death.
  Linked(point)->SaveEnemy();
  ASSERT_TRUE(Within(10.8f, [&] { return point->spawnerInfos[0].isLinked; }));
}

TEST_F(Spawning, AMissingPoolOrNoKeysSpawnNothingAndLeaveTheSlotFree) {
  SpawnPoint* unknown = AddPoint("A", {Key("NoSuchPool")}, {{0, 0}});
  SpawnPoint* empty = AddPoint("A", {Key("")}, {{1, 0}});
  SpawnPoint* none = AddPoint("A", {}, {{2, 0}});
  StartSpawning("A");
  Seconds(2);
  for (const SpawnPoint* point : {unknown, empty, none}) {
    EXPECT_FALSE(point->spawnerInfos[0].isLinked);
    EXPECT_FALSE(point->spawnerInfos[0].objLinkedObject);
  }
  EXPECT_TRUE(h->HasLine("SpawnPoint: no pool gives \"NoSuchPool\"; nothing spawned"));
  // Their timers run again: the next attempt ten seconds on.
  EXPECT_GT(unknown->spawnerInfos[0].addTimer, 1.0f);
}

TEST_F(Spawning, ABossBannerNamesTheBossAndItsAddsComeAtTheirStepsAndDieWithIt) {
  StillPool("Boss", battle_test::kBossEnemy);
  StillPool("Add", battle_test::kAddEnemy, 4);
  StillPool("Other", battle_test::kAddEnemy, 1);
  kx::GameObject* relativeObject = kx::GameObject::Create("Relative");
  relativeObject->SetActive(false);
  RelativeSpawnPoint* relative = relativeObject->AddComponent<RelativeSpawnPoint>();
  auto group = [](float hpStep, std::vector<kx::Vector2> at) {
    GroupSpawn g;
    g.hpStep = hpStep;
    g.spawnKey = "Add";
    for (const kx::Vector2& p : at) {
      kx::GameObject* point = kx::GameObject::Create("AddPoint");
      point->transform()->SetPosition(p);
      g.objPoint.emplace_back(point);
    }
    return g;
  };
  relative->pointList = {group(70, {{-3, 3}, {3, 3}}), group(30, {{0, 5}})};
  SpawnKeyInfo bossKey = Key("Boss");
  bossKey.isRelativeSpwaner = true;
  bossKey.objRelativeSpawner = relativeObject;
  SpawnPoint* point = AddPoint("A", {bossKey}, {{0, 0}});
  point->spawnerInfos[0].canRecycle = false;
  StartSpawning("A");
  ASSERT_TRUE(Within(1, [&] { return point->spawnerInfos[0].isLinked; }));
  Enemy* boss = Linked(point);
  EXPECT_TRUE(ui->objWarningBox->activeSelf());
  EXPECT_EQ(ui->bossName->text, rss->GetBossNameData(boss->bossCode)->names.front());
  EXPECT_TRUE(ui->objBossHP->activeSelf());
  EXPECT_FLOAT_EQ(ui->uiGage->fillAmount, 1);
  EXPECT_TRUE(relativeObject->activeSelf());
  EXPECT_TRUE(relative->isReady);

  MechaBody* body = boss->objBody->GetComponent<MechaBody>();
  const auto hitTo = [&](float percent) {
    body->playStatus.UseHP = static_cast<float>(body->entityStatus.HP) * percent / 100.0f;
    boss->MechaHitProgress(0);
  };
  hitTo(71);
  Seconds(1);
  EXPECT_TRUE(pools->ActiveObjects["Add"].empty());
  hitTo(70);
  Seconds(1);
  EXPECT_EQ(pools->ActiveObjects["Add"].size(), 2u);
  EXPECT_NEAR(ui->uiGage->fillAmount, 0.7f, 0.01f);
  hitTo(30);
  Seconds(1);
  EXPECT_EQ(pools->ActiveObjects["Add"].size(), 3u);
  hitTo(10);
  Seconds(1);
  EXPECT_EQ(pools->ActiveObjects["Add"].size(), 3u);  // each group comes once

  // One add dies early and goes back to its pool; the other two die with the boss.
  relative->pointList[1].objLink[0]->GetComponent<Enemy>()->SaveEnemy();
  Seconds(5.2f);
  const int killsBefore = ui->questCount.enemyKill;
  body->TrueHit(Packet(1e7f, 0, 0, 0));
  h->Step();
  EXPECT_FALSE(relative->isReady);
  EXPECT_EQ(ui->questCount.bossKill, 1);
  EXPECT_EQ(ui->questCount.enemyKill, killsBefore + 2);  // the two adds still alive
  for (const kx::Ref<kx::GameObject>& add : relative->pointList[0].objLink)
    EXPECT_FALSE(add->GetComponent<Enemy>()->isLive);
}

TEST_F(Spawning, AReusedAddServingAnotherPointSurvivesTheBossThatOnceOwnedIt) {
  StillPool("Boss", battle_test::kBossEnemy);
  StillPool("Add", battle_test::kAddEnemy, 1);
  kx::GameObject* relativeObject = kx::GameObject::Create("Relative");
  RelativeSpawnPoint* relative = relativeObject->AddComponent<RelativeSpawnPoint>();
  GroupSpawn g;
  g.hpStep = 90;
  g.spawnKey = "Add";
  kx::GameObject* addPoint = kx::GameObject::Create("AddPoint");
  addPoint->transform()->SetPosition({3, 3});
  g.objPoint.emplace_back(addPoint);
  relative->pointList = {g};
  Enemy* boss = SpawnEnemy("Boss", {0, 0});
  ASSERT_NE(boss, nullptr);
  relative->LinkGameObject(boss->gameObject());
  MechaBody* body = boss->objBody->GetComponent<MechaBody>();
  body->playStatus.UseHP = static_cast<float>(body->entityStatus.HP) * 0.5f;
  ASSERT_TRUE(Within(1.5f, [&] { return relative->pointList[0].objLink.size() == 1; }));
  kx::GameObject* copy = relative->pointList[0].objLink[0].Get();
  copy->GetComponent<Enemy>()->SaveEnemy();
  Seconds(5.2f);  // back in its pool

  SpawnPoint* point = AddPoint("A", {Key("Add")}, {{-4, 0}});
  point->spawnerInfos[0].canRecycle = false;
  StartSpawning("A");
  ASSERT_TRUE(Within(1, [&] { return point->spawnerInfos[0].isLinked; }));
  ASSERT_EQ(point->spawnerInfos[0].objLinkedObject.Get(), copy);
  body->TrueHit(Packet(1e7f, 0, 0, 0));
  h->Step();
  EXPECT_FALSE(relative->isReady);
  EXPECT_TRUE(copy->GetComponent<Enemy>()->isLive);
  EXPECT_EQ(ui->questCount.enemyKill, 1);  // the early add only
}

TEST_F(Spawning, TheSuperSnipeTargetIsTheVisibleEnemyWithTheMostBodyHealth) {
  StillPool("Normal", battle_test::kNormalEnemy, 3);
  SpawnPoint* near = AddPoint("A", {Key("Normal")}, {{-2, 0}, {2, 0}});
  SpawnPoint* far = AddPoint("A", {Key("Normal")}, {{60, 60}});  // off the camera's view
  for (SpawnPoint* p : {near, far})
    for (SpawnerInfo& slot : p->spawnerInfos) slot.canRecycle = false;
  StartSpawning("A");
  ASSERT_TRUE(
      Within(1, [&] { return near->spawnerInfos[1].isLinked && far->spawnerInfos[0].isLinked; }));
  const auto bodyOf = [](const SpawnPoint* p, std::size_t i) {
    return Linked(p, i)->objBody->GetComponent<MechaBody>();
  };
  bodyOf(near, 0)->playStatus.UseHP = 50;
  bodyOf(near, 1)->playStatus.UseHP = 80;
  bodyOf(far, 0)->playStatus.UseHP = 500;
  h->Step();
  EXPECT_EQ(spawnManager->GetHighHPTarget(), bodyOf(near, 1)->gameObject());
  spawnManager->OpenSpawnPoint("B");
  EXPECT_EQ(spawnManager->GetHighHPTarget(), nullptr);
}

TEST_F(Spawning, AClearedStageSpawnsNothingMoreEvenMidEffect) {
  StillPool("Normal");
  SpawnPoint* point = AddPoint("A", {Key("Normal")}, {{0, 0}});
  StartSpawning("A");
  Seconds(0.2f);  // the spawn waits for its effect
  stage->gameClear = true;
  Seconds(2);
  EXPECT_FALSE(point->spawnerInfos[0].isLinked);
  EXPECT_TRUE(pools->ActiveObjects["Normal"].empty());
}
