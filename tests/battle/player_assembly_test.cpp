// The player builder and the player's machine on the test stage: which record each start
// builds, the stage's copy of it, the assembled links, the dash's forced move and the stick.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/player_hp_state.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/rigidbody_2d.h"
#include "foundation/sound/audio_follower.h"
#include "tests/battle/stage_fixture.h"

namespace battle_test {
namespace {

constexpr std::array<std::int64_t, 4> kTools{11, 12, 13, 14};
constexpr std::array<std::int64_t, 4> kNoTools{};

class PlayerAssembly : public StageTest {
 protected:
  /// The player's record: the scene's developer machine with another weapon, so the source
  /// shows in what is built.
  void LoadPlayerRecord() {
    state->user.fillData = true;
    state->user.assembleData = factory->dummyPlayer;
    state->user.assembleData.weaponKeyList[0].weaponData.key = "WP_KMD_002";
  }
};

// Which record each start builds; a tutorial stage's weapon copies carry no tool ids.
TEST_F(PlayerAssembly, EachStartBuildsItsSourceAndCopiesItForTheStage) {
  struct Case {
    const char* name;
    StartForm form;
    bool recordLoaded;
    const char* expectedWeapon;  // WP_KMD_002 marks the player's record
    bool toolsCopied;
  };
  const Case cases[] = {
      {"developer mode: dummyPlayer", StartForm::Developer, true, "WP_KMD_001", true},
      {"record not loaded: dummyPlayer", StartForm::Normal, false, "WP_KMD_001", true},
      {"record loaded: the record", StartForm::Normal, true, "WP_KMD_002", true},
      {"tutorial: tutorialPlayer", StartForm::Tutorial, true, "WP_KMD_001", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.form = c.form});
    if (c.recordLoaded) LoadPlayerRecord();
    for (MechaData* source :
         {&factory->dummyPlayer, &factory->tutorialPlayer, &state->user.assembleData}) {
      source->bodyData.linkTool = kTools;
      for (ConnectKeyData& slot : source->weaponKeyList) slot.weaponData.linkTool = kTools;
    }
    factory->tutorialPlayer.generalDataR.key = "Tutorial";  // never copied
    ASSERT_TRUE(StartStage(10.0f));
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->gameObject()->name(), "Player");
    EXPECT_EQ(player()->mechaData.weaponKeyList[0].weaponData.key, c.expectedWeapon);
    const MechaData& copy = factory->inGamePlayer;
    ASSERT_EQ(copy.weaponKeyList.size(), 1u);
    EXPECT_EQ(copy.weaponKeyList[0].slotKey, "C");
    EXPECT_EQ(copy.weaponKeyList[0].weaponData.key, c.expectedWeapon);
    const std::array<std::int64_t, 4> tools = c.toolsCopied ? kTools : kNoTools;
    EXPECT_EQ(copy.weaponKeyList[0].weaponData.linkTool, tools);
    EXPECT_EQ(copy.bodyData.linkTool, kTools);
    EXPECT_EQ(copy.bodyData.key, "BD_KMD_02_001");
    EXPECT_EQ(copy.generalDataL, EquipData{});
    EXPECT_EQ(copy.generalDataR, EquipData{});
  }
}

// The scene's machines: the starter kit, Stella on the left, a second general for developer
// runs only.
TEST_F(PlayerAssembly, TheScenesMachinesAreTheStarterKit) {
  for (const MechaData* m : {&factory->dummyPlayer, &factory->tutorialPlayer}) {
    EXPECT_EQ(m->bodyData.key, "BD_KMD_02_001");
    EXPECT_EQ(m->wheelData.key, "WH_KMD_001");
    ASSERT_EQ(m->weaponKeyList.size(), 1u);
    EXPECT_EQ(m->weaponKeyList[0].slotKey, "C");
    EXPECT_EQ(m->weaponKeyList[0].weaponData.key, "WP_KMD_001");
    EXPECT_EQ(m->generalDataL.key, "Stella");
    EXPECT_NE(m->generalDataL.id, 0);
    EXPECT_NO_THROW(rss->GetLevelGeneral(m->generalDataL.key, m->generalDataL.level));
  }
  EXPECT_NE(factory->dummyPlayer.generalDataR.id, 0);
  EXPECT_NO_THROW(rss->GetLevelGeneral(factory->dummyPlayer.generalDataR.key,
                                       factory->dummyPlayer.generalDataR.level));
  EXPECT_EQ(factory->tutorialPlayer.generalDataR.id, 0);
}

// A retry loads the stage again: a new builder and a fresh copy with exactly the source's slots,
// and a second copy on one builder never adds to the first.
TEST_F(PlayerAssembly, RetryBuildsAFreshCopy) {
  factory->dummyPlayer.bodyData.key = "BD_288_04_001";  // a body with front slots
  factory->dummyPlayer.weaponKeyList.push_back(factory->dummyPlayer.weaponKeyList[0]);
  factory->dummyPlayer.weaponKeyList[1].slotKey = "F1L1";
  ASSERT_TRUE(StartStage());
  ASSERT_EQ(factory->inGamePlayer.weaponKeyList.size(), 2u);
  factory->AssembleDataToIngame(factory->dummyPlayer);
  EXPECT_EQ(factory->inGamePlayer.weaponKeyList.size(), 2u);

  ASSERT_TRUE(ReloadStage());
  ASSERT_TRUE(StartStage());
  EXPECT_EQ(factory->inGamePlayer.weaponKeyList.size(), 1u);  // the reloaded scene's machine
  EXPECT_EQ(factory->inGamePlayer.weaponKeyList[0].slotKey, "C");
  ASSERT_NE(player(), nullptr);
}

// The starter body's back mount (where the lobby tutorial puts the first made weapon) carries a
// weapon in battle, with its slot panel on the health panel.
TEST_F(PlayerAssembly, TheStarterBodysBackMountCarriesAWeapon) {
  ASSERT_EQ(factory->dummyPlayer.bodyData.key, "BD_KMD_02_001");
  factory->dummyPlayer.weaponKeyList.push_back(factory->dummyPlayer.weaponKeyList[0]);
  factory->dummyPlayer.weaponKeyList[1].slotKey = "B2";
  factory->dummyPlayer.weaponKeyList[1].weaponData.key = "WP_KMD_002";
  ASSERT_TRUE(StartStage());
  MechaBody* b = body();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->connectWeaponList.size(), 2u);
  const Weapon* back = b->connectWeaponList[1].Get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->weaponSlot, "B2");
  EXPECT_EQ(back->weaponData.itemCode, "WP_KMD_002");
  EXPECT_EQ(back->transform()->parent()->gameObject()->name(), "Slot_B2");
  const auto panel = ui->playerHPState->dicWeaponsUI.find("B2");
  ASSERT_NE(panel, ui->playerHPState->dicWeaponsUI.end());
  EXPECT_TRUE(panel->second->activeSelf());
}

TEST_F(PlayerAssembly, TheMachineIsLinkedToBarPanelSoundAndLayers) {
  ASSERT_TRUE(StartStage());
  Player* p = player();
  ASSERT_NE(p, nullptr);
  MechaBody* b = body();
  Wheel* w = wheel();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(p->objMovingMecha.Get(), w->gameObject());
  EXPECT_EQ(w->gameObject()->layer(), kx::LayerMask::NameToLayer("Player"));
  EXPECT_EQ(b->rootPlayer.Get(), p);
  EXPECT_EQ(b->objTransformCenter.Get(), w->gameObject());
  EXPECT_EQ(b->connectWeaponList.size(), 1u);
  EXPECT_EQ(p->transform()->position(), factory->objStartMarker->transform()->position());

  // The player's bar follows the wheel; the panel shows body and wheel.
  ASSERT_NE(ui->HUD.Get(), nullptr);
  EXPECT_EQ(p->objHUD.Get(), ui->HUD->objPlayerHudPack.Get());
  EXPECT_EQ(p->objHUD->GetComponent<HUDPack>()->objSteering.Get(), w->gameObject());
  EXPECT_EQ(ui->playerHPState->objBody.Get(), b->gameObject());
  EXPECT_EQ(ui->playerHPState->objWheels.Get(), w->gameObject());

  // One hit-sound child tracking the wheel, shared by every part.
  std::vector<AudioFollower*> followers = p->GetComponentsInChildren<AudioFollower>();
  ASSERT_EQ(followers.size(), 1u);
  EXPECT_EQ(followers[0]->transform()->parent(), p->transform());
  EXPECT_EQ(followers[0]->objTracker.Get(), w->gameObject());
  ASSERT_EQ(p->mechas.size(), 3u);  // body, wheel, weapon
  for (const kx::Ref<Mecha>& part : p->mechas)
    EXPECT_EQ(part->objAudioFollwer.Get(), followers[0]->gameObject());

  // Every transform under the player, its own first, with its layer.
  const std::vector<kx::Transform*> all = p->GetComponentsInChildren<kx::Transform>(true);
  ASSERT_EQ(p->allMechnics.size(), all.size());
  ASSERT_EQ(p->layerMasks.size(), all.size());
  EXPECT_EQ(p->allMechnics[0].Get(), p->transform());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(p->allMechnics[i].Get(), all[i]);
    EXPECT_EQ(p->layerMasks[i], all[i]->gameObject()->layer());
  }

  const int hp = static_cast<int>(b->GetMechaHP());
  EXPECT_EQ(p->originHP, hp);
  EXPECT_EQ(p->totalHP, hp);
  EXPECT_EQ(p->prevHP, hp);
  EXPECT_EQ(p->destroyEffectKey, "FX_Explosion");
  // The starter body's image is not in the content: its sprite's 1.1 units at 100 per unit.
  EXPECT_FLOAT_EQ(p->bodyWidthRate, 1.1f * 100.0f / 250.0f);
}

TEST_F(PlayerAssembly, BodyWidthRateReadsTheImageWhenThereIsOne) {
  kx::SpriteRenderer* sprite = kx::GameObject::Create("S")->AddComponent<kx::SpriteRenderer>();
  sprite->size = {2.0f, 3.0f};
  sprite->sprite = "ItemImage/Body/BD_KMD/BD_KMD_02_001";  // a 64-pixel image
  EXPECT_FLOAT_EQ(Player::BodyWidthRate(*sprite), 64.0f / 250.0f);
  sprite->sprite = "Mecha/Body/NotThere";
  EXPECT_FLOAT_EQ(Player::BodyWidthRate(*sprite), 3.0f * 100.0f / 250.0f);
}

// A dash of 6 at speed 4 x 2.5 covers 0.2 a step and ends on the step that reaches 6; then the
// wheel stops, its dash damage goes off and every piece gets back exactly the layer it had.
TEST_F(PlayerAssembly, TheDashsForcedMoveEndsAtItsDistanceAndRestoresEveryLayer) {
  ASSERT_TRUE(StartStage());
  Player* p = player();
  Wheel* w = wheel();
  std::vector<int> saved;
  for (const kx::Ref<kx::Transform>& t : p->allMechnics) saved.push_back(t->gameObject()->layer());
  ASSERT_EQ(std::vector<int>(p->layerMasks.begin(), p->layerMasks.end()), saved);
  // What the dash does when it starts (the skill itself is another piece).
  const int passing = kx::LayerMask::NameToLayer("Passing");
  for (const kx::Ref<kx::Transform>& t : p->allMechnics) t->gameObject()->SetLayer(passing);
  w->moveSpeed = 4.0f;
  w->moveSpeedRatio = 1.0f;
  w->ActiveDashSkill(true);
  const kx::Vector3 start = w->transform()->position();
  const kx::Vector3 facing = body()->transform()->up();
  const float startRotation = w->transform()->rotation();
  p->forceDist = 6.0f;
  p->forceMove = true;
  HoldStick({1.0f, 0.0f});  // not read during the forced move

  const float perStep = 0.02f * (4.0f * 1.0f * 2.5f);
  int expectedSteps = 0;
  for (float covered = 0; covered < 6.0f; covered += perStep) ++expectedSteps;
  int steps = 0;
  while (p->forceMove && steps < 100) {
    FixedSteps(1);
    ++steps;
    if (p->forceMove) {
      EXPECT_NEAR(w->transform()->rotation(), startRotation, 0.01f) << steps;
    }
  }
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_NEAR(steps * kStep, 0.6f, 0.021f);
  EXPECT_EQ(p->addForceDist, 0.0f);
  const kx::Vector3 moved = w->transform()->position() - start;
  EXPECT_NEAR(moved.x * facing.x + moved.y * facing.y, 6.0f, 0.25f);
  for (const kx::Ref<ColliderBridge>& bridge : w->wheelColliders)
    if (bridge) {
      EXPECT_FALSE(bridge->activeSkill);
    }
  for (std::size_t i = 0; i < p->allMechnics.size(); ++i)
    EXPECT_EQ(p->allMechnics[i]->gameObject()->layer(), saved[i]) << i;
  ReleaseStick();
}

// A held stick turns and moves the wheel every step; letting go stops it on the next step,
// once: a machine at rest is not stopped again on every step.
TEST_F(PlayerAssembly, TheStickSteersEveryStepAndItsReleaseStopsTheWheelOnce) {
  ASSERT_TRUE(StartStage());
  Player* p = player();
  Wheel* w = wheel();
  kx::Rigidbody2D* rb = w->steeringRd2D.Get();
  ASSERT_NE(rb, nullptr);
  HoldStick({0.0f, -1.0f});
  kx::Vector3 last = w->transform()->position();
  for (int i = 0; i < 10; ++i) {
    FixedSteps(1);
    const kx::Vector3 now = w->transform()->position();
    EXPECT_LT(now.y, last.y) << i;
    last = now;
  }
  EXPECT_TRUE(p->isMoving);
  EXPECT_NE(w->transform()->rotation(), 0.0f);

  ReleaseStick();
  rb->velocity = {0.5f, 0.0f};
  rb->angularVelocity = 30.0f;
  FixedSteps(1);
  EXPECT_FALSE(p->isMoving);
  // Stopped (what is left is the joints' settling within the physics step).
  EXPECT_NEAR(rb->velocity.magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity, 0.0f, 1e-4f);
  rb->velocity = {0.5f, 0.0f};
  rb->angularVelocity = 30.0f;
  FixedSteps(1);
  EXPECT_GT(rb->velocity.x, 0.1f);  // not stopped again
  EXPECT_GT(rb->angularVelocity, 10.0f);
}

}  // namespace
}  // namespace battle_test
