// Weapons firing on fixture machines: the data set-up by type, projectile shots from the pool and
// their reload, the high-angle cannon's minimum distance, the sniper's marker, shot, tracer and
// delayed hit (also on a target gone by then, and through a shield), the laser's ramp, the flame's
// collider and a blade's ticks, the packets of enemy and drone weapons, and an enemy weapon that
// comes back from its pool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/bullet_trailer.h"
#include "battle/damage_text.h"
#include "battle/fov_2d.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/radar_with_fov_2d.h"
#include "battle/rotate_with_fov_2d.h"
#include "battle/weapon_melee.h"
#include "battle/weapon_projectile.h"
#include "battle/wheel.h"
#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/angles.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "tests/battle/machine_fixture.h"

namespace battle_test {
namespace {

using kx::GameObject;
using kx::Vector2;
using kx::Vector3;

constexpr float kStep = 0.02f;

struct Struck {
  std::string who;
  DamageData packet;
  int level = 0;
  int step = 0;
};

// The running test's record of hits and its step count (pooled copies of a target carry no
// fields of their own, so they write here).
std::vector<Struck>* gStruck = nullptr;
int gStep = 0;

// A part that records the packets it takes.
class ShotTarget final : public Mecha {
 public:
  void Hit(const DamageData& data, int level) override {
    if (gStruck != nullptr) gStruck->push_back({name(), data, level, gStep});
  }
};

class WeaponFire : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    gStruck = &struck;
    gStep = 0;
  }
  void TearDown() override {
    gStruck = nullptr;
    MachineTest::TearDown();
  }

  static GameObject* Prefab(const std::string& name) {
    GameObject* prefab = GameObject::Create(name);
    prefab->SetActive(false);
    return prefab;
  }

  // A pool for every key the rows of `codes` name, and the shield block's effect: shots carry a
  // WeaponProjectile, tracers a BulletTrailer, effects nothing. `more` joins them.
  void MakePools(const std::vector<std::string>& codes, const std::vector<ObjectInfo>& more = {}) {
    GameObject* shot = Prefab("Shot");
    shot->AddComponent<WeaponProjectile>();
    GameObject* tracer = Prefab("Tracer");
    tracer->AddComponent<BulletTrailer>();
    GameObject* effect = Prefab("Effect");
    pools = GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
    std::set<std::string> keys;
    const auto add = [&](const std::string& key, GameObject* prefab) {
      if (!key.empty() && keys.insert(key).second) pools->PoolTable.push_back({key, prefab, {}, 0});
    };
    for (const std::string& code : codes) {
      for (const WeaponData& row : {rss->GetWeaponData(code), rss->GetEnemyWeaponData(code)}) {
        add(row.projectileKey, shot);
        add(row.tracerKey, tracer);
        add(row.muzzleEffectKey, effect);
        add(row.impactEffectKey, effect);
      }
    }
    add("BulletImpact_Anti", effect);
    for (const ObjectInfo& info : more) pools->PoolTable.push_back(info);
    pools->MakeObjectPool();
  }

  // The copies of `key` out of their pool now.
  std::vector<GameObject*> Out(const std::string& key) const {
    std::vector<GameObject*> out;
    const auto it = pools->ActiveObjects.find(key);
    if (it == pools->ActiveObjects.end()) return out;
    for (const kx::Ref<GameObject>& copy : it->second)
      if (copy) out.push_back(copy.Get());
    return out;
  }

  // A part on `layer` at `at`: a small circle, on a kinematic body like the machines' parts.
  static ShotTarget* Target(const std::string& name, Vector2 at, const char* layer = "EnemyBody") {
    GameObject* part = GameObject::Create(name);
    part->SetLayer(kx::LayerMask::NameToLayer(layer));
    part->transform()->SetPosition(at);
    part->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Kinematic;
    part->AddComponent<kx::CircleCollider2D>()->radius = 0.25f;
    kx::Physics2D::SyncTransforms();  // seen by this step's rays
    return part->AddComponent<ShotTarget>();
  }

  static void Move(const kx::Component* part, Vector2 at) {
    part->transform()->SetPosition(at);
    kx::Physics2D::SyncTransforms();
  }

  // The player's machine with one weapon on the centre slot.
  Weapon* MountPlayer(const std::string& code) {
    Machine m = AssemblePlayer("BD_KMD_01_001", "WH_KMD_001", {Slot("C", code)});
    return m.weapons.empty() ? nullptr : m.weapons[0];
  }

  // Frames of one physics step each, counted in gStep.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      ++gStep;
      h->Step(1);
    }
  }

  // Steps until `done` (checked after each step), at most `max`; the steps run.
  int RunUntil(const std::function<bool()>& done, int max) {
    for (int i = 1; i <= max; ++i) {
      Run(1);
      if (done()) return i;
    }
    return -1;
  }

  // Runs `steps` steps and returns the steps on which `w` fired (it was ready and is no longer).
  std::vector<int> RunCountingShots(const Weapon* w, int steps) {
    std::vector<int> shots;
    for (int i = 0; i < steps; ++i) {
      const bool ready = w->isFireReady;
      Run(1);
      if (ready && !w->isFireReady) shots.push_back(gStep);
    }
    return shots;
  }

  static int StepsFor(float seconds) {
    // A countdown of whole steps lands on its mark (float sums may fall a hair short).
    return static_cast<int>(std::ceil(seconds / kStep - 1e-3f));
  }

  static Vector2 Muzzle(const Weapon* w) { return w->objMuzzlePoint->transform()->position(); }

  // The stage's floating bars as the interface makes them, for an enemy's 0.
  HUDPack* BarFor(EnemyEntity* enemy, GameObject* follow) {
    GameObject* cam = GameObject::Create("PlayerCamera");
    cam->transform()->SetPosition({0.0f, 4.0f, -10.0f});
    cam->AddComponent<kx::Camera>();
    GameObject* canvas = kx::Object::Instantiate("Prefabs/UI/HUD/HUDCanvas");
    if (canvas == nullptr) return nullptr;
    KxUIObjectPoolManager::instance->MakeObjectPool();
    GameObject* bar = canvas->GetComponent<HUDManager>()->MakeHudPack();
    bar->SetActive(true);
    HUDPack* pack = bar->GetComponent<HUDPack>();
    pack->SetSteeringTarget(follow);
    enemy->objHUD = bar;
    return pack;
  }

  std::vector<std::string> ShownNumbers(const HUDPack* bar) const {
    std::vector<std::string> shown;
    const auto it = KxUIObjectPoolManager::instance->ActiveObjects.find(bar->damageEffect);
    if (it == KxUIObjectPoolManager::instance->ActiveObjects.end()) return shown;
    for (const kx::Ref<GameObject>& number : it->second)
      if (number) shown.push_back(number->GetComponent<DamageText>()->uiDamage->text);
    return shown;
  }

  KxObjectPoolManager* pools = nullptr;
  std::vector<Struck> struck;
};

// ------------------------------------------------------------------------------------------------

TEST_F(WeaponFire, TheDataSetUpAimsEachTypeItsOwnWay) {
  struct Case {
    const char* code;
    bool beam;     // the laser's beam on
    bool nearest;  // the radar's pick
    bool turns;    // the rotator on
    bool melee;    // the tick packet set from the row
  };
  const Case cases[] = {
      {"WP_KMD_001", false, true, true, false},  {"WP_KMD_003", false, true, true, true},
      {"WP_KMD_005", false, true, true, false},  {"WP_KMD_006", false, true, true, true},
      {"WP_KMD_007", false, true, false, false}, {"WP_KMD_009", false, false, true, false},
      {"WP_KMD_010", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A drone's weapon: the template on its own, no id and no slot.
    GameObject* object = kx::Object::Instantiate(rss->GetWeaponObject(c.code));
    Weapon* w = object->GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    w->weaponId = 55;
    w->weaponSlot = "F1R1";
    WeaponData row = rss->GetWeaponData(c.code);
    w->SetWeaponData(row, 0, 3);
    ASSERT_NE(w->GetWeaponFOV(), nullptr);
    ASSERT_NE(w->rotateFov2D.Get(), nullptr);
    EXPECT_EQ(w->GetWeaponFOV()->viewAngle, w->levelUpData.rotationAngle);
    EXPECT_EQ(w->rotateFov2D->angleSpeed, w->levelUpData.rotationSpeed);
    EXPECT_EQ(w->fireInterval, w->levelUpData.fireInterval);
    EXPECT_EQ(w->sniperInterval, w->levelUpData.fireInterval);
    EXPECT_EQ(w->laserInterval, w->levelUpData.fireInterval);
    EXPECT_EQ(w->line && w->line->enabled(), c.beam);
    EXPECT_EQ(w->rotateFov2D->fovRadar->isNearEnemy, c.nearest);
    EXPECT_EQ(w->rotateFov2D->enabled(), c.turns);
    EXPECT_EQ(static_cast<bool>(w->weaponMelee), c.melee);
    if (c.melee) {
      EXPECT_EQ(w->weaponMelee->damageData.masterId, 55);
      EXPECT_EQ(w->weaponMelee->damageData.slotId, "F1R1");
      EXPECT_EQ(w->weaponMelee->nowLevel, 3);
      EXPECT_EQ(w->weaponMelee->meleeDamage, w->levelUpData.attackDamage);
      EXPECT_EQ(w->weaponMelee->tickInterval, w->levelUpData.fireInterval);
    }
    if (w->sniperLine) {
      EXPECT_FALSE(w->sniperLine->enabled());
    }
    // A cone of 0 or less would see nothing: it falls back to 10 degrees.
    for (float angle : {0.0f, -5.0f}) {
      row.rotationAngle = angle;
      w->SetWeaponData(row, 0, 1);
      EXPECT_EQ(w->GetWeaponFOV()->viewAngle, 10.0f) << angle;
    }
    w->SetViewRadius(2.5f);
    EXPECT_EQ(w->GetWeaponFOV()->viewRadius, 2.5f);
    kx::Object::Destroy(object);
  }
  // An enemy's weapon sets itself up when created: its cannon aims at the furthest too.
  Machine enemy = AssembleEnemy("BD_KMD_01_001", "WH_KMD_001", {"WP_KMD_009", "WP_KMD_001"});
  EXPECT_FALSE(enemy.weapons[0]->rotateFov2D->fovRadar->isNearEnemy);
  EXPECT_TRUE(enemy.weapons[1]->rotateFov2D->fovRadar->isNearEnemy);
}

TEST_F(WeaponFire, ProjectileWeaponsTakeTheirRowsShotFromThePoolAndReload) {
  struct Case {
    const char* slot;
    const char* code;
    std::int64_t id;
    bool pooled;  // false: its key names no pool
  };
  const Case cases[] = {{"C", "WP_KMD_001", 11, true},
                        {"B1L1", "WP_KMD_002", 12, true},
                        {"F1L1", "WP_KMD_004", 13, true},
                        {"B1R1", "WP_KMD_008", 14, true},
                        {"F1R1", "WP_KMD_001", 15, false}};
  std::vector<ConnectKeyData> slots;
  std::vector<std::string> codes;
  for (const Case& c : cases) {
    slots.push_back(Slot(c.slot, c.code));
    slots.back().weaponData.id = c.id;
    codes.push_back(c.code);
  }
  MakePools(codes);
  Machine m = AssemblePlayer("BD_KMD_06_001", "WH_KMD_001", slots);
  ASSERT_EQ(m.weapons.size(), std::size(cases));
  m.weapons[4]->levelUpData.projectileKey = "NoSuchShot";
  Target("Enemy", {0, 8});

  std::vector<std::vector<int>> shots(std::size(cases));
  for (int step = 0; step < 150; ++step) {
    std::vector<bool> ready;
    for (const Weapon* w : m.weapons) ready.push_back(w->isFireReady);
    Run(1);
    for (std::size_t i = 0; i < m.weapons.size(); ++i) {
      const Weapon* w = m.weapons[i];
      if (!ready[i] || w->isFireReady) continue;
      shots[i].push_back(gStep);
      if (shots[i].size() > 1 || !cases[i].pooled) continue;
      // The first shot: taken by the row's key at the muzzle, told its master.
      SCOPED_TRACE(cases[i].code);
      const std::vector<GameObject*> out = Out(w->levelUpData.projectileKey);
      ASSERT_FALSE(out.empty());
      const GameObject* shot = out.back();
      const WeaponProjectile* p = shot->GetComponent<WeaponProjectile>();
      EXPECT_EQ(p->masterId, cases[i].id);
      EXPECT_EQ(p->damageData.masterId, cases[i].id);
      EXPECT_EQ(p->damageData.slotId, cases[i].slot);
      EXPECT_LT(Vector2::Distance(shot->transform()->position(), Muzzle(w)), 0.5f);
      EXPECT_NEAR(
          kx::DeltaAngle(shot->transform()->rotation(), w->objMuzzlePoint->transform()->rotation()),
          0.0f, 1.0f);
    }
  }
  for (std::size_t i = 0; i < m.weapons.size(); ++i) {
    SCOPED_TRACE(cases[i].slot);
    ASSERT_GE(shots[i].size(), 2u);
    // Ready again a whole fire interval after each shot, counted on physics steps.
    const int gap = StepsFor(m.weapons[i]->levelUpData.fireInterval);
    for (std::size_t k = 1; k < shots[i].size(); ++k) EXPECT_EQ(shots[i][k] - shots[i][k - 1], gap);
  }
  EXPECT_TRUE(Out("NoSuchShot").empty());
}

TEST_F(WeaponFire, TheCannonHoldsFireAndReloadWhileItsTargetIsWithinHalfItsRange) {
  MakePools({"WP_KMD_009"});
  Weapon* w = MountPlayer("WP_KMD_009");
  ASSERT_NE(w, nullptr);
  w->levelUpData.fireDistance = 10;
  const Vector2 at = w->transform()->position();
  ShotTarget* target = Target("Enemy", at + Vector2{0, 4.9f});

  struct Case {
    const char* what;
    float distance;
    int shots;  // in the next second
  };
  const Case ready[] = {{"4.9 units: held", 4.9f, 0}, {"5 units: fires", 5.0f, 1}};
  for (const Case& c : ready) {
    SCOPED_TRACE(c.what);
    Move(target, at + Vector2{0, c.distance});
    EXPECT_EQ(RunCountingShots(w, 50).size(), static_cast<std::size_t>(c.shots));
  }
  ASSERT_FALSE(w->isFireReady);

  // Reloading, the target comes within 4.9 units: the reload stands still however long.
  Move(target, at + Vector2{0, 4.9f});
  Run(1);
  const float held = w->addFireInterval;
  EXPECT_TRUE(RunCountingShots(w, StepsFor(w->fireInterval) + 25).empty());
  EXPECT_EQ(w->addFireInterval, held);
  EXPECT_FALSE(w->isFireReady);

  // Back at 5 units it counts on from there and fires once the interval is full.
  Move(target, at + Vector2{0, 5.0f});
  const int left = StepsFor(w->fireInterval - held);
  const std::vector<int> shots = RunCountingShots(w, left + 2);
  const int from = gStep - (left + 2);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0] - from, left + 1);  // ready after `left` steps, fired on the next
}

// A 3 s interval on a target 12 units away with bullets of 24 units a
// second: the marker from 2 s, the shot at 3 s, the hit and the tracer half a second later.
TEST_F(WeaponFire, TheSniperMarksFiresAndLandsWithItsTracer) {
  MakePools({"WP_KMD_005"});
  Weapon* w = MountPlayer("WP_KMD_005");
  ASSERT_NE(w, nullptr);
  w->levelUpData.fireInterval = 3;
  w->levelUpData.projectileSpeed = 24;
  w->sniperInterval = 3;
  const Vector2 muzzle = Muzzle(w);
  const Vector2 hitPoint = muzzle + Vector2{0, 12};
  Target("Enemy", hitPoint + Vector2{0, 0.25f});
  const WeaponData& row = w->levelUpData;

  // The countdown runs from the first step the rotator is on the target.
  ASSERT_GT(RunUntil([&] { return w->rotateFov2D->lookTarget; }, 30), 0);
  EXPECT_TRUE(w->sniperLine->enabled());
  Run(99);  // 100 steps on the target: 2 s less one step
  EXPECT_FALSE(w->objSniperImpact->activeSelf());
  Run(1);
  EXPECT_TRUE(w->objSniperImpact->activeSelf());
  EXPECT_TRUE(w->impactCheck);
  EXPECT_LT(Vector2::Distance(w->objSniperImpact->transform()->position(), hitPoint), 1e-3f);
  EXPECT_LT(Vector2::Distance(w->sniperLine->GetPosition(1), hitPoint), 1e-3f);
  EXPECT_LT(Vector2::Distance(w->sniperLine->GetPosition(0), muzzle), 1e-3f);

  Run(48);  // 149 steps: not yet
  EXPECT_TRUE(Out(row.tracerKey).empty());
  Run(1);  // 150 steps: 3 s
  const int shotStep = gStep;
  const std::vector<GameObject*> tracers = Out(row.tracerKey);
  ASSERT_EQ(tracers.size(), 1u);
  const BulletTrailer* trailer = tracers[0]->GetComponent<BulletTrailer>();
  EXPECT_LT(Vector2::Distance(trailer->startPos, muzzle), 1e-3f);
  EXPECT_LT(Vector2::Distance(trailer->endPos, hitPoint), 1e-3f);
  EXPECT_EQ(trailer->trailspeed, 24.0f);
  EXPECT_NEAR(trailer->second, 0.5f, 1e-4f);
  EXPECT_EQ(Out(row.muzzleEffectKey).size(), 1u);
  EXPECT_TRUE(struck.empty());

  ASSERT_GT(RunUntil([&] { return !struck.empty(); }, 40), 0);
  EXPECT_NEAR((struck[0].step - shotStep) * kStep, trailer->second, kStep + 1e-4f);
  const DamageData& packet = struck[0].packet;
  EXPECT_EQ(packet.damage, row.attackDamage);
  EXPECT_EQ(packet.penetration, row.defensePenetration);
  EXPECT_EQ(packet.masterId, 1001);
  EXPECT_EQ(packet.slotId, "C");
  // It hurts only the part it strikes.
  EXPECT_EQ(packet.bodyDamage, 0.0f);
  EXPECT_EQ(packet.weaponDamage, 0.0f);
  EXPECT_EQ(packet.wheelDamage, 0.0f);
  EXPECT_EQ(struck[0].level, w->nowLevel);
  EXPECT_EQ(Out(row.impactEffectKey).size(), 1u);
  EXPECT_FALSE(w->objSniperImpact->activeSelf());
  EXPECT_FALSE(w->impactCheck);
  EXPECT_EQ(struck.size(), 1u);
}

TEST_F(WeaponFire, ADelayedSniperHitOnATargetBackInItsPoolDealsNothing) {
  GameObject* prefab = Target("Enemy", {0, 0})->gameObject();
  prefab->SetActive(false);
  MakePools({"WP_KMD_005"}, {{"Enemy", prefab, {}, 0}});
  Weapon* w = MountPlayer("WP_KMD_005");
  ASSERT_NE(w, nullptr);
  w->levelUpData.fireInterval = w->sniperInterval = 1;
  w->levelUpData.projectileSpeed = 10;
  const Vector3 at = Muzzle(w) + Vector2{0, 10.25f};
  GameObject* enemy = pools->SpawnObject("Enemy", at, 0.0f, nullptr, 1, 1.0f, false);
  ASSERT_NE(enemy, nullptr);
  const std::string tracerKey = w->levelUpData.tracerKey;
  ASSERT_GT(RunUntil([&] { return !Out(tracerKey).empty(); }, 120), 0);
  const int shotStep = gStep;
  // Back in its pool before the hit lands a second later, and out again on the same spot as a
  // new enemy: the old shot reaches neither.
  pools->SaveObject("Enemy", enemy, false);
  Run(5);
  ASSERT_EQ(pools->SpawnObject("Enemy", at, 0.0f, nullptr, 1, 1.0f, false), enemy);
  kx::Physics2D::SyncTransforms();
  Run(70);
  EXPECT_TRUE(struck.empty());
  EXPECT_TRUE(Out(w->levelUpData.impactEffectKey).empty());
  // The new enemy takes only the shots fired at it.
  ASSERT_GT(RunUntil([&] { return !struck.empty(); }, 150), 0);
  EXPECT_GE(struck[0].step - shotStep, 100);
}

TEST_F(WeaponFire, AShieldInFrontOfTheStruckMachineTakesTheSniperShotAndItsBarShowsZero) {
  MakePools({"WP_KMD_005"});
  Weapon* w = MountPlayer("WP_KMD_005");
  ASSERT_NE(w, nullptr);
  w->levelUpData.fireInterval = w->sniperInterval = 2;
  const Vector2 muzzle = Muzzle(w);
  // The enemy's body a little to the side, so that its body (not its wheel) is struck; its
  // shield straight ahead between the two.
  Machine enemy = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001", {"WP_IMT_007"});
  enemy.wheel->transform()->SetPosition(Vector2{muzzle.x + 0.3f, muzzle.y + 8});
  Run(1);  // the body follows its wheel
  Weapon* shield = enemy.weapons[0];
  shield->transform()->SetPosition(Vector2{muzzle.x, muzzle.y + 6});
  kx::Physics2D::SyncTransforms();
  HUDPack* bar = BarFor(enemy.root->GetComponent<EnemyEntity>(), enemy.wheel->gameObject());
  ASSERT_NE(bar, nullptr);
  const float bodyHP = enemy.body->GetMechaHP();
  const float wheelHP = enemy.wheel->GetMechaHP();
  const float shieldHP = shield->GetMechaHP();

  ASSERT_GT(RunUntil([&] { return !Out(w->levelUpData.tracerKey).empty(); }, 150), 0);
  // The main ray found the body behind; the line stops on the shield.
  ASSERT_TRUE(w->hit);
  EXPECT_EQ(w->hit.collider->gameObject(), enemy.body->gameObject());
  ASSERT_TRUE(w->shieldHit);
  EXPECT_EQ(w->shieldHit.collider->gameObject(), shield->gameObject());
  EXPECT_LT(Vector2::Distance(w->sniperLine->GetPosition(1), w->shieldHit.point), 1e-3f);
  const Vector2 point = w->hit.point;
  Run(StepsFor(w->hit.distance / w->levelUpData.projectileSpeed) + 2);

  EXPECT_EQ(enemy.body->GetMechaHP(), bodyHP);
  EXPECT_EQ(enemy.wheel->GetMechaHP(), wheelHP);
  EXPECT_EQ(shield->GetMechaHP(), shieldHP);
  EXPECT_EQ(ShownNumbers(bar), std::vector<std::string>{"miss"});
  const std::vector<GameObject*> anti = Out("BulletImpact_Anti");
  ASSERT_EQ(anti.size(), 1u);
  EXPECT_LT(Vector2::Distance(anti[0]->transform()->position(), point), 1e-3f);
  // Its right axis along the surface normal, back toward the shooter.
  EXPECT_NEAR(kx::DeltaAngle(anti[0]->transform()->rotation(), -90.0f), 0.0f, 1e-2f);
  EXPECT_TRUE(Out(w->levelUpData.impactEffectKey).empty());
  EXPECT_FALSE(w->objSniperImpact->activeSelf());  // the next countdown announces its own shot
}

// fireInterval 0.5 and attackDamage 100: ticks of 10, 15, ..., 50, then 50; a wall keeps the
// ramp and the countdown; a step on nothing starts the ramp again.
TEST_F(WeaponFire, TheLaserRampsUpOnPartsHoldsOnWallsAndStartsAgainAfterAMiss) {
  Weapon* w = MountPlayer("WP_KMD_010");
  ASSERT_NE(w, nullptr);
  w->levelUpData.attackDamage = 100;
  w->levelUpData.fireInterval = w->fireInterval = w->laserInterval = 0.5f;
  const Vector2 muzzle = Muzzle(w);
  ShotTarget* target = Target("Enemy", muzzle + Vector2{0, 4.25f});
  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
  wall->AddComponent<kx::BoxCollider2D>()->size = {2, 0.2f};
  Move(wall->GetComponent<kx::BoxCollider2D>(), {50, 50});

  const auto damages = [&] {
    std::vector<float> out;
    for (const Struck& s : struck) out.push_back(s.packet.damage);
    return out;
  };
  Run(1);
  EXPECT_LT(Vector2::Distance(w->line->GetPosition(1), muzzle + Vector2{0, 4}), 1e-3f);
  EXPECT_TRUE(w->objLazerImpact->activeSelf());
  EXPECT_LT(Vector2::Distance(w->objLazerImpact->transform()->position(),
                              target->transform()->position()),
            1e-3f);
  Run(25 * 10 - 1);  // ten ticks, 25 steps apart
  EXPECT_EQ(damages(), (std::vector<float>{10, 15, 20, 25, 30, 35, 40, 45, 50, 50}));
  for (std::size_t k = 1; k < struck.size(); ++k)
    EXPECT_EQ(struck[k].step - struck[k - 1].step, 25);
  EXPECT_EQ(struck.back().packet.slotId, "C");
  EXPECT_EQ(struck.back().packet.masterId, 1001);
  EXPECT_EQ(struck.back().packet.bodyDamage, 0.0f);

  // A wall in front for 10 steps: no tick, no countdown, the ramp kept at 10.
  struck.clear();
  Move(wall->GetComponent<kx::BoxCollider2D>(), muzzle + Vector2{0, 2});
  Run(10);
  Move(wall->GetComponent<kx::BoxCollider2D>(), {50, 50});
  Run(25);
  ASSERT_EQ(struck.size(), 1u);
  EXPECT_EQ(struck[0].step, gStep);  // 25 steps on the part, the wall's not counted
  EXPECT_EQ(struck[0].packet.damage, 50.0f);

  // One step on nothing: the beam shrinks to the muzzle and the next ticks start at 10 again.
  struck.clear();
  Move(target, {80, 80});
  Run(1);
  EXPECT_EQ(w->line->GetPosition(0), w->line->GetPosition(1));
  EXPECT_FALSE(w->objLazerImpact->activeSelf());
  EXPECT_FALSE(w->impactCheck);
  Move(target, muzzle + Vector2{0, 4.25f});
  Run(50);
  EXPECT_EQ(damages(), (std::vector<float>{10, 15}));
}

TEST_F(WeaponFire, TheFlameBurnsOnlyWhileAimed) {
  Weapon* flame = MountPlayer("WP_KMD_006");
  ASSERT_NE(flame, nullptr);
  ASSERT_TRUE(flame->objCollider);
  ASSERT_FALSE(flame->ps.empty());
  const Vector2 muzzle = Muzzle(flame);
  const auto burning = [&] {
    bool playing = true;
    for (const kx::Ref<kx::ParticleSystem>& p : flame->ps) playing = playing && p->isPlaying();
    return playing;
  };
  EXPECT_FALSE(flame->objCollider->activeSelf());
  ShotTarget* target = Target("Enemy", muzzle + Vector2{0, 2});
  ASSERT_GT(RunUntil([&] { return flame->rotateFov2D->lookTarget; }, 30), 0);
  EXPECT_TRUE(flame->objCollider->activeSelf());
  EXPECT_TRUE(burning());
  // The collider's tick component burns what stands in the flame.
  Run(StepsFor(flame->levelUpData.fireInterval) + 2);
  ASSERT_FALSE(struck.empty());
  EXPECT_EQ(struck[0].who, "Enemy");
  EXPECT_EQ(struck[0].packet.slotId, "C");
  Move(target, {60, 60});
  ASSERT_GT(RunUntil([&] { return !flame->rotateFov2D->lookTarget; }, 30), 0);
  Run(1);
  EXPECT_FALSE(flame->objCollider->activeSelf());
  for (const kx::Ref<kx::ParticleSystem>& p : flame->ps) EXPECT_FALSE(p->isEmitting());
}

TEST_F(WeaponFire, ABladeTicksEachPartItTouchesOnItsOwnTimer) {
  Weapon* blade = MountPlayer("WP_KMD_003");
  ASSERT_NE(blade, nullptr);
  WeaponMelee* melee = blade->weaponMelee.Get();
  ASSERT_NE(melee, nullptr);
  melee->meleeDamage = 40;
  melee->tickInterval = 0.25f;
  // Two parts inside the blade, the second touching 6 steps after the first.
  const Vector2 edge = melee->transform()->position();
  Target("A", edge);
  Run(6);
  Target("B", edge + Vector2{0, 0.3f});
  Run(30);
  std::vector<int> a, b;
  for (const Struck& s : struck) {
    (s.who == "A" ? a : b).push_back(s.step);
    EXPECT_NEAR(s.packet.damage, 40.0f * 0.26f, 1e-3f) << s.who;  // 13 steps of 0.02 s
    EXPECT_EQ(s.packet.masterId, 1001);
  }
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[1] - a[0], 13);
  EXPECT_EQ(b[1] - b[0], 13);
  EXPECT_EQ(b[0] - a[0], 6);
}

// Hits from weapons that sit in no slot carry an empty slot and id 0: an enemy's laser, an
// enemy's pistol and a drone's pistol.
TEST_F(WeaponFire, EnemyAndDroneWeaponsSendNoSlotAndIdZero) {
  MakePools({"WP_KMD_001"});
  Machine enemy = AssembleEnemy("BD_KMD_01_001", "WH_KMD_001", {"WP_KMD_010", "WP_KMD_001"});
  Weapon* laser = enemy.weapons[0];
  Weapon* pistol = enemy.weapons[1];
  GameObject* droneObject = kx::Object::Instantiate(rss->GetWeaponObject("WP_KMD_001"));
  droneObject->transform()->SetPosition(Vector2{20, 0});
  Weapon* drone = droneObject->GetComponent<Weapon>();
  drone->SetWeaponData(rss->GetWeaponData("WP_KMD_001"), 0, 1);
  Target("Player", Muzzle(laser) + Vector2{0, 3}, "PlayerBody");
  Target("Foe", Muzzle(drone) + Vector2{0, 3});

  const auto shots = [&] {
    std::vector<GameObject*> all = Out(pistol->levelUpData.projectileKey);
    if (drone->levelUpData.projectileKey != pistol->levelUpData.projectileKey)
      for (GameObject* shot : Out(drone->levelUpData.projectileKey)) all.push_back(shot);
    return all;
  };
  std::set<const Weapon*> fired;
  ASSERT_GT(RunUntil(
                [&] {
                  for (const Weapon* w : {pistol, drone})
                    if (!w->isFireReady) fired.insert(w);
                  return fired.size() == 2 && !struck.empty();
                },
                200),
            0);
  ASSERT_GE(shots().size(), 2u);
  for (const GameObject* shot : shots()) {
    const WeaponProjectile* p = shot->GetComponent<WeaponProjectile>();
    EXPECT_EQ(p->masterId, 0);
    EXPECT_EQ(p->damageData.masterId, 0);
    EXPECT_EQ(p->damageData.slotId, "");
  }
  for (const Struck& s : struck) {
    EXPECT_EQ(s.packet.masterId, 0) << s.who;
    EXPECT_EQ(s.packet.slotId, "") << s.who;
  }
}

// An enemy machine comes back from its pool keeping its handles into itself; its weapons must
// still aim, fire and flash.
TEST_F(WeaponFire, AnEnemyWeaponStillFiresAfterItsMachineWentBackToItsPool) {
  GameObject* prefab = kx::Object::Instantiate(rss->GetEnemyWeaponObject("WP_KMD_010"));
  prefab->SetActive(false);
  pools = GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
  pools->PoolTable = {{"Laser", prefab, {}, 1}};
  pools->MakeObjectPool();
  GameObject* copy = pools->SpawnObject("Laser", {}, 0.0f, nullptr, 1, 1.0f, false);
  ASSERT_NE(copy, nullptr);
  Weapon* w = copy->GetComponent<Weapon>();
  const std::size_t renderers = w->spriteRenderers.size();
  ASSERT_GT(renderers, 0u);
  pools->SaveObject("Laser", copy, false);
  ASSERT_EQ(pools->SpawnObject("Laser", {}, 0.0f, nullptr, 1, 1.0f, false), copy);
  ASSERT_NE(w->rotateFov2D.Get(), nullptr);
  ASSERT_NE(w->GetWeaponFOV(), nullptr);
  ASSERT_NE(w->line.Get(), nullptr);
  ASSERT_NE(w->fireAudio.Get(), nullptr);
  ASSERT_EQ(w->spriteRenderers.size(), renderers);  // what its hit flash shows
  for (const kx::Ref<kx::SpriteRenderer>& r : w->spriteRenderers) EXPECT_NE(r.Get(), nullptr);
  Target("Player", Muzzle(w) + Vector2{0, 3}, "PlayerBody");
  ASSERT_GT(RunUntil([&] { return !struck.empty(); }, 100), 0);
  ASSERT_GT(RunUntil([&] { return w->rotateFov2D->lookTarget; }, 30), 0);
}

// The wheel's hit flash reads the renderers it collected once, so they must survive the pool.
TEST_F(WeaponFire, AnEnemyWheelKeepsItsRenderersAfterGoingBackToItsPool) {
  GameObject* prefab = kx::Object::Instantiate(rss->GetEnemyWheelObject("WH_KMD_001"));
  ASSERT_NE(prefab, nullptr);
  prefab->SetActive(false);
  pools = GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
  pools->PoolTable = {{"Wheel", prefab, {}, 1}};
  pools->MakeObjectPool();
  GameObject* copy = pools->SpawnObject("Wheel", {}, 0.0f, nullptr, 1, 1.0f, false);
  ASSERT_NE(copy, nullptr);
  Wheel* wheel = copy->GetComponent<Wheel>();
  ASSERT_NE(wheel, nullptr);
  const std::size_t renderers = wheel->spriteRenderers.size();
  ASSERT_GT(renderers, 0u);
  pools->SaveObject("Wheel", copy, false);
  ASSERT_EQ(pools->SpawnObject("Wheel", {}, 0.0f, nullptr, 1, 1.0f, false), copy);
  ASSERT_EQ(wheel->spriteRenderers.size(), renderers);
  for (const kx::Ref<kx::SpriteRenderer>& r : wheel->spriteRenderers) EXPECT_NE(r.Get(), nullptr);
}

}  // namespace
}  // namespace battle_test
