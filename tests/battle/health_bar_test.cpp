// The floating bars, the pooled damage numbers and the player's health panel, built from the
// shipped templates: what the player reads off them during a fight.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/damage_text.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/mecha.h"
#include "battle/player_hp_state.h"
#include "battle/weapon_gage_linker.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "tests/support/harness.h"

namespace {

/// A bare part: health set by hand.
class ProbePart final : public Mecha {};
KX_COMPONENT(ProbePart);

// HP has to be set before ResetMechaHP, so that the part's working health starts from the test's
// own maximum. Afterwards the tests lower playStatus.UseHP directly to imitate damage, which
// leaves the maximum as it was.
ProbePart* MakePart(const std::string& name, int maxHP) {
  kx::GameObject* obj = kx::GameObject::Create(name);
  ProbePart* part = obj->AddComponent<ProbePart>();
  part->entityStatus.HP = maxHP;
  part->ResetMechaHP();
  return part;
}

// The lookup uses at(), so a slot key without a gauge throws and fails the test instead of handing
// back a null image.
kx::Image* SlotGauge(PlayerHPState* panel, const std::string& key) {
  return panel->dicWeaponsGageUI.at(key)->GetComponent<kx::Image>();
}

class HealthPanel : public ::testing::Test {
 protected:
  // The panel comes from the shipped template, so a missing template or component stops here: a
  // fatal assertion in SetUp keeps the test body from running with a null panel.
  void SetUp() override {
    kx::GameObject* obj = kx::Object::Instantiate("Prefabs/UI/HUD/PlayerHPState");
    ASSERT_NE(obj, nullptr);
    panel = obj->GetComponent<PlayerHPState>();
    ASSERT_NE(panel, nullptr);
    harness->Step();  // the gauges find their panel before their first frame
  }

  // Built as a member initializer, so the harness exists before SetUp creates its first object.
  // One default step is a sixtieth of a second, which is why the tests below count 180 steps as 3
  // s.
  std::unique_ptr<kx::test::Harness> harness = std::make_unique<kx::test::Harness>();
  PlayerHPState* panel = nullptr;
};

}  // namespace

TEST_F(HealthPanel, EverySlotHasAPanelAndAGaugeAndOnlyMountedSlotsShow) {
  for (const char* key : {"C", "B1L1", "F1L1", "B1R1", "F1R1"}) {
    ASSERT_TRUE(panel->dicWeaponsUI.contains(key)) << key;
    ASSERT_TRUE(panel->dicWeaponsGageUI.contains(key)) << key;
    EXPECT_FALSE(panel->gageCheck.at(key));
  }
  // Two of the five slots get a weapon, one with a short key and one with a long one, and the loop
  // below then expects the other three panels to be hidden.
  panel->LinkWeapon("C", MakePart("Gun", 100));
  panel->LinkWeapon("F1R1", MakePart("Cannon", 100));
  harness->Step(30);
  for (const auto& [key, slot] : panel->dicWeaponsUI)
    EXPECT_EQ(slot->activeSelf(), key == "C" || key == "F1R1") << key;
}

// No slot is named Z9. The two calls after LinkWeapon check that the refused weapon leaves nothing
// behind that would upset the later passes over the linked weapons.
TEST_F(HealthPanel, ASlotKeyWithoutAPanelIsLoggedAndSkipped) {
  panel->LinkWeapon("Z9", MakePart("Gun", 100));
  panel->RespawnGageState();
  panel->CalcWeaponHPState();
  harness->ExpectError("PlayerHPState: no slot panel for Z9");
  EXPECT_TRUE(harness->HasLine("PlayerHPState: no slot panel for Z9"));
}

TEST_F(HealthPanel, BodyRateIsTruncatedAndGaugesWaitForTheirPart) {
  panel->CalcBodyHPState();  // nothing linked: no change, no fault
  panel->CalcWheelHPState();
  EXPECT_EQ(panel->GetBodyHPRate(), 0);

  ProbePart* body = MakePart("Body", 1000);
  ProbePart* wheel = MakePart("Wheel", 300);
  panel->LinkBody(body);
  panel->LinkWheels(wheel);
  EXPECT_EQ(panel->bodyHP, 1000);
  EXPECT_EQ(panel->wheelHP, 300);
  // The health is just under full to expose rounding. The rate must be 99, not 100, and the fill
  // expected below is 0.999, not 0.9999, so the fraction of a health point is dropped before the
  // division: 999 / 1000.
  body->playStatus.UseHP = 999.9f;
  EXPECT_EQ(panel->GetBodyHPRate(), 99);
  wheel->playStatus.UseHP = 150.0f;
  // One call refreshes both gauges. The wheel has 150 of 300 left, hence a fill of 0.5.
  panel->CalcHPState();
  EXPECT_FLOAT_EQ(panel->uiBody->fillAmount, 0.999f);
  EXPECT_FLOAT_EQ(panel->uiWheel->fillAmount, 0.5f);
}

// A refill lasts 7 s and the slots run on separate clocks. The gun starts at frame 0 and the
// cannon at frame 180, so their ends lie 3 s apart, and the test looks at the panel between the
// two.
TEST_F(HealthPanel, ASecondWeaponLostDuringARefillStartsOnlyItsOwnRefill) {
  ProbePart* gun = MakePart("Gun", 100);
  ProbePart* cannon = MakePart("Cannon", 100);
  panel->LinkWeapon("C", gun);
  panel->LinkWeapon("B1L1", cannon);

  gun->playStatus.UseHP = 0.0f;
  panel->RespawnGageState();
  EXPECT_TRUE(panel->gageCheck.at("C"));
  EXPECT_TRUE(harness->HasLine("C"));
  harness->Step(180);  // 3 s into the first refill
  const float gunFill = SlotGauge(panel, "C")->fillAmount;
  // After 180 frames the fill is 3 / 7, about 0.43. The tolerance of 0.02 allows about 0.14 s, or
  // eight frames, of difference.
  EXPECT_NEAR(gunFill, 3.0f / 7.0f, 0.02f);

  cannon->playStatus.UseHP = 0.0f;
  panel->RespawnGageState();  // reports the gun again too: its refill goes on undisturbed
  EXPECT_TRUE(panel->gageCheck.at("B1L1"));
  harness->Step();
  // Comparing with the fill saved before the second report shows that the gun's refill was not
  // restarted, since a restart would have dropped it to nearly 0.
  EXPECT_GT(SlotGauge(panel, "C")->fillAmount, gunFill);
  EXPECT_NEAR(SlotGauge(panel, "B1L1")->fillAmount, 0.0f, 0.01f);
  EXPECT_EQ(SlotGauge(panel, "C")->color, PlayerHPState::kRefillGray);

  // This brings the gun to 180 + 1 + 245 = 426 frames, or 7.1 s, while the cannon has had only 246
  // frames, or 4.1 s, and must still be refilling.
  harness->Step(4 * 60 + 5);  // past 7 s of the first refill
  EXPECT_FALSE(panel->gageCheck.at("C"));
  EXPECT_EQ(SlotGauge(panel, "C")->color, kx::Color::white());
  EXPECT_TRUE(panel->gageCheck.at("B1L1"));
  // The cannon reaches 246 + 185 = 431 frames, just under 7.2 s, so its own refill is over too.
  harness->Step(3 * 60 + 5);
  EXPECT_FALSE(panel->gageCheck.at("B1L1"));
}

TEST_F(HealthPanel, TheWheelGaugeRefillsUntilTheWheelComesBack) {
  panel->LinkWheels(MakePart("Wheel", 300));
  panel->WheelUpGage();
  // Half of the 7 s refill, so the gauge should be half full.
  harness->Step(210);  // 3.5 s
  EXPECT_NEAR(panel->uiWheel->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(panel->uiWheel->color, PlayerHPState::kRefillGray);
  panel->StopGage();
  const float stopped = panel->uiWheel->fillAmount;
  harness->Step(30);
  // Exact equality is meant here: once stopped, the gauge must not move at all during the next
  // half second.
  EXPECT_EQ(panel->uiWheel->fillAmount, stopped);
  EXPECT_EQ(panel->uiWheel->color, kx::Color::white());
}

namespace {

class FloatingBars : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::GameObject* cam = kx::GameObject::Create("PlayerCamera");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera = cam->AddComponent<kx::Camera>();
    canvas = kx::Object::Instantiate("Prefabs/UI/HUD/HUDCanvas");
    ASSERT_NE(canvas, nullptr);
    hud = canvas->GetComponent<HUDManager>();
    ASSERT_NE(hud, nullptr);
    // The pools are filled by hand here, because the damage number test looks up its pool and
    // counts the idle objects in it.
    KxUIObjectPoolManager::instance->MakeObjectPool();
  }

  std::unique_ptr<kx::test::Harness> harness = std::make_unique<kx::test::Harness>();
  kx::Camera* camera = nullptr;
  kx::GameObject* canvas = nullptr;
  HUDManager* hud = nullptr;
};

}  // namespace

TEST_F(FloatingBars, ABarSitsOnItsTargetOnScreen) {
  kx::GameObject* barObj = hud->MakeHudPack();
  ASSERT_NE(barObj, nullptr);
  EXPECT_FALSE(barObj->activeSelf());
  barObj->SetActive(true);
  HUDPack* bar = barObj->GetComponent<HUDPack>();
  kx::GameObject* target = kx::GameObject::Create("Enemy");

  bar->SetSteeringTarget(target);  // the camera's centre: the canvas centre
  auto* rect = dynamic_cast<kx::RectTransform*>(bar->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_NEAR(rect->anchoredPosition.x, 0.0f, 0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 0.5f);
  EXPECT_TRUE(bar->objHPBar->activeSelf());

  // Half the view height above the centre: the top edge of the screen, half the canvas up.
  target->transform()->SetPosition({0.0f, camera->orthographicSize / 2.0f, 0.0f});
  // The target moved after the bar was placed and no frame runs in between, so the bar has to be
  // told to follow before its position is read.
  bar->Following();
  const auto* canvasRect = dynamic_cast<kx::RectTransform*>(canvas->transform());
  // The view reaches orthographicSize above its centre, which is half the canvas height. Half that
  // distance is therefore a quarter of the canvas: 270 on a canvas 1080 high.
  EXPECT_NEAR(rect->anchoredPosition.y, canvasRect->size().y / 4.0f, 1.0f);

  bar->SetLevelText(12);
  EXPECT_EQ(bar->level->text, "12");
  bar->SetGage(0.25f);
  EXPECT_FLOAT_EQ(bar->uiGage->fillAmount, 0.25f);
}

TEST_F(FloatingBars, DamageNumbersComeFromThePoolAndGoBackWhenTheirAnimationEnds) {
  HUDPack* bar = hud->GetPlayerHUDPack()->GetComponent<HUDPack>();
  kx::GameObject* target = kx::GameObject::Create("Player");
  target->transform()->SetPosition({2.0f, 1.5f, 0.0f});  // off the screen's centre
  bar->SetSteeringTarget(target);
  // This is a reference to the live pool, not a copy, so the later size checks see objects leave
  // and return.
  auto& pool = KxUIObjectPoolManager::instance->Pools.at(bar->damageEffect)->ObjectPool;
  const std::size_t idle = pool.size();

  struct Case {
    int damage;
    const char* shown;
  };
  // Zero damage reads as a word, and a negative amount keeps its sign.
  for (const Case& c : {Case{0, "miss"}, Case{1234, "1234"}, Case{-35, "-35"}}) {
    bar->MakeDamageText(c.damage);
    const auto& out = KxUIObjectPoolManager::instance->ActiveObjects.at(bar->damageEffect);
    ASSERT_FALSE(out.empty());
    // The newest number is the last in the active list. No frame runs inside the loop, so the
    // earlier ones are still out as well.
    kx::GameObject* number = out.back().Get();
    EXPECT_EQ(number->GetComponent<DamageText>()->uiDamage->text, c.shown) << c.damage;
    EXPECT_EQ(number->transform()->parent(), bar->transform());
    // It pops up where the bar sits on its target, not offset by the bar's own place.
    EXPECT_NEAR(number->transform()->position().x, bar->transform()->position().x, 0.5f);
    EXPECT_NEAR(number->transform()->position().y, bar->transform()->position().y, 0.5f);
  }
  // Three numbers are out at once, one for each case. The subtraction is unsigned, so the pool
  // must start with at least three idle objects.
  EXPECT_EQ(pool.size(), idle - 3);
  harness->Step(90);  // 1.5 s: every pop-up animation has ended
  EXPECT_EQ(pool.size(), idle);
  EXPECT_TRUE(KxUIObjectPoolManager::instance->ActiveObjects.at(bar->damageEffect).empty());
}
