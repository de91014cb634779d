// Destroyed parts coming back on physics steps, the wheel's speeds and steering, trail marks,
// the hiding skill and the hit flash.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/rect_transform.h"
#include "foundation/input/joystick.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/tables/template_loader.h"
#include "tests/battle/machine_fixture.h"

namespace battle_test {

/// Drives a wheel each physics step as the player's steering does.
class StickDriver final : public kx::Component {
 public:
  // The reference may be empty: FixedUpdate asks Get() on each step and skips the step when it
  // gives null, so the driver can be added first and pointed at a wheel afterwards.
  kx::Ref<Wheel> wheel;
  kx::Vector3 dir{1, 0, 0};

 protected:
  void FixedUpdate() override {
    if (Wheel* w = wheel.Get()) w->SteeringWheel(dir, 1.0f);
  }
};
KX_COMPONENT(StickDriver);

namespace {

// The 100 stands in the fourth place for a hit on a weapon and in the third for one on the wheel.
// The tests count on a single such hit taking the part down, so the amount must stay above any
// part's health.
const DamageData kWeaponKill = Packet(100000, 0, 0, 100);
const DamageData kWheelKill = Packet(100000, 0, 100, 0);

class PartReturn : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    player = AssemblePlayer("BD_KMD_03_001", "WH_KMD_001",
                            {Slot("C", "WP_KMD_001"), Slot("B1L1", "WP_KMD_004")});
    // The tests index weapons[0] and weapons[1] without a check. A fatal failure in SetUp makes
    // GoogleTest skip the test body, so a short list stops here.
    ASSERT_EQ(player.weapons.size(), 2u);
  }
  Machine player;
};

TEST_F(PartReturn, AWeaponComesBackSevenSecondsAfterItWentOffEachOnItsOwnClock) {
  Weapon* first = player.weapons[0];
  Weapon* second = player.weapons[1];
  first->Hit(kWeaponKill, 1);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->isPtcCreate);
  Seconds(2);
  second->Hit(kWeaponKill, 1);
  first->Hit(kWeaponKill, 1);  // hits while off change nothing of the return
  // 2 + 4.98 puts the first weapon at 6.98 s, one step short of its return. Had the second hit on
  // it restarted the clock, it would still be off after the next step.
  Seconds(4.98f);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  h->Step();
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(first->GetMechaHP(), static_cast<float>(first->entityStatus.HP));
  EXPECT_FALSE(first->isRespawn);
  EXPECT_FALSE(first->isPtcCreate);
  // The second weapon went off 2 s later, so it is only about 5 s into its own wait here and is
  // due after 2 more.
  EXPECT_FALSE(second->gameObject()->activeSelf());
  Seconds(2);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  // The missile's loss asks for a camera shake; with no shake rig in the scene none is left
  // running.
  EXPECT_FALSE(stage->shakeCam);
}

TEST_F(PartReturn, TheWheelDrivesAtHalfSpeedWhileDestroyedAndIsFullAtSevenSeconds) {
  Wheel* w = player.wheel;
  // The speed adds the movingSpeed of both wheel and body before dividing by 50, so changing
  // either part changes it.
  const float speed = (w->levelUpData.movingSpeed + player.body->levelUpData.movingSpeed) / 50.0f;
  EXPECT_FLOAT_EQ(w->moveSpeed, speed);
  const float step = kx::Time::fixedDeltaTime();
  EXPECT_FLOAT_EQ(w->SteeringSkill({0, 1, 0}), step * speed * 2.5f);
  w->Hit(kWheelKill, 1);
  // Unlike a weapon, the destroyed wheel goes on steering. isRespawn marks the wait, and the ratio
  // of 0.5 scales the same product that SteeringSkill gave before the hit.
  EXPECT_TRUE(w->isRespawn);
  EXPECT_FLOAT_EQ(w->moveSpeedRatio, 0.5f);
  EXPECT_FLOAT_EQ(w->SteeringSkill({0, 1, 0}), step * speed * 0.5f * 2.5f);
  EXPECT_TRUE(state->user.firstExample.wheelDestroy);
  Seconds(6.98f);
  EXPECT_TRUE(w->isRespawn);
  h->Step();
  EXPECT_FALSE(w->isRespawn);
  EXPECT_FLOAT_EQ(w->moveSpeedRatio, 1.0f);
  EXPECT_FLOAT_EQ(w->GetMechaHP(), static_cast<float>(w->entityStatus.HP));
}

TEST_F(PartReturn, AnEnemysAgentTakesTheFinalSpeedAndTurnRate) {
  Machine enemy = AssembleEnemy("BD_SVH_04_001", "WH_SVH_002");
  ASSERT_TRUE(enemy.wheel->aiPath);
  const float speed =
      (enemy.wheel->levelUpData.movingSpeed + enemy.body->levelUpData.movingSpeed) / 50.0f;
  // The expected value includes the body's share, so an agent given its speed from the wheel alone
  // would fail here.
  EXPECT_FLOAT_EQ(enemy.wheel->aiPath->maxSpeed, speed);
  EXPECT_FLOAT_EQ(enemy.wheel->aiPath->rotationSpeed, enemy.wheel->rotateSpeed);
}

TEST_F(PartReturn, AWallStopsTheDrivenWheelAndTheBodyFollowsIt) {
  kx::GameObject* wall = kx::GameObject::Create("Wall");
  wall->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
  wall->transform()->SetPosition({2.0f, 0, 0});
  // Centred on x = 2 and 0.5 wide, the wall has its near face at 2 - 0.25 = 1.75, which is the
  // upper bound for the wheel's centre below. The lower bound of 1 shows that the wheel really
  // drove.
  wall->AddComponent<kx::BoxCollider2D>()->size = {0.5f, 6.0f};
  StickDriver* driver = kx::GameObject::Create("Driver")->AddComponent<StickDriver>();
  driver->wheel = player.wheel;
  Seconds(4);  // far more than the 2 units to the wall at this speed
  const float x = player.wheel->transform()->position().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 1.75f);
  EXPECT_NEAR(player.body->transform()->position().x, x, 0.1f);
}

// A point that moved 0.9 with an interval of 1 leaves nothing; the mark comes at the first
// step 1 or more from the last one, and a resting stick leaves none.
TEST_F(PartReturn, TrailMarksComeAtEveryIntervalTravelledWhileTheStickIsHeld) {
  KxObjectPoolManager* pools = kx::GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
  ObjectInfo info;
  // The key must equal the wheel's trailEffectKey, which is asserted below; otherwise the counts
  // would look at the wrong pool.
  info.KeyName = "Trail_Tire";
  info.Prefab = TemplateLoader::Load("Prefabs/Effect/Trail/Trail_Tire");
  info.Count = 4;
  pools->PoolTable = {info};
  pools->MakeObjectPool();
  // A held stick: pressed, the knob off the ring's centre.
  kx::GameObject* ring = kx::GameObject::Create("Ring");
  kx::RectTransform* ringRect = ring->AddComponent<kx::RectTransform>();
  ringRect->anchoredPosition = {50, 0};
  Joystick* stick = kx::GameObject::Create("Stick")->AddComponent<Joystick>();
  stick->outsideRt = ringRect;
  Wheel* w = player.wheel;
  ASSERT_EQ(w->trailEffectKey, "Trail_Tire");
  w->trailInterval = 1.0f;
  w->steeringRd2D->simulated = false;  // moved by hand here
  std::vector<kx::GameObject*> points;
  for (const kx::Ref<kx::GameObject>& p : w->objTrailPoint) points.push_back(p.Get());
  const auto marks = [&] { return pools->ActiveObjects["Trail_Tire"].size(); };
  // Places the wheel by hand and then runs one step, so each call gives the wheel exactly one
  // chance to leave marks.
  const auto move = [&](float dx) {
    w->transform()->SetPosition(w->transform()->position() + kx::Vector3{dx, 0, 0});
    h->Step();
  };
  // A step with the stick still at rest shows that merely starting up leaves no mark.
  h->Step();
  ASSERT_EQ(marks(), 0u);
  stick->IsPressed = true;
  move(0.9f);
  EXPECT_EQ(marks(), 0u);
  // 0.9 + 0.1 reaches the interval of 1 exactly, and reaching it is enough.
  move(0.1f);
  EXPECT_EQ(marks(), points.size());  // one per trail point
  // The distance counts from the last mark: 0.5 is too short, although the wheel has moved 1.5 in
  // total.
  move(0.5f);
  EXPECT_EQ(marks(), points.size());
  // With the stick released, even 0.5 + 1.0 = 1.5 since the last mark leaves none.
  stick->IsPressed = false;
  move(1.0f);
  EXPECT_EQ(marks(), points.size());
  for (const kx::Ref<kx::Animator>& a : w->wheelsAnim) EXPECT_EQ(a->speed, 0.0f);
}

TEST_F(PartReturn, HidingShowsSeeThroughPartsOnInvisibleAndRestoresEverything) {
  MechaBody* body = player.body;
  Wheel* wheel = player.wheel;
  Weapon* off = player.weapons[1];
  off->Hit(kWeaponKill, 1);  // off when the hiding starts: not hidden
  // Taken before the hiding starts, to prove later that the weapon's usual material differs from
  // the see-through one. If they were equal, the check after its return would prove nothing.
  const kx::Material own = off->spriteRenderers[0]->material;
  body->Hiding(8.0f, 0.6f);
  const int invisible = kx::LayerMask::NameToLayer("Invisible");
  EXPECT_TRUE(body->hidingCheck);
  EXPECT_EQ(body->gameObject()->layer(), invisible);
  EXPECT_EQ(wheel->gameObject()->layer(), invisible);
  EXPECT_FLOAT_EQ(wheel->moveSpeedRatio, 0.6f);
  EXPECT_EQ(body->spriteRenderer->material, stage->invisibleMat);
  EXPECT_EQ(player.weapons[0]->spriteRenderers[0]->material, stage->invisibleMat);
  ASSERT_FALSE(wheel->spriteRenderers.empty());
  EXPECT_EQ(wheel->spriteRenderers[0]->material, stage->invisibleMat);
  // A hit while hidden lowers health without a flash.
  const float hp = body->GetMechaHP();
  body->Hit(Packet(50, 0, 0, 0), 1);
  // Two steps are enough for a flash to show, as the flash test below relies on, so isFlashing
  // being false here means that none began.
  h->Step(2);
  EXPECT_LT(body->GetMechaHP(), hp);
  EXPECT_FALSE(body->isFlashing);
  EXPECT_EQ(body->spriteRenderer->material, stage->invisibleMat);
  // The destroyed weapon returns during the hiding: see-through too.
  Seconds(7);
  ASSERT_TRUE(off->gameObject()->activeSelf());
  EXPECT_EQ(off->spriteRenderers[0]->material, stage->invisibleMat);
  EXPECT_NE(own, stage->invisibleMat);
  // The weapon returned just after 7 s, inside the 8 s of hiding. Another 1.1 s passes the end of
  // the hiding.
  Seconds(1.1f);
  EXPECT_FALSE(body->hidingCheck);
  EXPECT_EQ(body->gameObject()->layer(), body->originLayer);
  EXPECT_EQ(wheel->gameObject()->layer(), kx::LayerMask::NameToLayer("Player"));
  EXPECT_FLOAT_EQ(wheel->moveSpeedRatio, 1.0f);
  EXPECT_EQ(body->spriteRenderer->material, body->originMat);
  EXPECT_EQ(wheel->spriteRenderers[0]->material, wheel->originMat[0]);
  // Weapons are compared with the body's originMat, not one of their own, and this includes the
  // weapon that came back during the hiding.
  for (Weapon* w : player.weapons) EXPECT_EQ(w->spriteRenderers[0]->material, body->originMat);
}

TEST_F(PartReturn, HidingADestroyedWheelHalvesTheRatioAgainAndLeavesHalfAfter) {
  player.wheel->Hit(kWheelKill, 1);
  player.body->Hiding(1.0f, 0.5f);
  // The two factors multiply: 0.5 for the destroyed wheel times 0.5 for the hiding gives 0.25.
  // After 1.1 s the hiding is over but the 7 s return is not, so 0.5 remains.
  EXPECT_FLOAT_EQ(player.wheel->moveSpeedRatio, 0.25f);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(player.wheel->moveSpeedRatio, 0.5f);
}

TEST_F(PartReturn, ANewerFlashEndsTheOlderAndTheOwnMaterialComesBack) {
  MechaBody* body = player.body;
  body->Flash();
  h->Step(2);
  EXPECT_TRUE(body->isFlashing);
  EXPECT_GT(body->spriteRenderer->material.GetFloat("_FlashAmount"), 0.0f);
  Seconds(0.2f);
  body->Flash();  // the first would end at about 1/3 s
  // This is past the end of the first flash but still within the second. If the older flash were
  // left running, its end would clear isFlashing here.
  Seconds(0.26f);
  EXPECT_TRUE(body->isFlashing);
  EXPECT_GT(body->spriteRenderer->material.GetFloat("_FlashAmount"), 0.0f);
  // About 0.46 s after the second call, that flash has run out too, and the renderer must hold the
  // original material again.
  Seconds(0.2f);
  EXPECT_FALSE(body->isFlashing);
  EXPECT_EQ(body->spriteRenderer->material, body->originMat);
}

}  // namespace
}  // namespace battle_test
