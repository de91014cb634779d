// The damage model on machines built from the shipped templates: which part takes what share,
// the slot sums, the bridges, the stage's end, and the player's side of a hit.

#include <gtest/gtest.h>

#include "battle/collider_bridge.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"
#include "foundation/rules/util_function.h"
#include "tests/battle/machine_fixture.h"

namespace battle_test {
namespace {

class DamageModel : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    player = AssemblePlayer("BD_KMD_03_001", "WH_KMD_001",
                            {Slot("C", "WP_KMD_001"), Slot("B1L1", "WP_KMD_002")}, 3);
    // A top-grade enemy body: the hits below leave it standing.
    enemy = AssembleEnemy("BD_IMT_06_001", "WH_IMT_001", {"WP_IMT_001"}, 4);
  }
  static int Rule(float passed, const Mecha& part, int attacker, int defender) {
    return UtilFunction::CalcDamage(passed, static_cast<float>(part.entityStatus.DEF), 5.0f,
                                    attacker, defender);
  }
  Machine player, enemy;
};

// 100 damage with 50 % for the body, 20 % for the wheel, 0 % for weapons: the body's rule gets
// 150, the wheel's 20 and every weapon's 0.
TEST_F(DamageModel, EachPartTakesItsShareWithItsOwnDefenceAndLevel) {
  ASSERT_EQ(player.weapons.size(), 2u);
  DamageData d = Packet(100, 50, 20, 0);
  d.penetration = 5;
  const float body = player.body->GetMechaHP(), wheel = player.wheel->GetMechaHP();
  const int bodyLoss = Rule(150, *player.body, 7, 3);
  const int wheelLoss = Rule(20, *player.wheel, 7, 3);
  player.body->Hit(d, 7);
  EXPECT_FLOAT_EQ(player.body->GetMechaHP(), body - static_cast<float>(bodyLoss));
  EXPECT_FLOAT_EQ(player.wheel->GetMechaHP(), wheel - static_cast<float>(wheelLoss));
  for (Weapon* w : player.weapons)
    EXPECT_FLOAT_EQ(w->GetMechaHP(), static_cast<float>(w->entityStatus.HP)) << w->weaponSlot;
  // The enemy body's defender level is its entity's level.
  const float enemyBody = enemy.body->GetMechaHP();
  enemy.body->Hit(d, 7);
  EXPECT_FLOAT_EQ(enemy.body->GetMechaHP(),
                  enemyBody - static_cast<float>(Rule(150, *enemy.body, 7, 4)));
  // An enemy's weapons take only the hits that strike them.
  EXPECT_FLOAT_EQ(enemy.weapons[0]->GetMechaHP(),
                  static_cast<float>(enemy.weapons[0]->entityStatus.HP));
}

TEST_F(DamageModel, OverkillHoldsTheBodyAtZeroStillPassesTheHitAndEndsTheStageOnce) {
  player.body->playStatus.UseHP = 30;
  const float wheel = player.wheel->GetMechaHP();
  player.body->Hit(Packet(100000, 0, 1, 1), 1);
  EXPECT_EQ(player.body->GetMechaHP(), 0.0f);
  EXPECT_LT(player.wheel->GetMechaHP(), wheel);
  for (Weapon* w : player.weapons) EXPECT_TRUE(w->isRespawn) << w->weaponSlot;
  EXPECT_TRUE(stage->gameEnd);
  EXPECT_FALSE(player.body->gameObject()->activeSelf());
  EXPECT_FALSE(player.wheel->gameObject()->activeSelf());
  h->Step();
  EXPECT_FALSE(player.body->isFlashing);
  EXPECT_EQ(player.body->spriteRenderer->material, player.body->originMat);
  player.body->Hit(Packet(100000, 0, 0, 0), 1);  // after the end: ignored
  EXPECT_EQ(CountEvents("end", "fail"), 1);
}

TEST_F(DamageModel, TrueHitTakesTheBareDamageAndSkipsTheSharesItsPacketLacks) {
  enemy.body->playStatus.UseHP = 500;
  const float wheel = enemy.wheel->GetMechaHP();
  enemy.body->TrueHit(Packet(120.7f, 0, 0, 0, "C"));
  EXPECT_FLOAT_EQ(enemy.body->GetMechaHP(), 380.0f);
  EXPECT_FLOAT_EQ(enemy.wheel->GetMechaHP(), wheel);
  EXPECT_FLOAT_EQ(stage->weaponDamageSum.at("C"), 120.7f);
}

TEST_F(DamageModel, SlotSumsCountThePlayersSlotHitsOnEnemiesOnly) {
  ASSERT_EQ(stage->weaponDamageSum.size(), 2u);
  EXPECT_EQ(stage->weaponDamageSum.at("C"), 0.0f);
  const DamageData d = Packet(200, 0, 20, 0, "C");
  const float body = enemy.body->GetMechaHP(), wheel = enemy.wheel->GetMechaHP();
  enemy.body->Hit(d, 5);
  const float lost = (body - enemy.body->GetMechaHP()) + (wheel - enemy.wheel->GetMechaHP());
  EXPECT_GT(lost, 0.0f);
  EXPECT_FLOAT_EQ(stage->weaponDamageSum.at("C"), lost);
  player.body->Hit(d, 5);
  EXPECT_FLOAT_EQ(stage->weaponDamageSum.at("C"), lost);
  // A packet from no slot (skills, the dash, drones) is never counted.
  enemy.body->Hit(Packet(200, 0, 20, 0), 5);
  EXPECT_FLOAT_EQ(stage->weaponDamageSum.at("C"), lost);
}

TEST_F(DamageModel, AShotOnAWheelBridgeCountsTheBridgesLevelOne) {
  ASSERT_FALSE(enemy.wheel->wheelColliders.empty());
  ColliderBridge* bridge = enemy.wheel->wheelColliders[0].Get();
  EXPECT_EQ(bridge->parentMecha.Get(), enemy.wheel);
  DamageData d = Packet(300, 0, 50, 0);
  d.penetration = 5;
  const float wheel = enemy.wheel->GetMechaHP();
  bridge->SendDamageInfo(d);
  EXPECT_FLOAT_EQ(enemy.wheel->GetMechaHP(),
                  wheel - static_cast<float>(Rule(150, *enemy.wheel, 1, enemy.wheel->nowLevel)));
}

TEST_F(DamageModel, AfterTheStageEndsBodiesIgnoreHitsButPartsStruckDirectlyStillLose) {
  for (bool clear : {false, true}) {
    stage->gameEnd = !clear;
    stage->gameClear = clear;
    const float body = enemy.body->GetMechaHP(), wheel = enemy.wheel->GetMechaHP();
    enemy.body->Hit(Packet(200, 0, 50, 50), 1);
    EXPECT_EQ(enemy.body->GetMechaHP(), body);
    EXPECT_EQ(enemy.wheel->GetMechaHP(), wheel);
    enemy.wheel->Hit(Packet(200, 0, 50, 50), 1);
    EXPECT_LT(enemy.wheel->GetMechaHP(), wheel);
  }
}

// 120.7 health, a hit of 20: 20 shown, 100.7 kept; at 0.6 the machine is destroyed once; the
// red frame comes with the first hit at 15 % or less and never again.
TEST_F(DamageModel, ThePlayersHitsTrackHealthShowTheRedFrameOnceAndFailOnce) {
  Player* p = player.root->GetComponent<Player>();
  player.body->entityStatus.HP = 1000;
  player.body->playStatus.UseHP = 120.7f;
  p->prevHP = 120;
  player.body->TrueHit(Packet(20, 0, 0, 0));
  EXPECT_FLOAT_EQ(player.body->GetMechaHP(), 100.7f);
  EXPECT_EQ(p->totalHP, 100);
  EXPECT_TRUE(ui->frameChange);
  EXPECT_TRUE(ui->objFrameRed->activeSelf());
  EXPECT_FALSE(ui->objFrameBlack->activeSelf());
  ui->objFrameRed->SetActive(false);
  player.body->ResetMechaHP();
  player.body->playStatus.UseHP = 100;
  player.body->TrueHit(Packet(10, 0, 0, 0));
  EXPECT_FALSE(ui->objFrameRed->activeSelf());  // once per stage, even after healing
  player.body->playStatus.UseHP = 0.6f;
  player.body->TrueHit(Packet(0, 0, 0, 0));
  EXPECT_EQ(CountEvents("end", "fail"), 1);
  EXPECT_FALSE(player.body->gameObject()->activeSelf());
  EXPECT_FALSE(player.wheel->gameObject()->activeSelf());
  p->DestroyPlayer();
  EXPECT_EQ(CountEvents("end", "fail"), 1);
}

TEST_F(DamageModel, ThePlayersOwnWeaponLossIsToldOnceAnEnemysNever) {
  stage->isTutorialScene = false;
  enemy.weapons[0]->Hit(Packet(100000, 0, 0, 100), 1);
  EXPECT_TRUE(enemy.weapons[0]->isRespawn);
  EXPECT_FALSE(state->user.firstExample.weaponDestroy);
  player.weapons[0]->Hit(Packet(100000, 0, 0, 100), 1);
  EXPECT_TRUE(state->user.firstExample.weaponDestroy);
  player.weapons[1]->Hit(Packet(100000, 0, 0, 100), 1);
  // Raised once: one dialogue record.
  EXPECT_EQ(std::count_if(state->user.stageDatas.begin(), state->user.stageDatas.end(),
                          [](const StageData& d) { return d.dialogueKey == "Weapon_Break"; }),
            1);
}

TEST_F(DamageModel, AnEnemyWeaponShotToZeroStaysSilentAfterReuse) {
  Weapon* w = enemy.weapons[0];
  w->Hit(Packet(100000, 0, 0, 100), 1);
  ASSERT_TRUE(w->isRespawn);
  for (Mecha* part : enemy.root->GetComponentsInChildren<Mecha>()) part->InitMecha();
  EXPECT_TRUE(w->isRespawn);
  EXPECT_FLOAT_EQ(w->GetMechaHP(), static_cast<float>(w->entityStatus.HP));
  EXPECT_TRUE(w->gameObject()->activeSelf());
}

// Slot and wheel-point keys are checked by the validator; a mismatch at run time skips that
// part with a line and the machine is still built.
TEST_F(DamageModel, AKeyTheBodyLacksSkipsThatPartWithALogLine) {
  Machine odd = AssemblePlayer("BD_KMD_02_001", "WH_KMD_001",
                               {Slot("C", "WP_KMD_001"), Slot("F1R1", "WP_KMD_002")});
  ASSERT_EQ(odd.weapons.size(), 1u);
  EXPECT_EQ(odd.weapons[0]->weaponSlot, "C");
  EXPECT_TRUE(h->HasLine("WeaponSystem.GetPoint: no point \"F1R1\""));
  ConnectPoint* own = odd.wheel->connectPoints[0].Get();
  own->connectKey = "Nowhere";
  const kx::Vector3 before = own->transform()->position();
  odd.wheel->SetBody(odd.body->gameObject());
  EXPECT_TRUE(h->HasLine("WheelSystem.GetPoint: no point \"Nowhere\""));
  EXPECT_EQ(own->transform()->position(), before);
}

// A missile weapon's loss shakes the player camera on either side, once per running shake.
TEST_F(DamageModel, AMissileWeaponsLossShakesThePlayerCamera) {
  kx::GameObject* rig = kx::GameObject::Create("CameraRig");
  kx::TweenAnimation* shake = rig->AddComponent<kx::TweenAnimation>();
  shake->animationType = kx::TweenAnimationType::ShakePosition;
  shake->duration = 0.2f;
  shake->autoPlay = false;
  kx::GameObject* cam = kx::GameObject::Create("PlayerCamera");
  cam->transform()->SetParent(rig->transform());
  cam->AddComponent<kx::Camera>();
  stage->playerCamera = cam->AddComponent<CameraSteering>();
  h->Step();
  Machine missiles = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001", {"WP_IMT_004"});
  missiles.weapons[0]->Hit(Packet(100000, 0, 0, 100), 1);
  EXPECT_TRUE(stage->shakeCam);
  Seconds(0.5f);
  EXPECT_FALSE(stage->shakeCam);
  enemy.weapons[0]->Hit(Packet(100000, 0, 0, 100), 1);  // a pistol: no shake
  EXPECT_FALSE(stage->shakeCam);
}

TEST(MechaRate, AMaximumOfZeroReadsAsEmpty) {
  kx::test::Harness h;
  Mecha* part = kx::GameObject::Create("Part")->AddComponent<Mecha>();
  part->playStatus.UseHP = 5;
  EXPECT_EQ(part->GetMechaHPRate(), 0.0f);
  part->entityStatus.HP = 10;
  EXPECT_FLOAT_EQ(part->GetMechaHPRate(), 0.5f);
}

}  // namespace
}  // namespace battle_test
