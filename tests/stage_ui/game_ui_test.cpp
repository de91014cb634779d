// The stage interface stand-in as the battle leans on it: pop-ups pause the stage and resume it
// when they settle by the scene's policy, the repair flags, the boss warning's 3 seconds, the
// map set-up flag, the HUD texts and the once-only events' records.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/player_hp_state.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/treasure_open_pop.h"
#include "state/state_manager.h"
#include "tests/foundation/boot_fixture.h"

namespace {

class RepairProbePart final : public Mecha {};
KX_COMPONENT(RepairProbePart);

RepairProbePart* MakePart(const std::string& name, int maxHP, float nowHP) {
  auto* part = kx::GameObject::Create(name)->AddComponent<RepairProbePart>();
  part->entityStatus.HP = maxHP;
  part->playStatus.UseHP = nowHP;
  return part;
}

kx::Text* MakeText(const std::string& name) {
  return kx::GameObject::Create(name)->AddComponent<kx::Text>();
}

bool Logged(const GameUI& ui, const std::string& call) {
  return std::find(ui.callLog.begin(), ui.callLog.end(), call) != ui.callLog.end();
}

class StageUiStandIn : public boot_test::BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    ASSERT_TRUE(BootToTitle());
    core = kx::GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    ui = kx::GameObject::Create("GameUI")->AddComponent<GameUI>();
    ASSERT_EQ(GameUI::instance.Get(), ui);
    events = kx::GameObject::Create("GameEventListner")->AddComponent<GameEventListner>();
  }

  InGameCore* core = nullptr;
  GameUI* ui = nullptr;
  GameEventListner* events = nullptr;
};

}  // namespace

TEST_F(StageUiStandIn, TheFirstInterfaceCreatedKeepsTheInstance) {
  kx::GameObject::Create("Second")->AddComponent<GameUI>();
  EXPECT_EQ(GameUI::instance.Get(), ui);
}

TEST_F(StageUiStandIn, TreasureAndBossItemPopUpsPauseAndCloseAtOnce) {
  kx::GameObject* box = kx::GameObject::Create("TreasureBox");
  ui->objTreasureOpen = kx::GameObject::Create("TreasureOpen");
  ui->TreasureOpen(box);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(ui->objTreasureOpen->activeSelf());
  EXPECT_FALSE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  auto* pop = kx::GameObject::Create("GetBossItemPop")->AddComponent<GetBossItemPop>();
  ui->getBossItemPop = pop;
  InvenItem item;
  item.itemcode = "BD_KMD_05_001";
  item.parts = 3;
  ui->getBossItemPop->OpenGetBossItemPop(item);
  EXPECT_TRUE(Logged(*ui, "OpenGetBossItemPop BD_KMD_05_001"));
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  EXPECT_FALSE(core->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(StageUiStandIn, TheRepairPopUpRepairsOrReportsNoAdvertByPolicy) {
  kx::GameObject* panelObj = kx::Object::Instantiate("Prefabs/UI/HUD/PlayerHPState");
  ASSERT_NE(panelObj, nullptr);
  ui->playerHPState = panelObj->GetComponent<PlayerHPState>();
  RepairProbePart* body = MakePart("Body", 1000, 120.0f);
  RepairProbePart* wheel = MakePart("Wheel", 400, 0.0f);
  RepairProbePart* gun = MakePart("Gun", 200, 10.0f);
  ui->playerHPState->LinkBody(body);
  ui->playerHPState->LinkWheels(wheel);
  ui->playerHPState->LinkWeapon("C", gun);

  ui->policy.healRepairs = false;
  ui->OpenHealAdsPop();
  EXPECT_TRUE(ui->adsHealCheck);
  EXPECT_FALSE(ui->adsHealViewCheck);
  EXPECT_TRUE(Logged(*ui, "OpenNoneAdsPop"));
  EXPECT_EQ(body->GetMechaHP(), 120.0f);
  EXPECT_FALSE(ui->gamePause);

  ui->adsHealCheck = false;
  ui->policy.healRepairs = true;
  ui->OpenHealAdsPop();
  EXPECT_TRUE(ui->adsHealCheck);
  EXPECT_TRUE(ui->adsHealViewCheck);
  EXPECT_EQ(body->GetMechaHP(), 1000.0f);
  EXPECT_EQ(wheel->GetMechaHP(), 400.0f);
  EXPECT_EQ(gun->GetMechaHP(), 200.0f);
  EXPECT_FLOAT_EQ(ui->playerHPState->uiBody->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(ui->playerHPState->uiWheel->fillAmount, 1.0f);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(StageUiStandIn, TheWorldMapTravelsToThePolicysPortalOrStaysOpenOnTheOwnOne) {
  struct Case {
    int standingOn;
    int chosen;
    bool stillPaused;
  };
  for (const Case& c : {Case{1, 3, false}, Case{2, -1, false}, Case{4, 4, true}}) {
    ui->policy.worldMapPortal = c.chosen;
    ui->callLog.clear();
    ui->PortalViewWorldMap(c.standingOn);
    EXPECT_EQ(ui->gamePause, c.stillPaused) << c.standingOn << " -> " << c.chosen;
    EXPECT_EQ(kx::Time::timeScale(), c.stillPaused ? 0.0f : 1.0f);
    EXPECT_EQ(Logged(*ui, "SelectPortal " + std::to_string(c.chosen)),
              c.chosen >= 0 && !c.stillPaused);
    ui->ResumeStage();
  }
}

TEST_F(StageUiStandIn, TheBossWarningHidesThreeSecondsLaterAndTilesReportReady) {
  ui->objWarningBox = kx::GameObject::Create("WarningBox");
  ui->objWarningBox->SetActive(false);
  ui->ViewBossWarning();
  EXPECT_TRUE(ui->objWarningBox->activeSelf());
  harness->Step(174);  // 2.9 s
  EXPECT_TRUE(ui->objWarningBox->activeSelf());
  harness->Step(12);
  EXPECT_FALSE(ui->objWarningBox->activeSelf());

  EXPECT_FALSE(ui->tilesReady);
  ui->TilesInit();
  EXPECT_TRUE(ui->tilesReady);
  EXPECT_TRUE(harness->HasLine("Func_Tile & Portal & Zone Init Complete"));
}

TEST_F(StageUiStandIn, TheHudShowsTimerNutsExperienceAndKills) {
  ui->uiTimer = MakeText("Timer");
  ui->uiNut = MakeText("Nut");
  ui->uiExp = MakeText("Exp");
  ui->uiKillText = MakeText("Kills");
  Core::STATE()->user.gold = 1000;
  ui->playingGetItem.gold = 234567;
  core->gainExp = 12345;
  core->stageKillCount = 30;
  ui->questCount.enemyKill = 7;

  ui->SetTimer("04:59");
  ui->UpdateNut();
  ui->UpdateExp();
  ui->SetClearNoticeText();
  EXPECT_EQ(ui->uiTimer->text, "04:59");
  EXPECT_EQ(ui->uiNut->text, "235,567");
  EXPECT_EQ(ui->uiExp->text, "12,345");
  EXPECT_EQ(ui->uiKillText->text, "7 / 30");
}

TEST_F(StageUiStandIn, AGameEventIsRecordedUnderTheZoneAndPlaysOnce) {
  ui->nowZoneKey = "Chapter_1_1";
  StateManager* state = Core::STATE();
  events->AddEvent(EGameEventType::Dialogue, "BossAppear", 0.0f);
  events->AddEvent(EGameEventType::Dialogue, "BossAppear", 0.0f);
  EXPECT_EQ(events->playedDialogues, std::vector<std::string>{"BossAppear"});
  EXPECT_TRUE(state->dicStageDatas.contains("Chapter_1_1_3_BossAppear"));

  events->AddEvent(EGameEventType::None, "Opened", 0.0f);
  EXPECT_TRUE(state->dicStageDatas.contains("Chapter_1_1_3_Opened"));
  EXPECT_EQ(events->playedDialogues.size(), 1u);

  // The controls tutorial opens once and holds the stage timer only while it is open.
  events->AddEvent(EGameEventType::Dialogue, "ControllerTutorial", 0.0f);
  events->AddEvent(EGameEventType::Dialogue, "ControllerTutorial", 0.0f);
  EXPECT_EQ(std::count(ui->callLog.begin(), ui->callLog.end(), "OpenControllerTutorial"), 1);
  EXPECT_TRUE(state->dicStageDatas.contains("Chapter_1_1_3_ControllerTutorial"));
  EXPECT_FALSE(core->gamePopupState);
}

TEST(StageUiTemplate, BuildsWithItsHudPanelsAndPopUps) {
  kx::test::Harness harness;
  kx::GameObject* obj = kx::Object::Instantiate("Prefabs/UI/Stage/GameUI");
  ASSERT_NE(obj, nullptr);
  auto* ui = obj->GetComponent<GameUI>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(GameUI::instance.Get(), ui);
  EXPECT_NE(GameEventListner::instance.Get(), nullptr);
  ASSERT_NE(ui->HUD.Get(), nullptr);
  EXPECT_NE(ui->HUD->GetPlayerHUDPack(), nullptr);
  ASSERT_NE(ui->playerHPState.Get(), nullptr);
  EXPECT_EQ(ui->playerHPState->dicWeaponsUI.size(), 5u);
  for (kx::Object* field :
       std::vector<kx::Object*>{ui->source, ui->objFrameBlack, ui->objFrameRed, ui->objBossHP,
                                ui->uiGage, ui->bossName, ui->objWarningBox, ui->objTreasureOpen,
                                ui->objClear, ui->getBossItemPop, ui->uiTimer, ui->uiNut, ui->uiExp,
                                ui->uiClearNotice, ui->uiResult, ui->objProtecting, ui->objSniping})
    EXPECT_NE(field, nullptr);
  EXPECT_TRUE(ui->policy.healRepairs);

  auto* treasure = ui->objTreasureOpen->GetComponent<TreasureOpenPop>();
  ASSERT_NE(treasure, nullptr);
  treasure->AddBoxItem(0, "Nut", "x500", 4, "ItemImage/Currency/Nut", 1);
  treasure->AddBoxItem(99, "Beyond", "x1", 4, "", 1);  // logged, ignored
  EXPECT_TRUE(treasure->objBoxItem[0]->activeSelf());
  EXPECT_FALSE(treasure->objBoxItem[1]->activeSelf());
  EXPECT_EQ(treasure->boxItems[0].count, "x500");
  harness.ExpectError("TreasureOpenPop: no row 99");
  EXPECT_TRUE(harness.HasLine("TreasureOpenPop: no row 99"));
}
