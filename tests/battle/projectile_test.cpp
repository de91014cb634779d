// Projectiles taken from the shipped weapon pool and launched with the three calls a weapon makes:
// the flights and how each ends (range, contact, splash, a gone or dead target, the stage's end),
// the shield block, a pooled packet reused by the bare-values launch, and the sniper's tracer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/bullet_trailer.h"
#include "battle/camera_steering.h"
#include "battle/damage_text.h"
#include "battle/enemy_ai.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/missile.h"
#include "battle/target_point.h"
#include "battle/tracer_marker.h"
#include "battle/weapon_projectile.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "foundation/pools/splash_image.h"
#include "foundation/rules/util_function.h"
#include "tests/battle/machine_fixture.h"

namespace {

using battle_test::Machine;
using kx::GameObject;
using kx::Vector2;
using kx::Vector3;

constexpr const char* kPlayerBullet = "Bullet_Pistol_P";
constexpr const char* kPlayerMissile = "Missile_Normal_P";
constexpr const char* kPlayerGuided = "Missile_Guided_P";
constexpr const char* kPlayerShell = "Shell_HighAngle_P";

/// A weapon row as a projectile reads it: every share 100 %, penetration above every defence.
WeaponData Row(EWeaponType type, float speed, float range, float explosion = 0) {
  WeaponData row;
  row.eWeaponType = type;
  row.projectileSpeed = speed;
  row.fireDistance = range;
  row.explosionRange = explosion;
  row.attackDamage = 40;
  row.defensePenetration = 1000;
  row.bodyDamage = 0;
  row.weaponDamage = 100;
  row.wheelDamage = 100;
  row.impactEffectKey = "Impact_Missile_Normal";
  return row;
}

class ProjectileTest : public battle_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    GameObject* poolObject = GameObject::Create("Pools");
    ASSERT_NE(kx::Object::Instantiate("Prefabs/Pool/Pool_Weapon", poolObject->transform()),
              nullptr);
    pools = poolObject->AddComponent<KxObjectPoolManager>();
    pools->MakeObjectPool();
    ASSERT_TRUE(pools->isInPool(kPlayerBullet));
  }

  /// Taken from the pool at `at` facing `rotation`, then launched as a weapon launches it.
  WeaponProjectile* Fire(const std::string& key, Vector3 at, const WeaponData& row,
                         GameObject* target, float rotation = 0, EOwner owner = EOwner::Player) {
    GameObject* copy = pools->SpawnObject(key, at, rotation, nullptr, 1, 1, false);
    if (copy == nullptr) return nullptr;
    auto* shot = copy->GetComponent<WeaponProjectile>();
    shot->SetProjectileState(row, owner, 3);
    shot->SetProjectileType(row.eWeaponType, target);
    shot->SetMaster(42, "C");
    return shot;
  }

  /// Copies of `key` taken out and not back.
  int Out(const std::string& key) {
    int n = 0;
    for (const auto& copy : pools->ActiveObjects[key]) n += copy ? 1 : 0;
    return n;
  }
  std::size_t Idle(const std::string& key) { return pools->Pools.at(key)->ObjectPool.size(); }

  static GameObject* Dummy(const std::string& name, Vector2 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    return o;
  }
  static GameObject* Wall(Vector2 at, Vector2 size) {
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
    wall->transform()->SetPosition(at);
    wall->AddComponent<kx::BoxCollider2D>()->size = size;
    return wall;
  }
  /// By default a top-grade body, which no single shot here destroys.
  Machine Enemy(Vector2 at, const std::vector<std::string>& weapons = {},
                const std::string& body = "BD_KMD_06_001") {
    Machine m = AssembleEnemy(body, "WH_KMD_001", weapons);
    m.root->transform()->SetPosition(at);
    kx::Physics2D::SyncTransforms();
    return m;
  }
  /// The splash rings in the scenes (made per burst, not pooled).
  static std::vector<SplashImage*> Rings() {
    std::vector<SplashImage*> rings;
    for (GameObject* root : kx::SceneManager::RootsInSearchOrder())
      for (SplashImage* ring : root->GetComponentsInChildren<SplashImage>()) rings.push_back(ring);
    return rings;
  }
  static int SplashImages() { return static_cast<int>(Rings().size()); }

  KxObjectPoolManager* pools = nullptr;
};

// At its range a single-hit shot just vanishes; a splash shot bursts there, its impact turned
// right onto left and sized by the radius.
TEST_F(ProjectileTest, AtItsRangeAShotEndsOnTheFirstStepPastIt) {
  struct Case {
    const char* key;
    EWeaponType type;
    float explosion;
    int impacts, rings;
  };
  const Case cases[] = {{kPlayerBullet, EWeaponType::Pistol, 0, 0, 0},
                        {kPlayerMissile, EWeaponType::Missile, 1.5f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GameObject* target = Dummy("Target", {0, 100});
    WeaponProjectile* shot = Fire(c.key, {0, 0}, Row(c.type, 25, 8, c.explosion), target);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->eDamageType, c.explosion > 0 ? EDamageType::Splash : EDamageType::Solo);
    GameObject* const copy = shot->gameObject();  // pool copies live for the stage
    float last = 0;
    int steps = 0;
    while (copy->activeSelf() && steps < 100) {
      last = copy->transform()->position().y;
      h->Step(1);
      ++steps;
    }
    ASSERT_FALSE(copy->activeSelf());
    // 0.5 units a step: the step that would reach 8 ends the flight; the one before did not.
    EXPECT_LT(last, 8.0f);
    EXPECT_GE(last + 0.5f + 1e-4f, 8.0f);
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(Out(c.key), 0);
    ASSERT_EQ(Out("Impact_Missile_Normal"), c.impacts);
    ASSERT_EQ(SplashImages(), c.rings);
    if (c.impacts > 0) {
      const GameObject* impact = pools->ActiveObjects["Impact_Missile_Normal"].back().Get();
      EXPECT_EQ(impact->transform()->localScale(), Vector3(1.5f, 1.5f, 1));
      EXPECT_NEAR(impact->transform()->right().x, -1.0f, 1e-5f);
      EXPECT_NEAR(impact->transform()->position().y, last + 0.5f, 1e-3f);
      EXPECT_NEAR(Rings()[0]->transform()->position().y, last + 0.5f, 1e-3f);
    }
    for (SplashImage* ring : Rings()) kx::Object::Destroy(ring->gameObject());
    kx::Object::Destroy(target);
    h->Step(1);
  }
}

TEST_F(ProjectileTest, ASplashSparesAPartBehindAWallAndShowsItsRingForHalfASecond) {
  Machine front = Enemy({0, 5});
  Machine hidden = Enemy({2.3f, 5});
  Wall({1.15f, 5}, {0.2f, 3});
  const float frontHP = front.body->GetMechaHP();
  const float hiddenHP = hidden.body->GetMechaHP();
  const float hiddenWheelHP = hidden.wheel->GetMechaHP();
  WeaponProjectile* shot =
      Fire(kPlayerMissile, {0, 0}, Row(EWeaponType::Missile, 10, 20, 3), front.body->gameObject());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->eDamageType, EDamageType::Splash);
  EXPECT_EQ(shot->eProjectileMoveType, EProjectileMoveType::LongStraight);
  GameObject* const copy = shot->gameObject();  // pool copies live for the stage
  ASSERT_TRUE(h->RunUntil([&] { return !copy->activeSelf(); }, 100));
  EXPECT_LT(front.body->GetMechaHP(), frontHP);
  EXPECT_EQ(hidden.body->GetMechaHP(), hiddenHP);
  EXPECT_EQ(hidden.wheel->GetMechaHP(), hiddenWheelHP);
  EXPECT_EQ(Out("Impact_Missile_Normal"), 1);
  ASSERT_EQ(SplashImages(), 1);
  const SplashImage* ring = Rings()[0];
  EXPECT_EQ(ring->transform()->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(ring->endTime, 0.5f);
  EXPECT_NEAR(ring->transform()->position().y, 5 - 0.45f, 0.2f);  // at the contact point
  Seconds(0.46f);
  EXPECT_EQ(SplashImages(), 1);
  Seconds(0.1f);
  EXPECT_EQ(SplashImages(), 0);
}

// A missile that bursts on a wall, even one whose centre lies in the wall (launched from inside
// it), still hurts the parts it has a clear line to.
TEST_F(ProjectileTest, AMissileBurstingOnAWallHurtsPartsInTheOpen) {
  struct Case {
    const char* what;
    Vector2 launch;
  };
  // The wall is thick enough that the solver cannot push a missile launched at its middle out
  // within the step of the burst.
  const Case cases[] = {{"against the face", {0, 0}}, {"from inside the wall", {0, 3.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* wall = Wall({0, 3.5f}, {4, 2});
    Machine aside = Enemy({1.2f, 1.6f});
    kx::Physics2D::SyncTransforms();
    const float hp = aside.body->GetMechaHP();
    GameObject* far = Dummy("Far", {0, 50});
    WeaponProjectile* shot =
        Fire(kPlayerMissile, c.launch, Row(EWeaponType::Missile, 10, 20, 2.5f), far);
    GameObject* const copy = shot->gameObject();  // pool copies live for the stage
    ASSERT_TRUE(h->RunUntil([&] { return !copy->activeSelf(); }, 100));
    EXPECT_LT(aside.body->GetMechaHP(), hp);
    for (GameObject* o : {wall, aside.root, far}) kx::Object::Destroy(o);
    h->Step(1);
  }
}

// A target that dies is switched off and pooled later: the guided missile keeps its last heading
// and leaves after its guided time. One that leaves the battle at once takes the missile with it.
TEST_F(ProjectileTest, AGuidedMissileWhoseTargetDiesKeepsItsHeadingAndLeavesAfterFiveSeconds) {
  struct Case {
    const char* what;
    bool destroy;  // else switched off
  };
  const Case cases[] = {{"switched off", false}, {"destroyed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* target = Dummy("Target", {6, 6});
    WeaponProjectile* shot =
        Fire(kPlayerGuided, {0, 0}, Row(EWeaponType::GuidedMissile, 2, 100, 1.2f), target);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->eProjectileMoveType, EProjectileMoveType::Guided);
    GameObject* const copy = shot->gameObject();  // pool copies live for the stage
    Seconds(0.5f);
    ASSERT_TRUE(copy->activeSelf());
    EXPECT_GT(shot->moveDir.x, 0.0f);  // it turned towards the target on the right
    if (c.destroy)
      kx::Object::Destroy(target);
    else
      target->SetActive(false);
    h->Step(1);
    const Vector3 heading = shot->moveDir;
    const float facing = copy->transform()->rotation();
    if (c.destroy) {
      EXPECT_FALSE(copy->activeSelf());
    } else {
      Seconds(4.38f);  // 4.9 s of flight
      ASSERT_TRUE(copy->activeSelf());
      EXPECT_EQ(shot->moveDir, heading);
      EXPECT_EQ(copy->transform()->rotation(), facing);
      Seconds(0.14f);
      EXPECT_FALSE(copy->activeSelf());
    }
    EXPECT_EQ(Out("Impact_Missile_Normal"), 0);
    EXPECT_EQ(SplashImages(), 0);
    if (!c.destroy) kx::Object::Destroy(target);
    h->Step(1);
  }
}

TEST_F(ProjectileTest, AShellRisesRestartsAtTheTopThreeTimesAsLargeAndLandsWhereTheTargetStood) {
  Machine target = Enemy({0, 10});
  WeaponProjectile* shot =
      Fire(kPlayerShell, {0, 0}, Row(EWeaponType::HighAngleCannon, 9, 30, 2.5f),
           target.body->gameObject());
  ASSERT_NE(shot, nullptr);
  GameObject* const copy = shot->gameObject();  // pool copies live for the stage
  EXPECT_EQ(shot->eProjectileMoveType, EProjectileMoveType::HighAngle);
  EXPECT_NEAR(shot->moveDistance, 10.0f, 1e-4f);
  EXPECT_EQ(copy->layer(), kx::LayerMask::NameToLayer("ProjectileP_HighAngle"));
  ASSERT_TRUE(shot->targetPoint);
  const kx::Ref<GameObject> marker = shot->targetPoint->gameObject();
  EXPECT_EQ(marker->transform()->position(), Vector3(0, 10, 0));
  EXPECT_EQ(shot->targetPoint->lineRenderer->GetPosition(1), Vector3(0, 10, 0));
  // The target drives off; the shell keeps to the spot it was aimed at.
  target.root->transform()->SetPosition(Vector2{6, 10});
  float biggest = 0, topY = -1;
  bool sawTop = false;
  const float hp = target.body->GetMechaHP();
  Vector3 last;
  for (int i = 0; i < 200 && copy->activeSelf(); ++i) {
    const Vector3 before = copy->transform()->position();
    const bool wasFalling = shot->velChanger;
    last = before;
    h->Step(1);
    if (!copy->activeSelf()) break;
    biggest = std::max(biggest, copy->transform()->localScale().x);
    if (!wasFalling && shot->velChanger) {
      sawTop = true;
      topY = before.y;
      EXPECT_GE(before.y, 5.0f);
      EXPECT_EQ(shot->startPos, before);  // the fall starts where the rise stopped
      EXPECT_EQ(shot->addTimer, 0.0f);
      EXPECT_EQ(copy->transform()->position(), before);  // no move on the top step
    }
    EXPECT_NEAR(shot->targetPoint->lineRenderer->GetPosition(0).y, copy->transform()->position().y,
                1.0f);
  }
  ASSERT_FALSE(copy->activeSelf());
  EXPECT_TRUE(sawTop);
  EXPECT_LT(topY, 5.4f);
  EXPECT_NEAR(biggest, 3.0f, 0.02f);
  EXPECT_FALSE(marker);  // the marker goes with the flight
  h->Step(1);
  EXPECT_EQ(target.body->GetMechaHP(), hp);  // it drove out of the burst
  ASSERT_EQ(SplashImages(), 1);
  const SplashImage* ring = Rings()[0];
  EXPECT_NEAR(ring->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(ring->transform()->position().y, 10.0f, 0.3f);
  EXPECT_EQ(copy->transform()->localScale(), Vector3(1, 1, 1));
  // The next take of that copy flies on the template's layer again.
  GameObject* again = pools->SpawnObject(kPlayerShell, {0, 0}, 0, nullptr, 1, 1, false);
  EXPECT_EQ(again, copy);
  EXPECT_EQ(again->layer(), kx::LayerMask::NameToLayer("ProjectileP"));
}

// A range of (nearly) nothing has no arc to fly: the shell lands on its first step, where it is.
TEST_F(ProjectileTest, AShellAimedAtItsOwnSpotLandsAtOnce) {
  for (const float off : {0.0f, 1e-4f}) {
    SCOPED_TRACE(off);
    GameObject* target = Dummy("Target", {3 + off, 3});
    WeaponProjectile* shot =
        Fire(kPlayerShell, {3, 3}, Row(EWeaponType::HighAngleCannon, 9, 30, 2.5f), target);
    GameObject* const copy = shot->gameObject();
    EXPECT_NEAR(shot->moveDistance, off, 1e-6f);
    h->Step(1);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->localScale(), Vector3(1, 1, 1));
    ASSERT_EQ(SplashImages(), 1);
    EXPECT_EQ(Rings()[0]->transform()->position(), Vector3(3, 3, 0));
    kx::Object::Destroy(Rings()[0]->gameObject());
    kx::Object::Destroy(target);
    h->Step(1);
  }
}

TEST_F(ProjectileTest, AStraightBulletOnAShieldShowsTheBlockAndStillHitsTheShield) {
  kx::GameObject* cam = GameObject::Create("PlayerCamera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<kx::Camera>();
  stage->playerCamera = cam->AddComponent<CameraSteering>();
  GameObject* canvas = kx::Object::Instantiate("Prefabs/UI/HUD/HUDCanvas");
  ASSERT_NE(canvas, nullptr);
  KxUIObjectPoolManager::instance->MakeObjectPool();
  Machine enemy = Enemy({0, 3}, {"WP_KMD_007"});
  ASSERT_EQ(enemy.weapons.size(), 1u);
  Weapon* shield = enemy.weapons[0];
  ASSERT_EQ(shield->gameObject()->layer(), kx::LayerMask::NameToLayer("EnemyShield"));
  shield->transform()->SetLocalPosition({0, -0.9f, 0});  // in front of the body
  GameObject* barObject = canvas->GetComponent<HUDManager>()->MakeHudPack();
  barObject->SetActive(true);
  HUDPack* bar = barObject->GetComponent<HUDPack>();
  bar->SetSteeringTarget(enemy.body->gameObject());
  enemy.body->rootEnemy->objHUD = barObject;
  kx::Physics2D::SyncTransforms();
  const float shieldHP = shield->GetMechaHP();
  const float bodyHP = enemy.body->GetMechaHP();

  WeaponProjectile* shot =
      Fire(kPlayerBullet, {0, 0}, Row(EWeaponType::Pistol, 20, 12), enemy.body->gameObject());
  GameObject* const copy = shot->gameObject();  // pool copies live for the stage
  ASSERT_TRUE(h->RunUntil([&] { return !copy->activeSelf(); }, 100));
  EXPECT_LT(shield->GetMechaHP(), shieldHP);
  EXPECT_EQ(enemy.body->GetMechaHP(), bodyHP);
  ASSERT_EQ(Out("BulletImpact_Anti"), 1);
  // Turned along the contact normal, which points back at the shooter below.
  const GameObject* anti = pools->ActiveObjects["BulletImpact_Anti"].back().Get();
  EXPECT_NEAR(anti->transform()->right().y, -1.0f, 1e-3f);
  EXPECT_NEAR(anti->transform()->position().y, 3 - 0.9f - 0.35f, 0.05f);  // the shield's face
  EXPECT_EQ(Out("Impact_Missile_Normal"), 0);
  const auto& numbers = KxUIObjectPoolManager::instance->ActiveObjects[bar->damageEffect];
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->GetComponent<DamageText>()->uiDamage->text, "miss");  // a 0
  EXPECT_EQ(numbers[0]->transform()->parent(), bar->transform());
}

TEST_F(ProjectileTest, ABareValuesLaunchFromAUsedCopyCarriesNoPartShares) {
  GameObject* far = Dummy("Far", {0, 100});
  WeaponData weaponRow = Row(EWeaponType::Missile, 25, 2);
  weaponRow.bodyDamage = 30;
  weaponRow.weaponDamage = 40;
  weaponRow.wheelDamage = 30;
  WeaponProjectile* first = Fire(kPlayerMissile, {0, 0}, weaponRow, far);
  GameObject* const copy = first->gameObject();
  ASSERT_TRUE(h->RunUntil([&] { return !copy->activeSelf(); }, 100));
  EXPECT_EQ(first->damageData.weaponDamage, 40.0f);

  Machine enemy = Enemy({0, 4}, {"WP_KMD_001"});
  const float body = enemy.body->GetMechaHP();
  const float wheel = enemy.wheel->GetMechaHP();
  const float weapon = enemy.weapons[0]->GetMechaHP();
  // The side turret's order: from the pool, the type, the bare values, the master.
  GameObject* taken = pools->SpawnObject(kPlayerMissile, {0, 0}, 0, nullptr, 1, 1, false);
  ASSERT_EQ(taken, copy);  // the copy the weapon used
  auto* turretShot = taken->GetComponent<WeaponProjectile>();
  turretShot->SetProjectileType(EWeaponType::Missile, enemy.body->gameObject());
  turretShot->SetProjectileState(10, 10, 25, 1000, "", 1);
  turretShot->SetMaster(0, "");
  EXPECT_EQ(turretShot->damageData.bodyDamage, 0.0f);
  EXPECT_EQ(turretShot->damageData.weaponDamage, 0.0f);
  EXPECT_EQ(turretShot->damageData.wheelDamage, 0.0f);
  EXPECT_EQ(turretShot->eDamageType, EDamageType::Solo);
  ASSERT_TRUE(h->RunUntil([&] { return !taken->activeSelf(); }, 100));
  EXPECT_LT(enemy.body->GetMechaHP(), body);  // whole, no bonus
  EXPECT_EQ(enemy.wheel->GetMechaHP(), wheel);
  EXPECT_EQ(enemy.weapons[0]->GetMechaHP(), weapon);
}

TEST_F(ProjectileTest, AtTheStageEndNoProjectileInFlightDealsDamage) {
  struct Case {
    const char* what;
    bool clear;  // else the end by death or time-over
  };
  for (const Case& c : {Case{"cleared", true}, Case{"ended", false}}) {
    SCOPED_TRACE(c.what);
    stage->gameClear = stage->gameEnd = false;
    Machine enemy = Enemy({0, 3});
    const float wheel = enemy.wheel->GetMechaHP();
    const float body = enemy.body->GetMechaHP();
    std::vector<GameObject*> shots;
    shots.emplace_back(
        Fire(kPlayerBullet, {0, 0}, Row(EWeaponType::Pistol, 20, 12), enemy.body->gameObject())
            ->gameObject());
    WeaponProjectile* shell =
        Fire(kPlayerShell, {-3, 0}, Row(EWeaponType::HighAngleCannon, 9, 30, 2.5f),
             enemy.body->gameObject());
    const kx::Ref<GameObject> marker = shell->targetPoint->gameObject();
    shots.emplace_back(shell->gameObject());
    h->Step(2);
    (c.clear ? stage->gameClear : stage->gameEnd) = true;
    h->Step(1);
    for (const auto& s : shots) EXPECT_FALSE(s->activeSelf());
    EXPECT_FALSE(marker);
    h->Step(60);
    EXPECT_EQ(enemy.wheel->GetMechaHP(), wheel);
    EXPECT_EQ(enemy.body->GetMechaHP(), body);
    EXPECT_EQ(Out("Impact_Missile_Normal"), 0);
    EXPECT_EQ(SplashImages(), 0);
    kx::Object::Destroy(enemy.root);
    h->Step(1);
  }
}

// Launched where it touches two machines at once: one contact ends the flight, the second one of
// the same step finds it back in its pool and does nothing.
TEST_F(ProjectileTest, AProjectileGoesBackToItsPoolOnlyOnce) {
  Machine left = Enemy({-0.35f, 1});
  Machine right = Enemy({0.35f, 1});
  // What a single hit leaves of a machine: its parts' health summed.
  const auto health = [](const Machine& m) { return m.body->GetMechaHP() + m.wheel->GetMechaHP(); };
  const float leftHP = health(left);
  const float rightHP = health(right);
  const std::size_t idle = Idle(kPlayerBullet);
  WeaponProjectile* shot =
      Fire(kPlayerBullet, {0, 1}, Row(EWeaponType::Pistol, 20, 12), left.body->gameObject());
  GameObject* const copy = shot->gameObject();  // pool copies live for the stage
  EXPECT_EQ(Idle(kPlayerBullet), idle - 1);
  h->Step(1);
  ASSERT_FALSE(copy->activeSelf());
  EXPECT_EQ(Idle(kPlayerBullet), idle);
  EXPECT_EQ(Out(kPlayerBullet), 0);
  int hurt = 0;
  hurt += health(left) < leftHP;
  hurt += health(right) < rightHP;
  EXPECT_EQ(hurt, 1);
  EXPECT_EQ(Out("Impact_Missile_Normal"), 1);
  h->Step(5);
  EXPECT_EQ(Idle(kPlayerBullet), idle);
}

TEST_F(ProjectileTest, TheTracerArrivesAtItsEndPointInItsTime) {
  GameObject* copy = pools->SpawnObject("Tracer_Bullet", {0, 0}, 0, nullptr, 1, 1, false);
  ASSERT_NE(copy, nullptr);
  auto* tracer = copy->GetComponent<BulletTrailer>();
  ASSERT_TRUE(tracer->tr);
  // 12 units at 24 per second: the delayed hit lands after 0.5 s, and so does the tracer.
  tracer->SetTrailer({0, 0, 0}, {0, 12, 0}, 24, 0.5f);
  EXPECT_TRUE(tracer->tr->emitting);
  EXPECT_NEAR(tracer->originDistance, 12.0f, 1e-5f);
  h->Step(24);
  ASSERT_TRUE(copy->activeSelf());
  EXPECT_NEAR(copy->transform()->position().y, 24 * 0.48f, 1e-3f);
  EXPECT_GT(tracer->tr->positionCount(), 0);
  h->Step(1);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(tracer->tr->emitting);
  EXPECT_EQ(tracer->tr->positionCount(), 0);
  EXPECT_EQ(Out("Tracer_Bullet"), 0);
}

}  // namespace

namespace {

TEST_F(ProjectileTest, ATracerMarkerFadesOverItsTimeAndGoesBack) {
  GameObject* tmpl = GameObject::Create("MarkerTemplate");
  tmpl->SetActive(false);
  tmpl->AddComponent<kx::SpriteRenderer>();
  tmpl->AddComponent<TracerMarker>()->fadeTime = 0.5f;
  pools->Pools["Marker"] =
      std::make_unique<KxObjectPool>("Marker", tmpl, 1, pools->gameObject(), 0);
  for (int round = 0; round < 2; ++round) {  // a copy taken again fades from full again
    SCOPED_TRACE(round);
    GameObject* copy = pools->SpawnObject("Marker", {1, 1}, 0, nullptr, 1, 1, false);
    ASSERT_NE(copy, nullptr);
    auto* marker = copy->GetComponent<TracerMarker>();
    EXPECT_EQ(marker->fadeSpeed, 2.0f);
    EXPECT_EQ(marker->sr->color.a, 1.0f);
    Seconds(0.24f);
    EXPECT_NEAR(marker->sr->color.a, 0.52f, 1e-4f);
    Seconds(0.24f);
    ASSERT_TRUE(copy->activeSelf());
    h->Step(2);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<kx::SpriteRenderer>()->color.a, 0.0f);
    EXPECT_EQ(Out("Marker"), 0);
  }
}

}  // namespace

namespace {

// The stand-alone missile: it flies its life time along its up axis, and only a collider with its
// target tag makes it burst into its impact template.
TEST_F(ProjectileTest, TheStandAloneMissileBurstsOnlyOnItsTargetTag) {
  GameObject* impact = GameObject::Create("Boom");
  impact->SetTag("Boom");
  impact->transform()->SetPosition(Vector2{100, 100});
  struct Case {
    const char* tag;
    bool bursts;
  };
  for (const Case& c : {Case{"Enemy", true}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    GameObject* wall = Wall({0, 2}, {2, 0.2f});
    wall->SetTag(c.tag);
    auto* dummy = wall->AddComponent<EnemyAI>();  // the test enemy counts what strikes it
    GameObject* missileObject = GameObject::Create("Missile");
    missileObject->SetLayer(kx::LayerMask::NameToLayer("ProjectileP"));
    auto* body = missileObject->AddComponent<kx::Rigidbody2D>();
    body->gravityScale = 0;
    missileObject->AddComponent<kx::CircleCollider2D>()->radius = 0.1f;
    auto* missile = missileObject->AddComponent<Missile>();
    missile->targetTag = "Enemy";
    missile->objImpact = impact;
    const kx::Ref<GameObject> alive = missileObject;
    h->Step(1);
    EXPECT_EQ(missile->goDir, Vector3(0, 1, 0));
    Seconds(1.2f);  // 2 units a second: the wall's face is 1.9 away
    // The template itself is the first object with the tag.
    const std::vector<GameObject*> booms = GameObject::FindGameObjectsWithTag("Boom");
    const int made = static_cast<int>(booms.size()) - 1;
    EXPECT_EQ(made, c.bursts ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(alive), !c.bursts);
    EXPECT_EQ(dummy->HP, c.bursts ? 90 : 100);
    if (made == 1) {
      EXPECT_NEAR(booms.back()->transform()->position().y, 1.9f, 0.05f);
      kx::Object::Destroy(booms.back());
    }
    Seconds(2.0f);
    EXPECT_FALSE(alive);  // its life time is up in any case
    kx::Object::Destroy(wall);
    h->Step(1);
  }
}

}  // namespace

namespace {

// A single hit goes to the part struck; a wheel's collider bridge forwards it with its own level
// (1), whatever the shooter's (3).
TEST_F(ProjectileTest, ASingleHitStrikesThePartOrGoesThroughTheWheelsBridge) {
  struct Case {
    const char* what;
    float x;  // the bullet's lane; the enemy stands at x = 0
    bool bodyHit;
  };
  const Case cases[] = {{"the body", 0, true}, {"a wheel bridge", 0.56f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine enemy = Enemy({0, 3});
    const float body = enemy.body->GetMechaHP();
    const float wheel = enemy.wheel->GetMechaHP();
    const int attacker = c.bodyHit ? 3 : 1;
    const int wheelLoss =
        UtilFunction::CalcDamage(40, static_cast<float>(enemy.wheel->entityStatus.DEF), 1000,
                                 attacker, enemy.wheel->nowLevel);
    const int bodyLoss =
        UtilFunction::CalcDamage(40, static_cast<float>(enemy.body->entityStatus.DEF), 1000, 3, 1);
    WeaponProjectile* shot =
        Fire(kPlayerBullet, {c.x, 0}, Row(EWeaponType::Pistol, 20, 12), enemy.body->gameObject());
    GameObject* const copy = shot->gameObject();
    ASSERT_TRUE(h->RunUntil([&] { return !copy->activeSelf(); }, 100));
    EXPECT_EQ(enemy.body->GetMechaHP(), c.bodyHit ? body - static_cast<float>(bodyLoss) : body);
    EXPECT_EQ(enemy.wheel->GetMechaHP(), wheel - static_cast<float>(wheelLoss));
    EXPECT_EQ(Out("Impact_Missile_Normal"), 1);
    kx::Object::Destroy(enemy.root);
    h->Step(30);  // the impact effect plays out
  }
}

// The whole path: a mounted pistol sees the enemy, turns, fires real shots from the pool, and the
// shots' hits wear the enemy's body down to nothing, counted on the firing slot.
TEST_F(ProjectileTest, APlayersPistolDestroysAnEnemyMachineThroughItsShots) {
  Machine player =
      AssemblePlayer("BD_KMD_02_001", "WH_KMD_001", {battle_test::Slot("C", "WP_KMD_001")});
  ASSERT_EQ(player.weapons.size(), 1u);
  Machine enemy = Enemy({0.5f, 4}, {}, "BD_KMD_02_001");
  ASSERT_GT(enemy.body->GetMechaHP(), 0.0f);
  // A level-1 pistol on a level-1 light body takes a few seconds.
  int steps = 0;
  for (; enemy.body->GetMechaHP() > 0 && steps < 50 * 240; ++steps) h->Step();
  EXPECT_LE(enemy.body->GetMechaHP(), 0.0f) << "after " << steps << " steps";
  EXPECT_GT(stage->weaponDamageSum["C"], 0.0f);
  // Shots still out when the body went find no target and leave the battle.
  h->Step(50 * 3);
  EXPECT_EQ(Out(kPlayerBullet), 0);
}

}  // namespace
