// The general skills and the drones on the player's machine built from the shipped templates,
// with the shipped skill templates on the stage controller: what each skill hits, when, with
// which packet, and what it leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/collider_bridge.h"
#include "battle/dash.h"
#include "battle/drone_body.h"
#include "battle/drone_player.h"
#include "battle/flame_ring.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/side_turret.h"
#include "battle/spawn_manager.h"
#include "battle/weapon_projectile.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "foundation/rules/util_function.h"
#include "tests/battle/machine_fixture.h"

namespace battle_test {
namespace {

/// A part that records the hits it takes.
class PacketProbe final : public Mecha {
 public:
  // One recorded hit, copied from the packet's damage and penetration plus the level passed with
  // it. Entries stay in arrival order, so a test can check the number of hits as well as their
  // sum.
  struct Taken {
    float damage;
    float penetration;
    int level;
  };
  std::vector<Taken> taken;

  using Mecha::Hit;
  // Records the hit and returns without calling Mecha::Hit, so this path takes no health from the
  // probe. It can absorb a whole run of hits and still report the raw packet values, before any
  // defence rule.
  void Hit(const DamageData& data, int level) override {
    taken.push_back({data.damage, data.penetration, level});
  }
  float Total() const {
    float sum = 0;
    for (const Taken& t : taken) sum += t.damage;
    return sum;
  }
};

/// The spawn service's pick of the super-snipe's target, set by the test.
class FakeSpawns final : public SpawnManager {
 public:
  // Called afresh on each request, so a test can change the answer while a skill is still running.
  // Until a test sets it, the answer is null, which stands for no enemy alive.
  std::function<kx::GameObject*()> pick = [] { return nullptr; };
  kx::GameObject* GetHighHPTarget() override { return pick(); }
};

// Seconds that the super-snipe test adds to its own clock for each Step. It has to equal the
// fixture's frame length, or that clock drifts from the one the skill runs on.
constexpr float kFrame = 0.02f;

// Fixture that puts the skill templates on the stage controller, then builds a projectile pool and
// a player with three weapons. Tests fire a skill through the interface or the Player, step the
// harness and look at probes, enemy health and root objects.
class Skills : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Only the first entry spells out std::pair; it fixes the element type and the braced entries
    // convert to it. That works because the literals decay to const char* and the fields share one
    // member-pointer type, so a field of another type cannot join this list.
    for (auto [field, name] : {std::pair{&InGameCore::objAreaBombSkill, "AreaBomb"},
                               {&InGameCore::objFlameRingSkill, "FlameRing"},
                               {&InGameCore::objTurretSkill, "SideTurret"},
                               {&InGameCore::objDashSkill, "DashEffect"},
                               {&InGameCore::objDroneBody, "DroneBody"},
                               {&InGameCore::objDroneSample, "DroneSample"},
                               {&InGameCore::objStealth, "Stealth"},
                               {&InGameCore::objDroneHPBar, "DroneHPBarPoint"}}) {
      // Assigns through the member pointer. A template that fails to load stops the set-up here
      // with its name, and googletest then skips the test body, so no skill runs with an empty
      // slot.
      stage->*field = kx::Object::LoadTemplate(std::string("Prefabs/Skill/") + name);
      ASSERT_TRUE(stage->*field) << name;
    }
    spawns = kx::GameObject::Create("SpawnManager")->AddComponent<FakeSpawns>();
    MakeProjectilePool();
    player = AssemblePlayer(
        "BD_KMD_04_001", "WH_KMD_001",
        {Slot("C", "WP_KMD_001"), Slot("B1L1", "WP_KMD_002"), Slot("F1L1", "WP_KMD_004")});
    FinishPlayer();
    ASSERT_EQ(player.weapons.size(), 3u);
  }

  /// What the player's assembly adds beyond the parts: the part list and the saved layers.
  void FinishPlayer() {
    // allMechnics and layerMasks are filled in the same loop, so index i of one belongs to index i
    // of the other. This must run once per machine and before a skill changes layers: a second
    // call would append duplicates, and a late one would save the changed layers.
    Player* p = PlayerOf();
    for (Mecha* part : player.root->GetComponentsInChildren<Mecha>()) p->mechas.emplace_back(part);
    for (kx::Transform* t : player.root->GetComponentsInChildren<kx::Transform>(true)) {
      p->allMechnics.emplace_back(t);
      p->layerMasks.push_back(t->gameObject()->layer());
    }
  }

  // The pool key "Missile_Normal_P" is also the one RunCountingShots looks up, so the two must
  // change together. The source shot is switched off before the pool is built from it.
  void MakeProjectilePool() {
    kx::GameObject* shot = kx::GameObject::Create("Missile_Normal_P");
    shot->AddComponent<WeaponProjectile>();
    shot->SetActive(false);
    pools = kx::GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
    pools->PoolTable = {{"Missile_Normal_P", shot, nullptr, 4}};
    pools->MakeObjectPool();
  }

  Player* PlayerOf() const { return player.root->GetComponent<Player>(); }

  /// Attack and penetration of the three mounted weapons.
  void SetWeapons(std::vector<float> attack, std::vector<float> penetration) {
    // Indexes both vectors by weapon, so each needs at least as many values as there are mounted
    // weapons; SetUp asserts three. With attacks 10, 30 and 20 the total is 60 and the top 30,
    // which lets a test tell a skill that sums from one that takes the best weapon.
    for (std::size_t i = 0; i < player.weapons.size(); ++i) {
      player.weapons[i]->levelUpData.attackDamage = attack[i];
      player.weapons[i]->levelUpData.defensePenetration = penetration[i];
    }
  }

  /// A recording part with a round collider on the enemy body layer.
  PacketProbe* Probe(kx::Vector3 at, const std::string& name = "Probe") {
    // The body is kinematic, so contacts do not push the probe off its spot and the distances in a
    // test stay true. The sync puts the new collider where the transform is before the next
    // physics query.
    kx::GameObject* obj = kx::GameObject::Create(name);
    obj->SetLayer(kx::LayerMask::NameToLayer("EnemyBody"));
    obj->transform()->SetPosition(at);
    obj->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Kinematic;
    obj->AddComponent<kx::CircleCollider2D>()->radius = 0.3f;
    kx::Physics2D::SyncTransforms();
    return obj->AddComponent<PacketProbe>();
  }

  void Wall(kx::Vector3 at, kx::Vector2 size) {
    kx::GameObject* obj = kx::GameObject::Create("Wall");
    obj->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
    obj->transform()->SetPosition(at);
    obj->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Static;
    obj->AddComponent<kx::BoxCollider2D>()->size = size;
    kx::Physics2D::SyncTransforms();
  }

  // Sets wheel and body to the same world position and leaves the root where it was, so tests read
  // positions from the parts. The sync lets a skill fired in the same frame find the machine at
  // its new place.
  static void Place(const Machine& m, kx::Vector3 at) {
    m.wheel->transform()->SetPosition(at);
    m.body->transform()->SetPosition(at);
    kx::Physics2D::SyncTransforms();
  }

  /// Root objects of the active scene named `name`.
  static int Count(const std::string& name) {
    // Only roots are looked at, so a copy parented under another object counts as zero. Names must
    // match in full, including the "(Clone)" that instantiated copies carry.
    int n = 0;
    for (kx::GameObject* obj : kx::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (obj->name() == name) ++n;
    return n;
  }

  // Steps `seconds` one fixed step at a time and counts the turrets' launches: shots that came
  // out of the pool since the last step (the machine's own weapons fire with their item id).
  void RunCountingShots(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest step. Without it a quotient such as 1.2 /
    // 0.02 that lands just under 60 would be cut to 59.
    const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      h->Step();
      std::vector<kx::GameObject*> now;
      for (const kx::Ref<kx::GameObject>& s : pools->ActiveObjects["Missile_Normal_P"]) {
        if (!s || !s->activeSelf()) continue;
        const WeaponProjectile* shot = s->GetComponent<WeaponProjectile>();
        if (shot->masterId != 0) continue;
        now.push_back(s.Get());
        // Compares with the shots seen after the previous step, so a shot in flight for many steps
        // counts once. A pooled object that was absent for at least one step counts as a new
        // launch when it comes out again.
        if (std::find(inFlight.begin(), inFlight.end(), s.Get()) != inFlight.end()) continue;
        ++launches;
        EXPECT_EQ(shot->damageData.slotId, "");
      }
      inFlight = std::move(now);
    }
  }
  // Both members outlive a call: launches is a running total over the test, and inFlight keeps
  // shots still flying at the end of one call from being counted again at the start of the next.
  std::size_t launches = 0;
  std::vector<kx::GameObject*> inFlight;

  Machine player;
  FakeSpawns* spawns = nullptr;
  KxObjectPoolManager* pools = nullptr;
};

// --- the stage interface's dispatch and slots ---------------------------------------------------

TEST_F(Skills, EachGeneralKeyFiresItsSkillAndAnyOtherNothing) {
  // One key and what it should add to the scene. An empty object name matches none of the watched
  // names, so that case expects no change in any of them.
  struct Case {
    const char* key;
    const char* object;  // what the skill leaves in the scene
    int count;
  };
  const Case cases[] = {{"Megi", "AreaBomb(Clone)", 1},
                        {"Redeemer", "FlameRing(Clone)", 1},
                        {"Amber", "ProtectingShield(Clone)", 1},
                        {"Mark", "Stealth(Clone)", 1},
                        {"Nino", "SideTurret(Clone)", 2},
                        {"Stella", "DashEffect(Clone)", 1},
                        {"Marco", "", 0}};
  const std::vector<std::string> names = {"AreaBomb(Clone)",         "FlameRing(Clone)",
                                          "ProtectingShield(Clone)", "Stealth(Clone)",
                                          "SideTurret(Clone)",       "DashEffect(Clone)"};
  for (const Case& c : cases) {
    std::vector<int> before;
    // Effects of earlier cases are still standing, because no frame is stepped between keys.
    // Comparing with counts taken just before the call isolates what this key added.
    for (const std::string& n : names) before.push_back(Count(n));
    ui->ActiveSkill(c.key, 3, 0.5f, 1);
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(Count(names[i]) - before[i], names[i] == c.object ? c.count : 0)
          << c.key << " / " << names[i];
  }
  EXPECT_TRUE(PlayerOf()->forceMove);                  // "Stella"
  EXPECT_TRUE(player.body->hidingCheck);               // "Mark" hides the machine too
  EXPECT_TRUE(ui->objProtectingScreen->activeSelf());  // "Amber"
}

TEST_F(Skills, KeyAFiresTheLeftGeneralOnceItsCoolDownHasCharged) {
  // The general has to be in the assembly data before the first step, since that step sets up the
  // slots and reads the cool-down from it.
  state->user.assembleData.generalDataL.key = "Redeemer";
  state->user.assembleData.generalDataL.id = 7;
  state->user.assembleData.generalDataL.level = 1;
  core->isCoreReady = true;
  const float cool = rss->GetLevelGeneral("Redeemer", 1).skill_CoolTime;
  // One frame down and one frame up, so every call gives a fresh press. It also advances the clock
  // by two frames.
  const auto pressA = [&] {
    kx::Input::PushKey("a", true);
    h->Step();
    kx::Input::PushKey("a", false);
    h->Step();
  };
  h->Step();  // the slots are set up
  ASSERT_TRUE(ui->skillSetOn);
  EXPECT_FLOAT_EQ(ui->skillCoolTimeL, cool);
  // Stops about a second short of the full charge. The early press must neither fire nor cost
  // charge: after one more second the slot is ready, which would fail if the press had restarted
  // the cool-down.
  Seconds(cool - 1.0f);
  pressA();
  EXPECT_EQ(CountEvents("skill", "Redeemer"), 0);
  Seconds(1.0f);
  ASSERT_TRUE(ui->isSkillReady1);
  pressA();
  EXPECT_EQ(CountEvents("skill", "Redeemer"), 1);
  EXPECT_FALSE(ui->isSkillReady1);
  EXPECT_EQ(Count("FlameRing(Clone)"), 1);
  // The right slot has no general: its key fires nothing, though it charges.
  ASSERT_TRUE(ui->isSkillReady2);
  // With no general on this side the press does not spend the charge either, so the ready flag
  // stays up.
  kx::Input::PushKey("s", true);
  h->Step();
  kx::Input::PushKey("s", false);
  EXPECT_TRUE(ui->isSkillReady2);
}

// --- "Amber" ------------------------------------------------------------------------------------

TEST_F(Skills, TheLatestOfTwoOverlappingShieldsOwnsTheBonusUntilItsOwnEnd) {
  Player* p = PlayerOf();
  const auto bonus = [&] { return player.body->skillAddDefence; };
  // The first shield's value is 0.5, so its bonus is half the defence. The second's value is 1.0,
  // the whole defence, or twice this amount. A sum of both would read three times this amount, so
  // the later check for two shows that the second replaces the first.
  const float full = 0.5f * static_cast<float>(player.body->entityStatus.DEF);
  ASSERT_GT(full, 0.0f);
  ui->ActiveSkill("Amber", 3, 0.5f, 1);
  EXPECT_FLOAT_EQ(bonus(), full);
  for (Mecha* part : player.root->GetComponentsInChildren<Mecha>())
    EXPECT_FLOAT_EQ(part->skillAddDefence, 0.5f * static_cast<float>(part->entityStatus.DEF));
  // Timeline: the first shield runs from 0 to 3 s, the second from 2 to 5 s. The checks fall at
  // 3.5 s, when only the second is left, and at 5.1 s, when both are over.
  Seconds(2.0f);
  p->ActiveProtecting(3, 1.0f);  // the second, stronger one
  Seconds(1.5f);                 // the first has ended
  EXPECT_FLOAT_EQ(bonus(), 2 * full);
  EXPECT_TRUE(ui->objProtectingScreen->activeSelf());  // the first's end leaves it up
  EXPECT_EQ(Count("ProtectingShield(Clone)"), 1);      // the first shield object is gone
  Seconds(1.6f);                                       // the second has ended
  EXPECT_FLOAT_EQ(bonus(), 0.0f);
  EXPECT_FALSE(ui->objProtectingScreen->activeSelf());
  h->Step(2);
  EXPECT_EQ(Count("ProtectingShield(Clone)"), 0);
}

// --- "Mark" -------------------------------------------------------------------------------------

TEST_F(Skills, StealthRidesOnTheHiddenMachineForItsTimeAndTheMachineShowsAgainAfter) {
  Place(player, {2, 1, 0});
  // Here 2 is the duration in seconds and 0.6 becomes the wheel's speed ratio. The checks come at
  // 1.0 s, while it is active, and at 2.1 s, just after it ends.
  ui->ActiveSkill("Mark", 2, 0.6f, 1);
  kx::GameObject* effect = kx::GameObject::Find("Stealth(Clone)");
  ASSERT_NE(effect, nullptr);
  for (kx::ParticleSystem* ps : effect->GetComponentsInChildren<kx::ParticleSystem>(true))
    EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(player.body->hidingCheck);
  EXPECT_FLOAT_EQ(player.wheel->moveSpeedRatio, 0.6f);
  Place(player, {-3, 4, 0});
  Seconds(1.0f);
  EXPECT_NEAR(effect->transform()->position().x, -3.0f, 1e-4f);  // it follows the body
  EXPECT_NEAR(effect->transform()->position().y, 4.0f, 1e-4f);
  Seconds(1.1f);
  EXPECT_FALSE(player.body->hidingCheck);
  EXPECT_FLOAT_EQ(player.wheel->moveSpeedRatio, 1.0f);
  EXPECT_EQ(Count("Stealth(Clone)"), 0);
}

// --- "Nino" -------------------------------------------------------------------------------------

TEST_F(Skills, SideTurretsShootTopAttackTimesValueEveryTwoSecondsWhileATargetIsInView) {
  SetWeapons({10, 30, 20}, {0.1f, 0.3f, 0.2f});
  Machine enemy = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001");
  Place(enemy, {0, 5, 0});
  PlayerOf()->ActiveSideTurret(5, 1.5f, 4);
  std::vector<SideTurret*> turrets;
  for (kx::GameObject* obj : kx::SceneManager::GetActiveScene()->GetRootGameObjects())
    if (SideTurret* t = obj->GetComponent<SideTurret>()) turrets.push_back(t);
  ASSERT_EQ(turrets.size(), 2u);
  for (SideTurret* t : turrets) {
    // The top attack of 30 times 1.5 gives 45; the weapon total of 60 would have given 90. The
    // penetration is likewise the highest of the three, 0.3.
    EXPECT_FLOAT_EQ(t->damage, 45.0f);
    EXPECT_FLOAT_EQ(t->penetration, 0.3f);
    EXPECT_EQ(t->nowLevel, 4);
    EXPECT_NEAR(std::fabs(t->transform()->position().x), 2.0f, 1e-4f);  // beside the body
  }
  RunCountingShots(1.0f);
  EXPECT_EQ(launches, 2u);  // one each, once aimed
  RunCountingShots(1.0f);
  EXPECT_EQ(launches, 2u);  // two seconds between shots
  RunCountingShots(1.2f);
  EXPECT_EQ(launches, 4u);
  // Root, body and wheel are each switched off. The turrets last fired within their first second
  // and again two seconds later, so a third shot would fall due before their five seconds end; its
  // absence shows that an empty view holds fire.
  enemy.root->SetActive(false);  // nothing in view: no shots
  enemy.body->gameObject()->SetActive(false);
  enemy.wheel->gameObject()->SetActive(false);
  RunCountingShots(2.0f);
  EXPECT_EQ(launches, 4u);
  EXPECT_EQ(Count("SideTurret(Clone)"), 0);  // their five seconds are over
}

// --- "Redeemer" ---------------------------------------------------------------------------------

// 3 seconds at 0.5 with a weapon total of 40: a part in the ring takes 20 per second, in hits of
// a quarter second, at any frame rate.
TEST_F(Skills, TheFlameRingBurnsTwentyPerSecondInQuarterSecondHitsAtAnyFrameRate) {
  SetWeapons({10, 20, 10}, {0.1f, 0.3f, 0.2f});
  Machine enemy = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001");
  Place(enemy, {1.2f, 0, 0});
  PacketProbe* near = Probe({0, 1.5f, 0});
  PacketProbe* far = Probe({0, 6, 0});
  std::vector<float> enemyLoss;
  // A quarter second is 15 frames at 1/60 s but 7.5, 6.25 and 12.5 frames at the others. The count
  // of 12 hits holds only if the time left over after a hit carries into the next one.
  for (double frame : {1.0 / 60, 1.0 / 30, 1.0 / 25, 0.02}) {
    near->taken.clear();
    // Refills the health, so the loss read at the end of each round belongs to that round's ring
    // alone.
    enemy.body->InitMecha();
    h->SetFrameSeconds(frame);
    PlayerOf()->ActiveFlameRing(3, 0.5f, 5);
    // Runs 3.2 s, a little past the ring's three, so the last hit has landed and the ring is gone
    // before the totals are read.
    h->Step(static_cast<int>(3.2 / frame));
    ASSERT_EQ(Count("FlameRing(Clone)"), 0) << frame;
    EXPECT_NEAR(near->Total(), 60.0f, 1e-3f) << frame;
    EXPECT_EQ(near->taken.size(), 12u) << frame;
    for (const PacketProbe::Taken& t : near->taken) {
      EXPECT_NEAR(t.damage, 5.0f, 1e-3f) << frame;
      EXPECT_FLOAT_EQ(t.penetration, 0.3f);
      EXPECT_EQ(t.level, 5);
    }
    EXPECT_TRUE(far->taken.empty());
    enemyLoss.push_back(static_cast<float>(enemy.body->entityStatus.HP) - enemy.body->GetMechaHP());
  }
  // The damage rule gives a whole number for each hit, so the expected loss is 12 times the result
  // for 5 damage. Applying the rule once to 60 could round differently.
  const int perHit =
      UtilFunction::CalcDamage(5, static_cast<float>(enemy.body->entityStatus.DEF), 0.3f, 5,
                               enemy.root->GetComponent<EnemyEntity>()->entityLevel);
  for (float loss : enemyLoss) EXPECT_FLOAT_EQ(loss, 12.0f * static_cast<float>(perHit));
}

// --- "Megi" -------------------------------------------------------------------------------------

TEST_F(Skills, TheAreaBombBlastsHalfASecondLaterSparingWhatAWallHidesOrLiesOutOfRange) {
  SetWeapons({10, 30, 20}, {0.1f, 0.3f, 0.2f});
  // The body faces up from the origin: the bomb lands at (0, 3.5).
  PacketProbe* open = Probe({0, 6.5f, 0}, "Open");
  // Open and Hidden both lie 3 units from the landing spot, so distance cannot explain why one is
  // spared; Outside lies 4.5 away.
  PacketProbe* hidden = Probe({3, 3.5f, 0}, "Hidden");
  PacketProbe* outside = Probe({0, 8, 0}, "Outside");
  // Covers x from 1.4 to 1.8 and y from 2 to 5, so it crosses the straight line at y = 3.5 from
  // the landing spot to Hidden and leaves the line up to Open free.
  Wall({1.6f, 3.5f, 0}, {0.4f, 3});
  ui->ActiveSkill("Megi", 4, 2.0f, 3);
  // The checks at 0.46 s and 0.52 s bracket the half-second delay closely.
  Seconds(0.46f);
  EXPECT_TRUE(open->taken.empty());
  Seconds(0.06f);
  ASSERT_EQ(open->taken.size(), 1u);
  EXPECT_FLOAT_EQ(open->taken[0].damage, 120.0f);  // total attack 60 x 2
  EXPECT_FLOAT_EQ(open->taken[0].penetration, 0.3f);
  EXPECT_EQ(open->taken[0].level, 3);
  EXPECT_TRUE(hidden->taken.empty());
  EXPECT_TRUE(outside->taken.empty());
  h->Step();
  EXPECT_EQ(Count("AreaBomb(Clone)"), 0);
  Seconds(1.0f);
  EXPECT_EQ(open->taken.size(), 1u);  // once
}

// --- "Duke" -------------------------------------------------------------------------------------

TEST_F(Skills, TheSuperSnipeShootsTheEnemyWithTheMostHealthAtTheEndOfItsAim) {
  SetWeapons({10, 30, 20}, {0.1f, 0.3f, 0.2f});  // the packet: 60 x 2 = 120, whole
  // Top-grade enemy bodies: the 120 of the shot leaves them standing.
  Machine a = AssembleEnemy("BD_IMT_06_001", "WH_IMT_001");
  Machine b = AssembleEnemy("BD_IMT_06_001", "WH_IMT_001");
  struct Case {
    const char* name;
    std::function<kx::GameObject*(float)> pick;  // by seconds since the button
    bool screen;                                 // the sniping screen shows
    float lossA, lossB;
  };
  kx::GameObject* bodyA = a.body->gameObject();
  kx::GameObject* bodyB = b.body->gameObject();
  // The target is asked for again when the shot goes off. In the second case nobody is left by
  // then, so the screen has shown but no health is lost; in the third the pick has moved from A to
  // B, and B takes the 120.
  const Case cases[] = {
      {"no enemy alive", [](float) { return nullptr; }, false, 0, 0},
      {"the last enemy killed during the aim", [&](float t) { return t < 0.1f ? bodyA : nullptr; },
       true, 0, 0},
      {"the aimed enemy killed while another lives",
       [&](float t) { return t < 0.1f ? bodyA : bodyB; }, true, 0, 120},
  };
  for (const Case& c : cases) {
    a.body->InitMecha();
    b.body->InitMecha();
    float t = 0;
    // Captures t by reference, so the pick follows the clock that the loop below advances. Each
    // case starts again from zero with both enemies at full health.
    spawns->pick = [&] { return c.pick(t); };
    ui->ActiveSkill("Duke", 2, 0, 1);
    // Remembers whether the screen was up at any moment, starting right after the button, because
    // by the end of the loop it must be down again in all cases.
    bool shown = ui->objSnipingScreen->activeSelf();
    for (int i = 0; i < 100; ++i) {
      h->Step();
      t += kFrame;
      shown = shown || ui->objSnipingScreen->activeSelf();
    }
    EXPECT_EQ(shown, c.screen) << c.name;
    EXPECT_FALSE(ui->objSnipingScreen->activeSelf()) << c.name;
    EXPECT_FLOAT_EQ(static_cast<float>(a.body->entityStatus.HP) - a.body->GetMechaHP(), c.lossA)
        << c.name;
    EXPECT_FLOAT_EQ(static_cast<float>(b.body->entityStatus.HP) - b.body->GetMechaHP(), c.lossB)
        << c.name;
  }
}

// --- "Stella" -----------------------------------------------------------------------------------

TEST_F(Skills, TheDashSendsTheMachineThroughEnemiesWithTheWheelStrikingWhatItTouches) {
  SetWeapons({10, 30, 20}, {0.1f, 0.3f, 0.2f});
  Machine enemy = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001");
  Place(enemy, {0, 2, 0});
  Player* p = PlayerOf();
  // Set before the skill fires, because the effect's particle systems are expected to carry this
  // scale as soon as it appears.
  p->bodyWidthRate = 1.4f;
  ui->ActiveSkill("Stella", 6, 1.5f, 1);
  EXPECT_TRUE(p->forceMove);
  EXPECT_FLOAT_EQ(p->forceDist, 6.0f);
  EXPECT_FLOAT_EQ(p->addForceDist, 0.0f);
  const int passing = kx::LayerMask::NameToLayer("Passing");
  for (const kx::Ref<kx::Transform>& t : p->allMechnics)
    EXPECT_EQ(t->gameObject()->layer(), passing);
  for (const kx::Ref<ColliderBridge>& bridge : player.wheel->wheelColliders) {
    EXPECT_TRUE(bridge->activeSkill);
    EXPECT_FLOAT_EQ(bridge->damageData.damage, 90.0f);  // total 60 x 1.5
    EXPECT_FLOAT_EQ(bridge->damageData.penetration, 0.3f);
    EXPECT_EQ(bridge->damageData.slotId, "");
  }
  kx::GameObject* effect = kx::GameObject::Find("DashEffect(Clone)");
  ASSERT_NE(effect, nullptr);
  for (kx::ParticleSystem* ps : effect->GetComponentsInChildren<kx::ParticleSystem>(true)) {
    EXPECT_FLOAT_EQ(ps->transform()->localScale().x, 1.4f);
    EXPECT_TRUE(ps->isPlaying());
  }
  // The player's steering drives the forced move, through the enemy.
  const float before = enemy.body->GetMechaHP();
  h->Step();
  EXPECT_TRUE(p->forceMove);
  EXPECT_NE(kx::GameObject::Find("DashEffect(Clone)"), nullptr);  // rides while the move lasts
  // The limit of 500 frames turns a move that never ends into a failed check instead of a hanging
  // test.
  for (int i = 0; i < 500 && p->forceMove; ++i) h->Step();
  EXPECT_FALSE(p->forceMove);
  EXPECT_LT(enemy.body->GetMechaHP(), before);
  h->Step(2);
  EXPECT_EQ(kx::GameObject::Find("DashEffect(Clone)"), nullptr);
}

// --- drones -------------------------------------------------------------------------------------

class Drones : public Skills {
 protected:
  // The base set-up comes first because it provides ui and the player. The canvas then supplies
  // the HUDManager, and the UI pool is filled before a test creates a drone, since each drone gets
  // a health bar.
  void SetUp() override {
    Skills::SetUp();
    canvas = kx::Object::Instantiate("Prefabs/UI/HUD/HUDCanvas");
    ASSERT_NE(canvas, nullptr);
    ui->HUD = canvas->GetComponent<HUDManager>();
    KxUIObjectPoolManager::instance->MakeObjectPool();
  }
  // Null both for a point that never had a drone and for one whose drone has been destroyed. The
  // index is not checked, so it must be below the number of drone points.
  DronePlayer* DroneAt(int point) const {
    const kx::GameObject* linked = player.body->dronePoint[point].objLinkDrone.Get();
    return linked != nullptr ? linked->GetComponent<DronePlayer>() : nullptr;
  }
  kx::GameObject* canvas = nullptr;
};

TEST_F(Drones, ADroneTakesTheFirstFreePointAndFreesItWhenItsHealthRunsOut) {
  MechaBody* body = player.body;
  ASSERT_EQ(body->dronePoint.size(), 2u);
  for (const DronePoint& point : body->dronePoint) ASSERT_TRUE(point.objDroneSample->activeSelf());
  body->CreateDrone("WP_KMD_002", 3);
  body->CreateDrone("WP_IMT_001", 2);
  body->CreateDrone("WP_KMD_001", 1);  // every point taken: nothing
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(body->dronePoint[i].isSet) << i;
    EXPECT_FALSE(body->dronePoint[i].objDroneSample->activeSelf()) << i;
    ASSERT_NE(DroneAt(i), nullptr) << i;
    EXPECT_EQ(DroneAt(i)->droneIndex, i);
  }
  // Counts the drones under the body itself, so a third one made without a point would show up
  // here although the points look right.
  int drones = 0;
  for (DronePlayer* d : body->gameObject()->GetComponentsInChildren<DronePlayer>())
    (void)d, ++drones;
  EXPECT_EQ(drones, 2);

  DronePlayer* first = DroneAt(0);
  const WeaponData& row = rss->GetWeaponData("WP_KMD_002");
  EXPECT_FLOAT_EQ(first->hp, row.healthPoint);
  EXPECT_EQ(first->nowLevel, 3);
  ASSERT_TRUE(first->weaponData);
  EXPECT_EQ(first->weaponData->weaponData.itemCode, "WP_KMD_002");
  EXPECT_EQ(first->weaponData->nowLevel, 3);
  EXPECT_EQ(first->weaponData->transform()->parent(), first->objBody->transform());
  // Its bar and the anchor below its marker, on the player object.
  ASSERT_TRUE(first->objHUD);
  EXPECT_TRUE(first->objHUD->activeSelf());
  ASSERT_TRUE(first->objHPBarPoint);
  EXPECT_EQ(first->objHPBarPoint->name(), "DroneBarPoint");
  EXPECT_EQ(first->objHPBarPoint->transform()->parent(), player.root->transform());
  EXPECT_NEAR(first->objHPBarPoint->transform()->position().y,
              first->objTargetMarker->transform()->position().y - 0.6f, 1e-4f);

  // Hits reach it through its body, by the rule against its weapon's defence.
  DamageData d = Packet(40, 0, 0, 0);
  d.penetration = 5;
  // The attacker's level 2 matches the level passed to Hit, and 3 is the level the drone was
  // created with. The defence comes from the mounted weapon.
  const int loss =
      UtilFunction::CalcDamage(40, static_cast<float>(first->weaponData->GetDEF()), 5, 2, 3);
  first->objBody->GetComponent<DroneBody>()->Hit(d, 2);
  EXPECT_FLOAT_EQ(first->hp, row.healthPoint - static_cast<float>(loss));
  EXPECT_FLOAT_EQ(first->objHUD->GetComponent<HUDPack>()->uiGage->fillAmount,
                  first->hp / first->originHp);
  // Taken before the fatal hit, because the raw pointer first must not be used once the drone is
  // destroyed. The Ref can still be compared and reads null when the bar is gone.
  kx::Ref<kx::GameObject> bar = first->objHUD;
  first->objBody->GetComponent<DroneBody>()->Hit(Packet(100000, 0, 0, 0), 2);
  // The point is free and its sample visible as soon as the hit returns, while the drone object is
  // expected to be gone only after a step.
  EXPECT_FALSE(body->dronePoint[0].isSet);
  EXPECT_TRUE(body->dronePoint[0].objDroneSample->activeSelf());
  h->Step();
  EXPECT_EQ(DroneAt(0), nullptr);
  EXPECT_EQ(bar, nullptr);  // destroyed with the drone
  body->CreateDrone("WP_KMD_003", 1);
  ASSERT_NE(DroneAt(0), nullptr);  // the first free point again
  EXPECT_EQ(DroneAt(0)->weaponData->weaponData.itemCode, "WP_KMD_003");
}

TEST_F(Drones, ADroneOfACodeThePlayerWeaponTableLacksIsNotMade) {
  player.body->CreateDrone("WP_NOPE_999", 1);
  EXPECT_FALSE(player.body->dronePoint[0].isSet);
  EXPECT_EQ(DroneAt(0), nullptr);
  EXPECT_TRUE(
      h->HasLine(player.body->name() +
                 ": no drone for \"WP_NOPE_999\": the player weapon table has no such row"));
  // The refused code must leave the first point free, so a valid one right after it still lands at
  // index 0.
  player.body->CreateDrone("WP_KMD_001", 1);
  EXPECT_NE(DroneAt(0), nullptr);
}

TEST_F(Drones, ShotsFindADronesBodyNeverItsWeaponAndTheMachinesModesMoveItsLayers) {
  player.body->CreateDrone("WP_KMD_002", 1);
  DronePlayer* drone = DroneAt(0);
  ASSERT_NE(drone, nullptr);
  h->Step();
  const kx::Vector2 at = drone->weaponData->transform()->position();
  // The machine's own weapons may overlap this spot, so the result need not be empty; it just must
  // not hold the drone's weapon.
  for (kx::Collider2D* c :
       kx::Physics2D::OverlapCircleAll(at, 0.2f, kx::LayerMask::GetMask({"PlayerWeapon"})))
    EXPECT_NE(c->gameObject(), drone->weaponData->gameObject());
  const auto onDrone = kx::Physics2D::OverlapCircleAll(at, 0.2f, kx::LayerMask::GetMask({"Drone"}));
  ASSERT_EQ(onDrone.size(), 1u);
  EXPECT_NE(onDrone[0]->gameObject()->GetComponent<DroneBody>(), nullptr);

  const int invisible = kx::LayerMask::NameToLayer("Invisible");
  const int passing = kx::LayerMask::NameToLayer("Passing");
  // Read before any mode is switched on. Each mode is switched off before the next begins, and the
  // body must come back to this layer both times.
  const int own = drone->objBody->layer();
  player.body->SetBodyInvisible(true);
  EXPECT_EQ(drone->objBody->layer(), invisible);
  player.body->SetBodyInvisible(false);
  EXPECT_EQ(drone->objBody->layer(), own);
  player.body->SetBodyPassing(true);
  EXPECT_EQ(drone->objBody->layer(), passing);
  EXPECT_FALSE(drone->objHUD->activeSelf());
  player.body->SetBodyPassing(false);
  EXPECT_EQ(drone->objBody->layer(), own);
  EXPECT_TRUE(drone->objHUD->activeSelf());
}

}  // namespace
}  // namespace battle_test
