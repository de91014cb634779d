// The stage end flow: clear with its countdown, fail and time-over, the panels' buttons, lists
// and sizes, the leave buttons and their routines, the reward advert and the loot grants.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "services/ads/ad_overlay.h"
#include "stage_ui/box_item.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/stage_ui/end_flow_fixture.h"

namespace {

using end_flow_test::EndFlowTest;

// Returns the first row with the code, or null when the record does not own it. The pointer looks
// into the caller's vector, so it lasts only as long as that vector stays alive and unchanged.
const InvenItem* Owned(const std::vector<InvenItem>& list, const std::string& code) {
  for (const InvenItem& item : list)
    if (item.itemcode == code) return &item;
  return nullptr;
}

// Counts rows, not parts. A granted tool adds one row per copy, while a granted body or wheel
// raises the parts of the row already owned, so the two need different checks.
int CountOwned(const std::vector<InvenItem>& list, const std::string& code) {
  return static_cast<int>(std::count_if(list.begin(), list.end(),
                                        [&](const InvenItem& i) { return i.itemcode == code; }));
}

// A tally entry lives in two places: the ordered code list and the parts looked up by code. Both
// must be filled together. Adding a code twice would list it twice but keep only the last count.
void AddLoot(PlayingGetItem& loot, const std::string& code, int parts) {
  loot.getItemCode.push_back(code);
  loot.dicGetItemsCode[code] = parts;
}

/// One code of every kind a tally can hold, and three it cannot show.
void AddEachKind(PlayingGetItem& loot) {
  // The order of these calls matters: the card test compares the whole list, and its coded cards
  // come in the order pushed here.
  AddLoot(loot, "BD_KMD_02_001", 4);
  AddLoot(loot, "WH_KMD_001", 2);
  AddLoot(loot, "XX_Something", 9);  // no such kind: neither shown nor granted
  AddLoot(loot, "WP_KMD_001", 5);
  AddLoot(loot, "TO_WP_019", 2);
  AddLoot(loot, "Mark", 30);
  AddLoot(loot, "BD_ZZZ_99_999", 1);  // no display row: no card, granted all the same
  AddLoot(loot, "Nino", 3);           // no pieces of this general drop
}

}  // namespace

// --- clear ------------------------------------------------------------------------------------

TEST_F(EndFlowTest, TheCountdownShowsTwoOneZeroAndOpensTheClearPanelOnTheFourthTick) {
  kx::Text* text = ui->overTimeText->gameObject()->GetComponent<kx::Text>();
  // A stale text makes the check below prove that GameClear blanks it before the first tick.
  text->text = "old";
  ui->GameClear();
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(IsShown(ui->objOverTimeFrame));
  // Starts from the blank text just checked. The loop then records changes only, so the many
  // frames that show the same number collapse into one entry.
  std::vector<std::string> shown = {""};
  // The 240 frames are 4 s, well past the expected 1 s, so a countdown that never ends fails the
  // test instead of hanging it.
  for (int frame = 0; frame < 240 && !IsShown(ui->objClear); ++frame) {
    h->Step();
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "2", "1", "0"}));
  ASSERT_TRUE(IsShown(ui->objClear));
  // Four ticks of 0.25 s.
  EXPECT_NEAR(kx::Time::time(), 1.0f + 1.0f / 60.0f, 2.0f / 60.0f);
  EXPECT_FALSE(IsShown(ui->objOverTimeFrame));
  EXPECT_FALSE(ui->overTimeText->gameObject()->activeSelf());
  EXPECT_FALSE(IsShown(ui->objClearNotice));
  EXPECT_TRUE(state->isStageClear);
}

TEST_F(EndFlowTest, APauseAndTheBossItemPopUpHoldTheCountdownAndAPopUpOutsideItStartsNone) {
  // Outside a clear the pop-up's close starts no countdown.
  ui->OverTimeOn();
  // 120 frames are 2 s, twice the length of a full countdown, so one started by mistake would have
  // opened the panel by now.
  h->Step(120);
  EXPECT_FALSE(IsShown(ui->objClear));
  EXPECT_FALSE(IsShown(ui->objOverTimeFrame));

  ui->GameClear();
  // 20 frames are about 0.33 s, past the first tick at 0.25 s and short of the second at 0.5 s, so
  // the count has gone from 3 to 2.
  h->Step(20);  // one tick: 2 left
  EXPECT_EQ(ui->overTime, 2);
  kx::Time::SetTimeScale(0.0f);  // a dialogue or a pause
  // At normal speed these 2 s would hold eight ticks. The count stays put because the tween
  // follows scaled time.
  h->Step(120);
  EXPECT_EQ(ui->overTime, 2);
  kx::Time::SetTimeScale(1.0f);
  // The boss-item pop-up stops the tween and hides the countdown, and resumes it when it closes.
  ui->overTimeText->DOKill();
  ui->overTimeText->gameObject()->SetActive(false);
  ui->objOverTimeFrame->SetActive(false);
  // With the tween killed nothing is left to count down, even though time runs at normal speed
  // again.
  h->Step(120);
  EXPECT_EQ(ui->overTime, 2);
  EXPECT_FALSE(IsShown(ui->objClear));
  ui->OverTimeOn();
  // From 2 the resumed countdown needs three more ticks, to 1, to 0 and then the opening one. That
  // is 0.75 s, or about 45 frames of the 120 allowed.
  ASSERT_TRUE(h->RunUntil([&] { return IsShown(ui->objClear); }, 120));
  // The opening tick does not count below zero.
  EXPECT_EQ(ui->overTime, 0);
}

TEST_F(EndFlowTest, TheClearPanelOffersNextAfterAFirstClearRetryOnAReplayAndNeitherAtTheEnds) {
  struct Case {
    const char* scene;
    bool clearedBefore;
    bool retry;
    bool next;
  };
  // First clears of 1_1, 1_5, 3_5 and 2_10 offer neither button, yet a replay of 2_10 does offer
  // Retry. Scenes outside the chapters get neither.
  const Case cases[] = {
      {"Chapter_1_3", false, false, true},
      {"Chapter_1_3", true, true, false},
      {"Chapter_7_4", false, false, true},
      {"Chapter_1_1", false, false, false},
      {"Chapter_1_5", false, false, false},
      {"Chapter_3_5", false, false, false},
      {"Chapter_2_10", false, false, false},
      {"Chapter_2_10", true, true, false},
      {"Stage_1_2", false, false, false},
      {"Tutorial_3", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.clearedBefore ? " replay" : " first"));
    state->currentPlayScene = c.scene;
    // Differs from the fixture's cost of 2, so the "-4" on the buttons has to come from this
    // field.
    state->nowUseCan = 4;
    // Stage numbers start at 1 and the clear list at 0, so Chapter_1_3 marks index 2 of chapter 1.
    // The list is looked up only for the replay cases, which are both chapter scenes.
    const StageKey key = StageKey::Parse(c.scene);
    // Drops the clear mark an earlier replay case set, which would otherwise turn a first clear
    // into a replay.
    state->user.firstExample = FirstExample{};
    if (c.clearedBefore)
      (*ChapterClearList(state->user.firstExample, key.chapter))[key.stage - 1] = true;
    // Only the first end report of a stage counts, so without this reset the second case's clear
    // would be ignored and its panel would not open.
    ui->stageEndReported = false;
    ui->objClear->SetActive(false);
    InGameOptionPop* pop = Pop(ui->objClear);
    // Both buttons start shown and both cost texts blank, so a hidden button proves the panel hid
    // it, and an empty text proves no cost was written for it.
    pop->objRetryBtn->SetActive(true);  // as the scene may have left them
    pop->objNextBtn->SetActive(true);
    pop->uiRetryCanText->text = pop->uiNextCanText->text = "";
    ASSERT_TRUE(ClearAndOpenPanel());
    EXPECT_EQ(IsShown(pop->objRetryBtn), c.retry);
    EXPECT_EQ(IsShown(pop->objNextBtn), c.next);
    EXPECT_EQ(pop->uiRetryCanText->text, c.retry ? "-4" : "");
    EXPECT_EQ(pop->uiNextCanText->text, c.next ? "-4" : "");
  }
}

TEST_F(EndFlowTest, TheRewardAdButtonShowsFromResidueThirtyOne) {
  struct Case {
    int draw;
    bool shown;
  };
  // The draw is out of 1000 but only its remainder by 100 decides: 130 leaves 30 and hides the
  // button, 131 leaves 31 and shows it, and 999 leaves 99 and shows it.
  for (const Case& c : {Case{30, false}, Case{31, true}, Case{130, false}, Case{999, true},
                        Case{0, false}, Case{100, false}, Case{131, true}}) {
    SCOPED_TRACE(c.draw);
    ui->stageEndReported = false;
    ui->objFail->SetActive(false);
    // Just one draw is queued, so the button's draw must be the first one GameFail takes. For 31
    // the raw value is 133143987, and 133143987 x 1000 / 2^32 comes to just over 31.
    NextDraws({{c.draw, 1000}});
    ui->GameFail();
    EXPECT_EQ(IsShown(Pop(ui->objFail)->objRewardBtn), c.shown);
  }
}

TEST_F(EndFlowTest, TheFirstEndReportWins) {
  ui->GameFail();
  ui->GameClear();
  ui->GameTimeOver();
  // Twice the clear countdown, so a Clear panel opened late by the second report would be visible
  // by now.
  h->Step(120);
  EXPECT_TRUE(IsShown(ui->objFail));
  EXPECT_FALSE(IsShown(ui->objClear));
  EXPECT_FALSE(IsShown(ui->objTimeOver));
  EXPECT_FALSE(state->isStageClear);
  EXPECT_FALSE(IsShown(ui->objOverTimeFrame));
}

// --- fail and time-over -----------------------------------------------------------------------

TEST_F(EndFlowTest, FailReplacesTheMusicTimeOverKeepsItAndOnlyChaptersOfferRetry) {
  core->StageBGM = {"Stage", "BGM"};
  core->FailBGM = {"StageFail", "BGM"};
  struct Case {
    bool fail;
    const char* scene;
    bool retry;
  };
  // The empty scene name is the odd case: the Retry button is then left untouched rather than
  // hidden.
  for (const Case& c : {Case{true, "Chapter_1_3", true}, Case{false, "Chapter_1_3", true},
                        Case{true, "Stage_2_4", false}, Case{false, "", false}}) {
    SCOPED_TRACE(std::string(c.fail ? "fail " : "time-over ") + c.scene);
    state->currentPlayScene = c.scene;
    ui->stageEndReported = false;
    // Started afresh in each case, because a fail case leaves its own clip in the player.
    services.sound->PlayBGM(rss->LoadAudioClip("BGM\\", "Stage"), {}, false);
    const kx::AudioClipPtr before = services.sound->bgmAudio->clip;
    ASSERT_NE(before, nullptr);
    kx::GameObject* panel = c.fail ? ui->objFail.Get() : ui->objTimeOver.Get();
    panel->SetActive(false);
    // Set to the opposite of the expected state, so a pass proves the panel changed the button.
    // With the empty scene this leaves it shown, and it has to stay so.
    Pop(panel)->objRetryBtn->SetActive(!c.retry);
    Pop(panel)->objNextBtn->SetActive(true);  // as a panel's layout may show it
    ui->objClearNotice->SetActive(true);
    c.fail ? ui->GameFail() : ui->GameTimeOver();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(IsShown(ui->objClearNotice));
    EXPECT_FALSE(IsShown(Pop(panel)->objNextBtn));
    if (std::string(c.scene).empty()) {
      EXPECT_TRUE(IsShown(Pop(panel)->objRetryBtn));  // left as the scene set it
    } else {
      EXPECT_EQ(IsShown(Pop(panel)->objRetryBtn), c.retry);
    }
    // The "-2" is the can cost the fixture sets in nowUseCan.
    if (c.retry) {
      EXPECT_EQ(Pop(panel)->uiRetryCanText->text, "-2");
    }
    if (c.fail) {
      EXPECT_NE(services.sound->bgmAudio->clip, before);
      EXPECT_FALSE(services.sound->bgmAudio->loop);
    } else {
      EXPECT_EQ(services.sound->bgmAudio->clip, before);
      EXPECT_TRUE(services.sound->bgmAudio->isPlaying());
    }
  }
}

TEST_F(EndFlowTest, ATutorialFailMovesOnWithoutAPanelAGrantOrASave) {
  struct Case {
    const char* scene;
    const char* next;
  };
  for (const Case& c : {Case{"Tutorial_1", "Tutorial_2"}, Case{"Tutorial_2", "Tutorial_3"}}) {
    SCOPED_TRACE(c.scene);
    state->currentPlayScene = c.scene;
    state->stageRetry = false;
    ui->stageEndReported = false;
    // Gives the tally something to grant, so that unchanged gold below means the grant was skipped
    // and not that there was nothing to give.
    ui->playingGetItem.gold = 500;
    const std::int64_t gold = state->user.gold;
    ui->GameFail();
    EXPECT_TRUE(state->stageRetry);
    EXPECT_EQ(state->currentPlayScene, c.next);
    // Half a second, enough to catch a panel or a grant that comes a few frames after the report.
    h->Step(30);
    EXPECT_FALSE(IsShown(ui->objFail));
    EXPECT_EQ(state->user.gold, gold);
  }
  // The last tutorial has no next one and goes to the lobby instead. stageRetry starts true
  // because going to the lobby is what clears it.
  state->currentPlayScene = "Tutorial_3";
  state->stageRetry = true;
  ui->stageEndReported = false;
  ui->GameTimeOver();
  // The flag is still set at 0.9 s and cleared by 1.1 s, which pins the wait before the lobby to
  // about one second of game time.
  Seconds(0.9f);
  EXPECT_TRUE(state->stageRetry);
  Seconds(0.2f);
  EXPECT_FALSE(state->stageRetry);  // GotoLobby
  EXPECT_FALSE(IsShown(ui->objTimeOver));
  EXPECT_FALSE(Saved());  // never saved
}

// --- panel contents ---------------------------------------------------------------------------

TEST_F(EndFlowTest, TheDamageListTakesEachSlotsSumAMissingOneAsZeroAndSkipsSlotsPastTheRows) {
  MechaData& machine = state->user.assembleData;
  // The new player's own weapons would add rows of their own, so the list is rebuilt with exactly
  // three slots.
  machine.weaponKeyList.clear();
  for (const char* slot : {"A", "B", "C"}) {
    // The three slots hold the same weapon, so name and image cannot tell the rows apart. Damage
    // has to be matched by slot key, not by weapon.
    ConnectKeyData key;
    key.slotKey = slot;
    key.weaponData.key = "WP_KMD_001";
    machine.weaponKeyList.push_back(key);
  }
  core->weaponDamageSum = {{"A", 1500.5f}, {"C", 20.0f}};  // B never mounted
  const std::string name = rss->GetWeaponInfo("WP_KMD_001").itemTexts[0].itemName;
  const std::string image = rss->GetWeaponInfo("WP_KMD_001").itemImage;
  EXPECT_EQ(ui->DamageRows(5),
            (std::vector<GameUI::DamageRow>{
                {0, name, 1500.5f, image}, {1, name, 0.0f, image}, {2, name, 20.0f, image}}));
  // The argument is the number of rows the panel has. With two, the third slot is dropped and
  // nothing is written past the end.
  EXPECT_EQ(ui->DamageRows(2).size(), 2u);
  ui->ViewNowWeaponDamage(ui->objFail.Get());
  EXPECT_FLOAT_EQ(Width(Pop(ui->objFail)->contentsLayout), 359.0f);  // 3 x 113 + 20
}

TEST_F(EndFlowTest, TheRewardCardsFollowTheTallyAndCodesWithoutARowOrKindGetNone) {
  PlayingGetItem& loot = ui->playingGetItem;
  loot.gold = 1234;
  loot.brandValue_KMD = 3;
  loot.brandValue_SVH = 1;
  AddEachKind(loot);
  const ItemInfo& body = *rss->GetBodyInfo("BD_KMD_02_001");
  const ItemInfo& wheel = rss->GetWheelInfo("WH_KMD_001");
  const ItemInfo& weapon = rss->GetWeaponInfo("WP_KMD_001");
  const ItemInfo& tool = rss->GetToolInfo("TO_WP_019");
  // Nuts and stones come first, and an amount of zero gets no card, which is why 288 and IMT are
  // missing. Five of the eight codes follow in tally order; the other three give no card.
  const std::vector<GameUI::RewardCard> expected = {
      {"너트", "x1234", 4, "ItemImage/RewardItem/DropItem_Nut", 0},
      {"KMD", "x3", 4, "ItemImage/RewardItem/IT_GreenStone_001", 0},
      {"SVH", "x1", 4, "ItemImage/RewardItem/IT_PurpleStone_001", 0},
      {body.itemTexts[0].itemName, "x4", 1, body.itemImage, body.itemGrade},
      {wheel.itemTexts[0].itemName, "x2", 2, wheel.itemImage, wheel.itemGrade},
      {weapon.itemTexts[0].itemName, "x5", 3, weapon.itemImage, weapon.itemGrade},
      {tool.itemTexts[0].itemName, "x2", 5, tool.itemImage, tool.itemGrade},
      {"Mark", "x30", 6, "Mark", 0},
  };
  EXPECT_EQ(ui->RewardCards(), expected);
  // Dungeon stones show doubled.
  state->currentPlayScene = "Stage_1_1";
  // Index 1 is the KMD card, after the nuts: 3 x 2 = 6. The tally itself still holds 3, as the
  // doubling is worked out from the current scene.
  EXPECT_EQ(ui->RewardCards()[1].count, "x6");
}

TEST_F(EndFlowTest, TheRewardListWidensFromTheNinthCard) {
  struct Case {
    int cards;
    float width;
  };
  // Past eight cards the width is 113 for each extra one: 9 cards give 1 x 113 and 12 give 4 x 113
  // = 452. Eight cards leave the width as it was.
  for (const Case& c : {Case{8, 500.0f}, Case{9, 113.0f}, Case{12, 452.0f}}) {
    SCOPED_TRACE(c.cards);
    ui->playingGetItem.Init();
    ui->playingGetItem.gold = 1;
    ui->playingGetItem.cash = 1;
    ui->playingGetItem.brandValue_KMD = ui->playingGetItem.brandValue_IMT = 1;
    ui->playingGetItem.brandValue_288 = ui->playingGetItem.brandValue_SVH = 1;
    // The six amounts above make the first six cards, so general drops fill the rest: two of them
    // for 8 cards, all six for 12.
    for (int i = 6; i < c.cards; ++i) {
      const std::string general =
          std::vector<std::string>{"Amber", "Mark", "Duke", "Stella", "Megi", "Redeemer"}[i - 6];
      AddLoot(ui->playingGetItem, general, 1);
    }
    // Checks the setup first, so a drop that gets no card fails here and not as a puzzling width.
    ASSERT_EQ(static_cast<int>(ui->RewardCards().size()), c.cards);
    InGameOptionPop* pop = Pop(ui->objTimeOver);
    // Put back in each case, because the panel is shared and the previous case may have changed
    // its width.
    dynamic_cast<kx::RectTransform*>(pop->contentsLayout2->transform())->sizeDelta.x = 500.0f;
    ui->ViewNowGetItem(ui->objTimeOver.Get());
    EXPECT_FLOAT_EQ(Width(pop->contentsLayout2), c.width);
  }
}

TEST_F(EndFlowTest, TheBonusMarksEveryCardAndLeavingDestroysThem) {
  std::vector<kx::GameObject*> marks;
  for (int i = 0; i < 3; ++i) {
    kx::GameObject* card = kx::GameObject::Create("Card");
    auto* item = card->AddComponent<BoxItem>();
    kx::GameObject* multi = Shown("Multi", false);
    multi->transform()->SetParent(card->transform());
    item->objMulti = multi;
    marks.push_back(multi);
    ui->boxitems.emplace_back(card);
  }
  ui->boxitems.emplace_back(kx::GameObject::Create("NotACard"));  // no BoxItem: skipped
  ui->ViewNowGetItemMultiPly();
  for (kx::GameObject* multi : marks) EXPECT_TRUE(multi->activeSelf());

  // This reference does not keep the object alive. It turns false once the card is destroyed,
  // which shows that the object is gone and not just the list entry.
  const kx::Ref<kx::GameObject> first = ui->boxitems.front();
  ui->BoxItemsDestroy();
  // Destruction takes effect as the frame runs, so the reference is checked only after a step.
  h->Step();
  EXPECT_TRUE(ui->boxitems.empty());
  EXPECT_FALSE(first);
}

// --- leaving ----------------------------------------------------------------------------------

TEST_F(EndFlowTest, RetryTakesExactlyTheCostAndOneCanShortOpensTheNoticeOnEveryPress) {
  // One short of the fixture's cost of 2.
  state->user.can = 1;
  // The second press shows that a refused one does not use up the single click a leave button
  // gets.
  for (int press = 0; press < 2; ++press) {
    ui->objAdsNonePop->SetActive(false);
    ui->RetryToStage();
    EXPECT_TRUE(IsShown(ui->objAdsNonePop)) << press;
  }
  EXPECT_EQ(ui->uiWarningTitle->text, "통조림 부족");
  EXPECT_EQ(ui->uiWarningDesc->text, "현재 사용 가능한\n통조림이 부족합니다.");
  EXPECT_FALSE(ui->clickStageEnd);
  EXPECT_EQ(state->user.can, 1);

  // Exactly the cost: a balance equal to it is enough and ends at 0.
  state->user.can = 2;
  const int adventures = state->user.mainQuest.nowAdventureCount;
  ui->RetryToStage();
  EXPECT_TRUE(ui->clickStageEnd);
  EXPECT_EQ(state->user.can, 0);
  // The quest count goes up by the cans spent, 2 here, and not by 1 for the press.
  EXPECT_EQ(state->user.mainQuest.nowAdventureCount, adventures + 2);
  EXPECT_TRUE(state->stageRetry);
}

TEST_F(EndFlowTest, OnlyTheFirstLeaveButtonActs) {
  // Tells the routes apart: the lobby clears this flag and a retry sets it, so a second button
  // that got through would leave it true.
  state->stageRetry = true;
  // Experience is added at the press, so a second lobby press that acted would give 140 in place
  // of 70.
  core->gainExp = 70;
  const int exp = state->user.exp;
  ui->BackToLobby();
  ui->RetryToStage();
  ui->NextToStage();
  ui->BackToLobby();
  EXPECT_EQ(state->user.can, 10);
  EXPECT_FALSE(state->stageRetry);
  EXPECT_EQ(state->user.exp, exp + 70);
}

TEST_F(EndFlowTest, ALeaveButtonUnpausesAndTheRoutineSavesTheGrantedLootBeforeTheLoad) {
  ui->GameFail();
  kx::Time::SetTimeScale(0.0f);
  ui->playingGetItem.gold = 4321;
  AddLoot(ui->playingGetItem, "WH_KMD_001", 3);
  const std::int64_t gold = state->user.gold;
  ui->BackToLobby();
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_FALSE(IsShown(ui->objFail));
  EXPECT_TRUE(IsShown(ui->syncPop));
  // The button saved before the grant; the routine saves again right after it.
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->gold, gold);
  // A few frames carry the leave routine through its grant and the save after it. They pass only
  // because the button set the time scale back to 1.
  h->Step(3);
  EXPECT_EQ(state->user.gold, gold + 4321);
  const std::optional<UserData> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gold, gold + 4321);
  EXPECT_NE(Owned(saved->invenWheelItems, "WH_KMD_001"), nullptr);
  // The gauge climbs to 100 % and the routine ends once it has held for a second.
  ASSERT_TRUE(h->RunUntil([&] { return ui->addPercent >= 100.0f; }, 120));
  EXPECT_EQ(ui->uiRatio->text, "100%");
  EXPECT_FLOAT_EQ(ui->uiFillCircle->fillAmount, 1.0f);
}

TEST_F(EndFlowTest, NextSelectsTheNextStagesRecordsAndClearsTheAdvertFlagBeforeTheLoad) {
  state->AddStageData("Chapter_1_3", EStageDataType::Zone, 1, "");
  state->AddStageData("Chapter_1_4", EStageDataType::Zone, 2, "");
  // Makes the current stage's record the selected one, so the later switch has to drop it as well
  // as add the next stage's.
  state->SelectStageDataDivide("Chapter_1_3");
  state->prevPlayScene = "Lobby";
  state->AdsVideoIsComplete = true;  // a bonus video was watched on this panel
  ui->NextToStage();
  EXPECT_FALSE(Saved());  // the button skipped its save
  ASSERT_TRUE(h->RunUntil([&] { return state->currentPlayScene == "Chapter_1_4"; }, 200));
  EXPECT_EQ(state->prevPlayScene, "Chapter_1_3");
  // The key is the scene name, the number of the record type and the record's index, so Zone
  // record 2 of Chapter_1_4 ends in 0_2.
  EXPECT_TRUE(state->dicStageDatas.contains("Chapter_1_4_0_2"));
  EXPECT_FALSE(state->dicStageDatas.contains("Chapter_1_3_0_1"));
  EXPECT_TRUE(state->AdsVideoIsComplete);  // no post-stage advert after a watched one
  // The flag outlives the change of scene name for a moment: the routine reads it to decide on an
  // advert and clears it only at its end.
  Seconds(0.4f);
  EXPECT_FALSE(state->AdsVideoIsComplete);
  EXPECT_TRUE(Saved());  // the routine's save after the grant
}

TEST_F(EndFlowTest, ThePostStageAdvertFollowsAClearOnEvenDrawsMostlyAsAnInterstitial) {
  StartAds(false);
  auto* overlay = ads->gameObject()->GetComponent<kx::svc::AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  struct Case {
    bool clear;
    int parity;  // the 0..99 draw
    int kind;    // the 0..999 draw
    bool shown;
    bool interstitial;
  };
  // Without a clear, or on an odd first draw, no advert shows. On an even one the second draw
  // picks the kind: 31 takes the interstitial, while 30 shows an advert and leaves the
  // interstitial loaded.
  const Case cases[] = {{false, 0, 500, false, false},
                        {true, 1, 500, false, false},
                        {true, 0, 31, true, true},
                        {true, 0, 30, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clear) + " " + std::to_string(c.parity) + " " +
                 std::to_string(c.kind));
    core->gameClear = c.clear;
    // The earlier case's press set this guard, and BackToLobby would do nothing while it stands.
    ui->clickStageEnd = false;
    state->AdsVideoIsComplete = false;
    // An earlier case may have used up the interstitial. Starting without one loaded would count
    // as taken below.
    ASSERT_TRUE(h->RunUntil([&] { return ads->InterstitialIsLoad(); }, 30));
    bool shown = false;
    bool interstitialTaken = false;
    // Queued in the order the routine draws: first whether to show an advert, then which kind.
    NextDraws({{c.parity, 100}, {c.kind, 1000}});
    ui->BackToLobby();
    // The advert opens and closes again within these 10 s, so both flags are gathered on every
    // frame and keep their value once set.
    for (int f = 0; f < 600; ++f) {
      h->Step();
      shown = shown || overlay->Current().showing;
      interstitialTaken = interstitialTaken || !ads->InterstitialIsLoad();
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(interstitialTaken, c.interstitial);
    EXPECT_FALSE(state->AdsVideoIsComplete);  // cleared at the routine's end
  }
}

TEST_F(EndFlowTest, TheRewardVideoGrantsTheLootOnceMoreMarksTheCardsAndTheLobbyButtonSkipsItsSave) {
  StartAds(true);
  // A dungeon scene, where the leave grant doubles stones. That makes it visible that the video's
  // bonus does not.
  state->currentPlayScene = "Stage_1_1";
  ui->playingGetItem.brandValue_288 = 5;
  ui->playingGetItem.gold = 100;
  ui->GameTimeOver();
  // Whether the button shows depends on a random draw, so it is forced on. The check that the
  // video hides it would otherwise pass by luck.
  Pop(ui->objTimeOver)->objRewardBtn->SetActive(true);
  const std::int64_t stones = state->user.brandValue_288;
  const std::int64_t gold = state->user.gold;
  const int watched = state->user.mainQuest.nowAdCount;
  ui->BackToRewardLobby();
  ui->BackToRewardLobby();  // one video
  ASSERT_TRUE(h->RunUntil([&] { return state->AdsVideoIsComplete; }, 400));
  h->Step(2);
  EXPECT_EQ(state->user.mainQuest.nowAdCount, watched + 1);
  EXPECT_TRUE(ui->adsViewCheck);
  EXPECT_EQ(state->user.brandValue_288, stones + 5);  // the bonus is never doubled
  EXPECT_EQ(state->user.gold, gold + 100);
  for (kx::GameObject* panel : {ui->objClear.Get(), ui->objFail.Get(), ui->objTimeOver.Get()})
    EXPECT_FALSE(IsShown(Pop(panel)->objRewardBtn));
  const std::optional<UserData> afterVideo = Saved();
  ASSERT_TRUE(afterVideo);
  EXPECT_EQ(afterVideo->brandValue_288, stones + 5);

  // Lobby: no save at the press (the video's save stands), then the leave grant doubled here.
  ui->playingGetItem.gold = 0;
  // A change held in memory only. If the lobby press saved, the file would hold this extra point.
  state->user.exp += 1;
  ui->BackToLobby();
  EXPECT_EQ(Saved()->exp, afterVideo->exp);
  h->Step(3);
  // The bonus gave 5 and the dungeon leave grant gives 5 x 2 = 10, so the stones end 15 above the
  // start.
  EXPECT_EQ(state->user.brandValue_288, stones + 5 + 10);
}

TEST_F(EndFlowTest, WithoutAVideoTheNoAdNoticeOpensAndNoCardIsMarked) {
  StartAds(false);
  ui->GameFail();
  ui->BackToRewardLobby();
  h->Step(3);
  // This flag is set even when no video ran, so it does not show that a bonus was earned.
  // adsViewCheck does, and it stays false here.
  EXPECT_TRUE(state->AdsVideoIsComplete);
  EXPECT_FALSE(ui->adsViewCheck);
  EXPECT_TRUE(ui->clickRewardEnd);
}

// --- the loot ---------------------------------------------------------------------------------

TEST_F(EndFlowTest, TheGrantGivesEachKindItsWayStonesInOrderEvenAtZeroAndNoStarCandy) {
  std::vector<std::string> sent;
  state->SetServerSync(std::make_unique<end_flow_test::AssetRecorder>(&sent));
  PlayingGetItem& loot = ui->playingGetItem;
  loot.gold = 50;
  loot.cash = 7;
  loot.brandValue_KMD = 1;
  loot.brandValue_IMT = 3;
  loot.brandValue_SVH = 4;
  AddEachKind(loot);
  // A full copy, put back at the start of each case, so the second grant does not build on the
  // first.
  const UserData before = state->user;

  struct Case {
    const char* scene;
    int k;
  };
  // k is the stone factor: the IMT tally of 3 gives 3 in the chapter and 6 in the dungeon. Nuts
  // and item parts are the same in both.
  for (const Case& c : {Case{"Chapter_2_2", 1}, Case{"Stage_3_1", 2}}) {
    SCOPED_TRACE(c.scene);
    state->user = before;
    sent.clear();
    state->currentPlayScene = c.scene;
    ui->GameEndReward();
    const UserData& u = state->user;
    EXPECT_EQ(u.gold, before.gold + 50);
    EXPECT_EQ(u.cash, before.cash);
    EXPECT_EQ(u.brandValue_KMD, before.brandValue_KMD + c.k);
    EXPECT_EQ(u.brandValue_288, before.brandValue_288);
    EXPECT_EQ(u.brandValue_IMT, before.brandValue_IMT + 3 * c.k);
    EXPECT_EQ(u.brandValue_SVH, before.brandValue_SVH + 4 * c.k);
    EXPECT_EQ(Owned(u.invenBodyItems, "BD_KMD_02_001")->parts,
              Owned(before.invenBodyItems, "BD_KMD_02_001")->parts + 4);
    EXPECT_NE(Owned(u.invenBodyItems, "BD_ZZZ_99_999"), nullptr);
    EXPECT_EQ(Owned(u.invenWheelItems, "WH_KMD_001")->parts,
              Owned(before.invenWheelItems, "WH_KMD_001")->parts + 2);
    EXPECT_EQ(Owned(u.invenWeaponPartItems, "WP_KMD_001")->parts, 5);
    EXPECT_EQ(CountOwned(u.invenToolItems, "TO_WP_019"),
              CountOwned(before.invenToolItems, "TO_WP_019") + 2);
    // A new player may not own this drop yet. A missing row counts as 0, so the result is 30 or
    // the old parts plus 30.
    EXPECT_EQ(
        Owned(u.invenGeneralItems, "Mark")->parts,
        (Owned(before.invenGeneralItems, "Mark") ? Owned(before.invenGeneralItems, "Mark")->parts
                                                 : 0) +
            30);
    EXPECT_EQ(
        CountOwned(u.invenBodyItems, "XX_Something") + CountOwned(u.invenItems, "XX_Something"), 0);
    // The drop must be owned beforehand, or the unchanged count below could not be read.
    ASSERT_NE(Owned(before.invenGeneralItems, "Nino"), nullptr);
    EXPECT_EQ(Owned(u.invenGeneralItems, "Nino")->parts,
              Owned(before.invenGeneralItems, "Nino")->parts);
    // Nuts, then KMD, 288, IMT, SVH: five asset rows, the 288 one with nothing added.
    const auto asset = [&](std::int64_t g, std::int64_t kmd, std::int64_t s288, std::int64_t imt,
                           std::int64_t svh) {
      return "asset gold=" + std::to_string(g) + " KMD=" + std::to_string(kmd) +
             " 288=" + std::to_string(s288) + " IMT=" + std::to_string(imt) +
             " SVH=" + std::to_string(svh);
    };
    const std::int64_t g = before.gold + 50, k0 = before.brandValue_KMD, s0 = before.brandValue_288,
                       i0 = before.brandValue_IMT, v0 = before.brandValue_SVH;
    std::vector<std::string> rows;
    // The prefix test keeps the asset rows and drops any other kind of line.
    for (const std::string& line : sent)
      if (line.rfind("asset", 0) == 0) rows.push_back(line);
    ASSERT_GE(rows.size(), 5u);
    // Only the last five are compared, so rows sent earlier in the grant do not matter.
    const std::vector<std::string> last(rows.end() - 5, rows.end());
    // Each row carries running totals, not the amount added. In the dungeon case KMD rises by 2 in
    // the second row, the third repeats it, then IMT rises by 6 and SVH by 8.
    EXPECT_EQ(last, (std::vector<std::string>{
                        asset(g, k0, s0, i0, v0), asset(g, k0 + c.k, s0, i0, v0),
                        asset(g, k0 + c.k, s0, i0, v0), asset(g, k0 + c.k, s0, i0 + 3 * c.k, v0),
                        asset(g, k0 + c.k, s0, i0 + 3 * c.k, v0 + 4 * c.k)}));
  }
}

TEST_F(EndFlowTest, HugeLootSaturatesAtTheLargest32BitGrant) {
  ui->playingGetItem.gold = 5'000'000'000;
  // The tally alone fits in 32 bits, but doubled it is 3,000,000,000, above the limit of
  // 2,147,483,647. The cap therefore has to apply after the doubling.
  ui->playingGetItem.brandValue_KMD = 1'500'000'000;  // doubled in a dungeon: past 32 bits
  state->currentPlayScene = "Stage_1_1";
  // Starting from zero makes the final total equal to the grant itself.
  state->user.gold = 0;
  state->user.brandValue_KMD = 0;
  ui->GameEndReward();
  EXPECT_EQ(state->user.gold, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(state->user.brandValue_KMD, std::numeric_limits<std::int32_t>::max());
}
