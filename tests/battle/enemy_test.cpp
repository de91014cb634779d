// Enemies in a walled arena, from the shipped enemy templates: what they do about a player in
// sight, patrols, backing off, hits, kills and the stage clear they may bring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/ai_target_marker.h"
#include "battle/enemy.h"
#include "battle/enemy_states.h"
#include "battle/fov_2d.h"
#include "battle/hud_pack.h"
#include "battle/mecha_body.h"
#include "engine/core/transform.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "tests/battle/enemy_stage.h"

namespace {

using battle_test::EnemyStage;
using battle_test::kFinalBossEnemy;
using battle_test::kNormalEnemy;
using battle_test::Packet;

// Converting the world position to Vector2 drops z, so callers measure distances in the map plane.
kx::Vector2 SteeringAt(const Enemy* enemy) {
  return enemy->objSteering->transform()->position();
}

// The path follows the marker's transform, so this is the spot the enemy is currently sent to, not
// where it stands.
kx::Vector2 MarkerAt(const Enemy* enemy) {
  return enemy->targetMarker->transform()->position();
}

MechaBody* BodyOf(const Enemy* enemy) {
  return enemy->objBody->GetComponent<MechaBody>();
}

// Adds up the active objects under every key of the UI pools, whatever they are, so a result means
// something only as the difference from an earlier count.
int DamageNumbersOut() {
  int out = 0;
  for (const auto& [key, list] : KxUIObjectPoolManager::instance->ActiveObjects)
    out += static_cast<int>(list.size());
  return out;
}

class Enemies : public EnemyStage {
 protected:
  /// A still enemy (no patrol) of `personality` at the arena's centre.
  Enemy* StillEnemy(EEnemyPersonality personality) {
    // The pool key is fixed, so a test calls this once. The personality is set on the switched-off
    // variant before the pool copies it, so the enemy has it from its first step.
    AddPool("Still", Variant(kNormalEnemy, [personality](Enemy& e) {
              e.eEnemyPersonality = personality;
              // With no patrol, a change of state can be put down to what the test does to the
              // enemy.
              e.canPatrol = false;
            }));
    Enemy* enemy = SpawnEnemy("Still", {0, 0});
    // ASSERT_NE cannot stand in a function that returns a value, so a failed spawn is recorded
    // here and the null is still handed back.
    EXPECT_NE(enemy, nullptr);
    return enemy;
  }
};

}  // namespace

TEST_F(Enemies, ATemplateSpawnsWholeAtItsPointWithABarAndItsLevelData) {
  AddPool("Normal", kNormalEnemy);
  Enemy* enemy = SpawnEnemy("Normal", {2, 3}, 4);
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->isLive);
  EXPECT_TRUE(InState(enemy, EnemyIdleState::Instance()));
  EXPECT_EQ(enemy->spawnPoint, kx::Vector3(2, 3, 0));
  EXPECT_EQ(enemy->entityLevel, 4);
  EXPECT_GT(enemy->originHP, 0);
  EXPECT_EQ(enemy->totalHP, enemy->originHP);
  // The reward is read from the experience table at spawn, by the level handed in, not at the
  // kill.
  EXPECT_EQ(enemy->rewardExp, rss->GetEnemyExpInfo(4)->commonExp);
  EXPECT_FLOAT_EQ(enemy->attackRange, enemy->objBody->GetComponent<FOV2D>()->viewRadius);
  ASSERT_TRUE(enemy->objHUD);
  EXPECT_TRUE(enemy->objHUD->activeSelf());
  EXPECT_EQ(enemy->objHUD->GetComponent<HUDPack>()->level->text, "4");
  EXPECT_EQ(BodyOf(enemy)->rootEnemy.Get(), enemy);
  // The agent is tied to the marker, so sending the enemy somewhere means moving the marker.
  EXPECT_EQ(enemy->path->target.Get(), enemy->targetMarker->transform());
}

TEST_F(Enemies, ADefensiveEnemyChasesOnlyOnceHitAndIsDefensiveAgainAtHome) {
  Enemy* enemy = StillEnemy(EEnemyPersonality::Defensive);
  // Three units is close enough to be seen: the player stays here through the hit below and is
  // then chased, so during this second the personality alone holds the enemy back.
  MovePlayer({3, 0});
  Seconds(1);
  EXPECT_TRUE(InState(enemy, EnemyIdleState::Instance()));
  EXPECT_FALSE(enemy->objTarget);

  BodyOf(enemy)->Hit(Packet(10, 0, 0, 0), 1);
  // The hit changes the personality at once, within the call; the chase itself needs some steps,
  // so it gets up to a second.
  EXPECT_EQ(enemy->eEnemyPersonality, EEnemyPersonality::Aggressive);
  ASSERT_TRUE(Within(1, [&] { return InState(enemy, EnemyPursuitAndAttackState::Instance()); }));
  EXPECT_EQ(enemy->objTarget.Get(), player);

  MovePlayer(kOutOfSight);
  ASSERT_TRUE(Within(10, [&] { return InState(enemy, EnemyIdleState::Instance()); }));
  EXPECT_EQ(enemy->eEnemyPersonality, EEnemyPersonality::Defensive);
  // Home: it arrived within 0.1 before the physics step that ended the frame moved it on.
  EXPECT_LT(kx::Vector2::Distance(SteeringAt(enemy), enemy->spawnPoint), 0.25f);
  EXPECT_EQ(enemy->prevPatrolIndex, -1);
}

TEST_F(Enemies, BackingOffFollowsTheHealthRatioAndNeedsARangeAboveOne) {
  struct Case {
    const char* what;
    float hpRate;
    float health;  // share of the body's health left
    float sight;   // the body's view radius: the attack range
    bool backsOff;
  };
  const Case cases[] = {
      {"rate 100: always", 100, 1.0f, 5, true},
      {"rate 0.5 at full health", 0.5f, 1.0f, 5, false},
      {"rate 0.5 at 40 percent", 0.5f, 0.4f, 5, true},
      {"range 1: nothing is nearer than 0", 100, 1.0f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's text doubles as the pool key, so each case spawns from a pool of its own variant.
    AddPool(c.what, Variant(kNormalEnemy, [&c](Enemy& e) {
              e.eEnemyPersonality = EEnemyPersonality::Aggressive;
              e.canPatrol = false;
              e.isMovingBackward = true;
              e.moveBackward_HPRate = c.hpRate;
              e.objBody->GetComponent<FOV2D>()->viewRadius = c.sight;
            }));
    Enemy* enemy = SpawnEnemy(c.what, {0, 0});
    ASSERT_NE(enemy, nullptr);
    MechaBody* body = BodyOf(enemy);
    // Rounded down to whole health: 101 HP at 0.4 leaves 40, not 40.4. The share can only fall, so
    // it stays under the rate of 0.5.
    body->playStatus.UseHP = std::floor(static_cast<float>(body->entityStatus.HP) * c.health);
    // The health was written directly, past Hit, so the enemy is notified by hand before the
    // player comes into sight.
    enemy->MechaHitProgress(0);
    MovePlayer({0.5f, 0});
    bool backedOff = false;
    // The flag latches the first sight of the interval state and ends the wait there; the cases
    // that expect none run the full 2 seconds, 100 steps of 0.02.
    Within(2, [&] {
      backedOff = backedOff || InState(enemy, EnemyIntervalState::Instance());
      return backedOff;
    });
    EXPECT_EQ(backedOff, c.backsOff);
    // With the target at x = 0.5, the enemy near 0 and a range of 5, the spot lies near x = -4.5.
    if (c.backsOff) {
      // It drives away from the target, out to its attack range.
      EXPECT_NEAR(kx::Vector2::Distance(enemy->backwaradPos, {0.5f, 0}), enemy->attackRange, 0.01f);
    }
    // The next case spawns at the same centre, so this enemy has to be gone and the player out of
    // sight before it starts.
    enemy->SaveInPool();
    MovePlayer(kOutOfSight);
    h->Step();
  }
}

TEST_F(Enemies, PatrolsStayInTheCircleAroundTheSpawnOrGoToTheOnePointFirst) {
  AddPool("Patrol", Variant(kNormalEnemy, [](Enemy& e) {
            e.canPatrol = true;
            // A share, not a percentage: 1 makes each roll succeed, so the patrol must begin
            // within the few steps allowed below.
            e.patrolPercent = 1;
            e.patrolCircleRatio = 2;
          }));
  // No child points: spots around the spawn position; with no path yet it rolls every step.
  Enemy* enemy = SpawnEnemy("Patrol", {-4, 0});
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(Within(0.1f, [&] { return enemy->isPatrol; }));
  // Checked after each of the 300 steps (6 seconds), since a spot outside the circle could be
  // replaced before the end. The small margin allows for float rounding at the rim.
  for (int i = 0; i < 300; ++i) {
    h->Step();
    ASSERT_LE(kx::Vector2::Distance(MarkerAt(enemy), {-4, 0}), 2.0f + 1e-4f) << i;
  }
  EXPECT_TRUE(enemy->onePatrolFinished);
  // The pool was made with a single copy, so it goes back before the second spawn.
  enemy->SaveInPool();

  // One child point: exactly there first, then spots around it.
  kx::GameObject* spawnAt = kx::GameObject::Create("Point");
  // SpawnEnemy makes its own point without children, so this one is built by hand and handed
  // straight to SpawnAt.
  spawnAt->transform()->SetPosition({4, 0});
  kx::GameObject* child = kx::GameObject::Create("Patrol_0");
  child->transform()->SetParent(spawnAt->transform());
  child->transform()->SetPosition({4, 4});
  kx::GameObject* obj = SpawnPoint::SpawnAt("Patrol", spawnAt, 1);
  ASSERT_NE(obj, nullptr);
  enemy = obj->GetComponent<Enemy>();
  ASSERT_EQ(enemy->patrolList.size(), 1u);
  ASSERT_TRUE(Within(0.1f, [&] { return enemy->isPatrol; }));
  // Compared exactly: the first target is the child's own position, not a random spot near it.
  EXPECT_EQ(MarkerAt(enemy), kx::Vector2(4, 4));
  ASSERT_TRUE(Within(10, [&] { return enemy->onePatrolFinished; }));
  for (int i = 0; i < 300; ++i) {
    h->Step();
    ASSERT_LE(kx::Vector2::Distance(MarkerAt(enemy), {4, 4}), 2.0f + 1e-4f) << i;
  }
  // Still being exactly on the child would mean the patrol never went on to the random spots.
  EXPECT_NE(MarkerAt(enemy), kx::Vector2(4, 4));
  EXPECT_EQ(enemy->prevPatrolIndex, -1);
}

// The 0.2 seconds allowed are ten steps; at even chances, ten failed rolls in a row come up about
// once in 1024 runs.
TEST_F(Enemies, AnIdleEnemyWithoutAPathYetRollsEveryStepUntilItPatrols) {
  AddPool("Roller", Variant(kNormalEnemy, [](Enemy& e) {
            e.canPatrol = true;
            e.patrolPercent = 0.5f;
            // Longer than the 0.2 seconds waited below, so an enemy that sat out its idle time
            // before rolling would fail the test.
            e.idleTime = 1;
          }));
  Enemy* enemy = SpawnEnemy("Roller", {0, 0});
  ASSERT_NE(enemy, nullptr);
  ASSERT_FALSE(enemy->path->hasPath());
  // Even chances each step, and the idle time does not hold the rolls back.
  EXPECT_TRUE(Within(0.2f, [&] { return enemy->isPatrol; }));
}

TEST_F(Enemies, FacingAndBackingOffOnTopOfTheTargetKeepTheFacing) {
  Enemy* enemy = StillEnemy(EEnemyPersonality::Aggressive);
  Seconds(0.2f);
  const kx::Vector2 at = SteeringAt(enemy);
  // With the player exactly on the enemy the direction between them is the zero vector, which has
  // no angle and cannot be normalised.
  MovePlayer(at);
  // The target is set by hand and no step runs after it, so neither the sensors nor the agent can
  // change the setup before the checks.
  enemy->objTarget = player;
  const float facing = enemy->objSteering->transform()->rotation();
  enemy->FacingTarget();
  EXPECT_EQ(enemy->objSteering->transform()->rotation(), facing);

  // Entering the state works out the retreat at once: a zero direction times any range adds
  // nothing, so the spot is the enemy's own position.
  enemy->stateMachine.ChangeState(EnemyIntervalState::Instance());
  EXPECT_EQ(enemy->backDir, kx::Vector3::zero());
  EXPECT_EQ(kx::Vector2(enemy->backwaradPos), at);
  // A division by the zero length would show up here as NaN in the marker.
  EXPECT_TRUE(std::isfinite(MarkerAt(enemy).x) && std::isfinite(MarkerAt(enemy).y));
}

TEST_F(Enemies, AStuckBackOffTurnsAQuarterTurnInTheMapPlane) {
  Enemy* enemy = StillEnemy(EEnemyPersonality::Aggressive);
  stage->isInGameCoreReady = false;  // the agent stands and its plans settle
  Seconds(0.2f);
  const kx::Vector2 at = SteeringAt(enemy);
  MovePlayer(at + kx::Vector2{2, 0});  // the target to the right: back off to the left
  enemy->objTarget = player;
  enemy->backwaradPos = kx::Vector3(at) + kx::Vector3{-3, 0};
  // Standing still with no plan pending is what makes the back-off count as stuck, so both are
  // confirmed before the checker is called.
  ASSERT_EQ(enemy->path->velocity(), kx::Vector2::zero());
  ASSERT_FALSE(enemy->path->pathPending());
  // The retreat pointed left, (-1, 0); a quarter turn counterclockwise, (x, y) to (-y, x), gives
  // (0, -1), straight down. A turn about another axis would lead out of the map plane.
  enemy->MovingBackwardChecker();
  EXPECT_NEAR(enemy->backDir.x, 0, 1e-5f);
  EXPECT_NEAR(enemy->backDir.y, -1, 1e-5f);
  const kx::Vector3 step = enemy->backwaradPos - enemy->transform()->position();
  EXPECT_NEAR(step.x, 0, 1e-4f);
  EXPECT_LT(step.y, 0);
}

TEST_F(Enemies, AHitThatChangesNoHealthShowsNoNumber) {
  Enemy* enemy = StillEnemy(EEnemyPersonality::Defensive);
  // Taken after the spawn, so whatever the UI pools already have out is part of the baseline.
  const int before = DamageNumbersOut();
  BodyOf(enemy)->Hit(Packet(0, 0, 0, 0), 1);
  EXPECT_EQ(enemy->totalHP, enemy->originHP);
  EXPECT_EQ(DamageNumbersOut(), before);
  BodyOf(enemy)->Hit(Packet(25, 0, 0, 0), 1);
  EXPECT_EQ(enemy->totalHP, enemy->originHP - 25);
  EXPECT_EQ(DamageNumbersOut(), before + 1);
  EXPECT_FLOAT_EQ(enemy->objHUD->GetComponent<HUDPack>()->uiGage->fillAmount,
                  static_cast<float>(enemy->totalHP) / static_cast<float>(enemy->originHP));
}

TEST_F(Enemies, WithoutABarHitsKillsAndSectorSwitchesGoOn) {
  AddPool("NoBar", Variant(kNormalEnemy, [](Enemy& e) { e.haveHUD = false; }));
  Enemy* enemy = SpawnEnemy("NoBar", {0, 0});
  ASSERT_NE(enemy, nullptr);
  EXPECT_FALSE(enemy->objHUD);
  BodyOf(enemy)->Hit(Packet(25, 0, 0, 0), 1);
  EXPECT_EQ(enemy->totalHP, enemy->originHP - 25);
  // Stands for the sector closing and opening again, which must also cope with the absent bar.
  enemy->DeactiveEenemy();
  enemy->ActiveEenemy();
  Seconds(0.5f);
  // Far more damage than the template has health, so one blow kills whatever the level.
  BodyOf(enemy)->TrueHit(Packet(1e7f, 0, 0, 0));
  EXPECT_FALSE(enemy->isLive);
  EXPECT_EQ(ui->questCount.enemyKill, 1);
}

TEST_F(Enemies, AKillGivesItsExperienceAndGoesBackToThePoolFiveSecondsLater) {
  AddPool("Normal", kNormalEnemy);
  Enemy* enemy = SpawnEnemy("Normal", {0, 0}, 2);
  ASSERT_NE(enemy, nullptr);
  kx::GameObject* obj = enemy->gameObject();
  // The reward is scaled by the experience factor of the player's body on the health panel;
  // the pilot stands far outside the arena.
  battle_test::Machine pilot = AssemblePlayer("BD_KMD_02_001", "WH_KMD_001", {});
  pilot.root->transform()->SetPosition({500.0f, 500.0f, 0.0f});
  // The cast drops the fraction, as the game's own sum must for the totals to match: 15 times 1.1
  // would give 16.
  const int exp =
      static_cast<int>(static_cast<float>(enemy->rewardExp) * pilot.body->levelUpData.getExp);
  // With a reward of 0 the comparisons with gainExp would pass even if the kill gave nothing.
  ASSERT_GT(exp, 0);
  BodyOf(enemy)->TrueHit(Packet(1e7f, 0, 0, 0));
  EXPECT_FALSE(enemy->isLive);
  EXPECT_FALSE(enemy->objBody->activeSelf());
  EXPECT_FALSE(enemy->objSteering->activeSelf());
  EXPECT_EQ(stage->gainExp, exp);
  EXPECT_EQ(ui->questCount.enemyKill, 1);
  enemy->SaveEnemy();  // reported twice: nothing more
  EXPECT_EQ(stage->gainExp, exp);
  EXPECT_EQ(ui->questCount.enemyKill, 1);
  // The return fires while the enemy's object is switched off (its sector closed).
  obj->SetActive(false);
  // 4.9 and then 0.2 seconds bracket the five-second delay. A timer that ran only while the
  // enemy's object is active would never fire here.
  Seconds(4.9f);
  EXPECT_TRUE(pools->ActiveObjects.at("Normal").size() == 1);
  Seconds(0.2f);
  EXPECT_TRUE(pools->ActiveObjects.at("Normal").empty());
  EXPECT_EQ(pools->Pools.at("Normal")->ObjectPool.size(), 1u);
}

TEST_F(Enemies, AMissingExperienceRowLogsAndGivesNothing) {
  // Removed before the spawn, because that is when the reward is looked up.
  rss->enemyGetExpInfo.dicGetExpList.erase(3);
  AddPool("Normal", kNormalEnemy);
  Enemy* enemy = SpawnEnemy("Normal", {0, 0}, 3);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->rewardExp, 0);
  EXPECT_TRUE(h->HasLine(enemy->name() + ": no experience row for enemy level 3; the kill "
                                         "gives none"));
  BodyOf(enemy)->TrueHit(Packet(1e7f, 0, 0, 0));
  EXPECT_EQ(stage->gainExp, 0);
}

TEST_F(Enemies, TheThirtiethKillClearsTheStageOnceTwoSecondsLater) {
  stage->enemyKillType = true;
  stage->stageKillCount = 30;
  // Two short of the goal: a brings the count to 29 and b to 30.
  ui->questCount.enemyKill = 28;
  AddPool("Normal", kNormalEnemy, 3);
  AddPool("Final", kFinalBossEnemy);
  Enemy* a = SpawnEnemy("Normal", {-3, 0});
  Enemy* b = SpawnEnemy("Normal", {0, 0});
  Enemy* c = SpawnEnemy("Normal", {3, 0});
  Enemy* boss = SpawnEnemy("Final", {0, 4});
  ASSERT_TRUE(a && b && c && boss);
  a->SaveEnemy();
  EXPECT_FALSE(stage->gameClear);
  b->SaveEnemy();  // the 30th
  EXPECT_TRUE(stage->gameClear);
  c->SaveEnemy();     // more kills before the clear change nothing
  boss->SaveEnemy();  // nor does a final boss, as an add of a dying boss might be
  // 28 plus the three normal enemies; the final boss is not part of this count.
  EXPECT_EQ(ui->questCount.enemyKill, 31);
  Seconds(1.9f);
  EXPECT_EQ(CountEvents("end", "clear"), 0);
  Seconds(0.2f);
  EXPECT_EQ(CountEvents("end", "clear"), 1);
  // Time enough for a second clear, had one of the later kills scheduled its own.
  Seconds(5);
  EXPECT_EQ(CountEvents("end", "clear"), 1);
}

TEST_F(Enemies, AFinalBossClearsTheStageAndLivingEnemiesGoBackWithIt) {
  AddPool("Normal", kNormalEnemy);
  AddPool("Final", kFinalBossEnemy);
  Enemy* enemy = SpawnEnemy("Normal", {-3, 0});
  Enemy* boss = SpawnEnemy("Final", {3, 0});
  ASSERT_TRUE(enemy && boss);
  // Switched on by hand so that the kill has a panel to hide.
  ui->objBossHP->SetActive(true);
  BodyOf(boss)->TrueHit(Packet(1e7f, 0, 0, 0));
  EXPECT_TRUE(stage->gameClear);
  EXPECT_EQ(ui->questCount.bossKill, 1);
  EXPECT_FALSE(ui->objBossHP->activeSelf());
  // One step is enough for the living enemy, while a killed one waits five seconds for its return.
  h->Step();
  EXPECT_FALSE(enemy->gameObject()->activeSelf());  // back in its pool at once
  EXPECT_TRUE(pools->ActiveObjects.at("Normal").empty());
  Seconds(2.1f);
  EXPECT_EQ(CountEvents("end", "clear"), 1);
}

TEST_F(Enemies, OnlyABossKilledInADungeonStageSetsTheFirstBossKillFlag) {
  struct Case {
    const char* scene;
    bool flagged;
  };
  // No case waits for its dead boss to go back to the pool, so there is one copy for each of the
  // three.
  AddPool("Boss", battle_test::kBossEnemy, 3);
  for (const Case& c :
       {Case{"Chapter_1_1", false}, Case{"Tutorial_1", false}, Case{"Stage_1_1", true}}) {
    SCOPED_TRACE(c.scene);
    // The flag lives in the user state and outlasts a kill, so it is cleared to keep one case from
    // deciding the next.
    state->user.firstExample.firstAdventureBoosKill = false;
    ActiveSceneNamed(c.scene);
    Enemy* boss = SpawnEnemy("Boss", {0, 0});
    ASSERT_NE(boss, nullptr);
    boss->SaveEnemy();
    EXPECT_EQ(state->user.firstExample.firstAdventureBoosKill, c.flagged);
  }
}
