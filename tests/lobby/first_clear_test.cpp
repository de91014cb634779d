// The main page's first-clear flags and rewards and its account level-ups, on a page built in
// code over the shipped tables: which stages a map-clear count flags, the pop-ups holding the
// routine one by one, the dungeon stage just left, the first-get amounts, the level-ups with
// their cans, and the rows the tables lack.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/tables/resource_manager.h"
#include "lobby/can_fill_timer.h"
#include "lobby/main_lobby.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/main_lobby_fixture.h"

namespace {

using kx::test::MainLobbyFixture;

// Tests set the record and the counter, then either let RunEntry play a whole visit or call
// OpenPage and step by hand. RunEntry returns the pop-ups in order, as "clear 1 - 2" or "level
// 58". The itemListChecks counter rises when the routine gets to its end, so it is set back to 0
// before a further visit in the same test.
class FirstClearTest : public MainLobbyFixture {
 protected:
  // The base set-up comes first, since it provides the state that is changed here.
  void SetUp() override {
    MainLobbyFixture::SetUp();
    // Far from a level-up, so that only first clears open pop-ups unless a test wants both.
    state->user.level = 1;
    // First clears grant exp themselves, so starting at zero would not be enough to keep level-ups
    // out of the results.
    state->user.exp = -1000000;
  }
  void Count(std::int32_t n) { state->user.mainQuest.nowMapClearCount = n; }
  bool Flag(int chapter, int stage) const {
    return ChapterStageCleared(state->user.firstExample, chapter, stage);
  }
  // Keeps the first-clear entries and cuts the six characters of "clear ", so "clear 1 - 2"
  // becomes "1 - 2"; level entries are dropped.
  static std::vector<std::string> Clears(const std::vector<std::string>& shown) {
    std::vector<std::string> clears;
    for (const std::string& s : shown)
      if (s.rfind("clear ", 0) == 0) clears.push_back(s.substr(6));
    return clears;
  }
  // Both ends are included: Stages(2, 1, 3) gives "2 - 1", "2 - 2" and "2 - 3", in the form Clears
  // returns.
  static std::vector<std::string> Stages(int chapter, int from, int to) {
    std::vector<std::string> names;
    for (int s = from; s <= to; ++s)
      names.push_back(std::to_string(chapter) + " - " + std::to_string(s));
    return names;
  }
  // Returns a pointer into the given list, or null when the code is absent. It does not survive
  // the list growing, so look the item up again after a grant.
  const InvenItem* Parts(const std::vector<InvenItem>& list, const std::string& code) const {
    for (const InvenItem& item : list)
      if (item.itemcode == code) return &item;
    return nullptr;
  }
};

TEST_F(FirstClearTest, TheCounterFlagsTheStagesOfItsOwnChapterInOrder) {
  struct Case {
    std::int32_t count;
    std::vector<std::string> popUps;
  };
  // A chapter has ten stages, so 10 is the last stage of chapter 1, 11 the first of chapter 2, and
  // 13 means chapter 2 up to stage 3. Count 101 lies past chapter 10 and matches no chapter.
  const std::vector<Case> cases{
      {0, {}},
      {1, Stages(1, 1, 1)},
      {10, Stages(1, 1, 10)},
      {11, Stages(2, 1, 1)},  // only the counter's chapter: chapter 1 stays unflagged
      {13, Stages(2, 1, 3)},
      {100, Stages(10, 1, 10)},
      {101, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    state->user.firstExample = FirstExample{};
    // Resetting the flags also clears this one, and a visit without it would hand out the
    // first-visit gift.
    state->user.firstExample.lobby_Tuto0 = true;
    itemListChecks = 0;
    Count(c.count);
    EXPECT_EQ(Clears(RunEntry()), c.popUps);
    EXPECT_EQ(itemListChecks, 1);  // the routine went on to its end
  }
  EXPECT_FALSE(Flag(1, 1));  // the last case (count 101) flagged nothing at all
}

TEST_F(FirstClearTest, EachFirstClearPopUpHoldsTheRoutineUntilItIsClosed) {
  Count(13);
  page->OpenPage();
  // The first pop-up is already open when OpenPage returns.
  ASSERT_TRUE(ClearPopShown());
  EXPECT_EQ(page->nowStageKey, "Chapter_2_1");
  EXPECT_TRUE(page->popCheck);
  // Thirty frames with the pop-up open must change nothing: stage 2-1 was flagged as its pop-up
  // opened, and 2-2 waits for the close.
  h->Step(30);
  EXPECT_TRUE(Flag(2, 1));
  EXPECT_FALSE(Flag(2, 2));
  page->CloseStageClearPop();
  EXPECT_FALSE(ClearPopShown());
  // One frame after the close is enough for the routine to flag the next stage and open its
  // pop-up.
  h->Step();
  EXPECT_TRUE(ClearPopShown());
  EXPECT_EQ(page->nowStageKey, "Chapter_2_2");
  EXPECT_FALSE(Flag(2, 3));
  EXPECT_EQ(itemListChecks, 0);
}

TEST_F(FirstClearTest, LeavingThePageWithARewardPopUpOpenClosesItAndTheNextVisitGoesOn) {
  Count(2);
  page->OpenPage();
  ASSERT_TRUE(ClearPopShown());
  root->SetActive(false);  // another page opened over the pop-up
  EXPECT_FALSE(ClearPopShown());
  EXPECT_FALSE(page->popCheck);
  root->SetActive(true);
  // Stage 1-1 keeps the flag it got when its pop-up opened, so the second visit starts with 1-2.
  EXPECT_EQ(Clears(RunEntry()), Stages(1, 2, 2));
  // One, not two: the routine cut short by the page's closing did not run on to its end.
  EXPECT_EQ(itemListChecks, 1);
}

TEST_F(FirstClearTest, AChapterEndTurnsThePageAndTheFifthTurnsTheDifficulty) {
  struct Case {
    int chapter;
    int pageStep;
    int difficultyStep;
  };
  // Chapter 3 moves the page from 3 to 4 and leaves the difficulty; chapter 5 moves the page to 6
  // and the difficulty from 1 to 2; chapter 10 has no page after it and changes neither.
  for (const Case c : {Case{3, 1, 0}, Case{5, 1, 1}, Case{10, 0, 0}}) {
    SCOPED_TRACE(c.chapter);
    state->user.firstExample = FirstExample{};
    state->user.firstExample.lobby_Tuto0 = true;
    // Stages 1 to 9 are flagged beforehand, so that stage 10 is the one pop-up of the visit.
    for (int s = 1; s <= 9; ++s)
      (*ChapterClearList(state->user.firstExample, c.chapter))[s - 1] = true;
    state->user.nowChapterPage = c.chapter;
    state->user.nowchapterDifficalty = c.chapter > 5 ? 2 : 1;
    itemListChecks = 0;
    // Ten times the chapter is the count of its last stage: chapter 3 gives 30.
    Count(c.chapter * 10);
    EXPECT_EQ(Clears(RunEntry()), Stages(c.chapter, 10, 10));
    EXPECT_EQ(state->user.nowChapterPage, c.chapter + c.pageStep);
    EXPECT_EQ(state->user.nowchapterDifficalty, (c.chapter > 5 ? 2 : 1) + c.difficultyStep);
  }
  // A page already on the last chapter stays there.
  state->user.firstExample = FirstExample{};
  state->user.firstExample.lobby_Tuto0 = true;
  // Clearing 9-10 would normally turn the page, but the player is already on page 10, and the turn
  // must not lead past it.
  for (int s = 1; s <= 9; ++s) state->user.firstExample.chapter9_Clear[s - 1] = true;
  state->user.nowChapterPage = 10;
  Count(90);
  itemListChecks = 0;
  RunEntry();
  EXPECT_EQ(state->user.nowChapterPage, 10);
}

TEST_F(FirstClearTest, TheDungeonStageJustLeftTakesTheVisitAndTheChaptersFollowNextTime) {
  // Leaves 1-5 as the one chapter stage still due at count 5, so it can be seen to wait behind the
  // dungeon stage.
  for (int s = 1; s <= 4; ++s) (*ChapterClearList(state->user.firstExample, 1))[s - 1] = true;
  Count(5);
  state->prevPlayScene = "Stage_2_4";
  state->isStageClear = true;
  EXPECT_EQ(Clears(RunEntry()), std::vector<std::string>{"2 - 4"});
  // The arrays count from 0, so stage 4 is entry 3.
  EXPECT_TRUE(state->user.firstExample.stage2_Clear[3]);
  EXPECT_FALSE(Flag(1, 5));

  // Its flag is set now: the next visit runs the chapter pass.
  itemListChecks = 0;
  EXPECT_EQ(Clears(RunEntry()), Stages(1, 5, 5));

  // A failed dungeon run flags nothing; the chapters still follow the counter.
  state->prevPlayScene = "Stage_3_1";
  state->isStageClear = false;
  Count(6);
  itemListChecks = 0;
  EXPECT_EQ(Clears(RunEntry()), Stages(1, 6, 6));
  EXPECT_FALSE(state->user.firstExample.stage3_Clear[0]);
}

TEST_F(FirstClearTest, ADungeonSceneWithoutAStageOneToFiveIsSkippedAndTheChaptersGoOn) {
  // Four ways to miss a stage: a number above 5, no digit, a zero, and a name without a stage
  // part.
  for (const char* scene : {"Stage_2_9", "Stage_2_x", "Stage_2_0", "Stage_2"}) {
    SCOPED_TRACE(scene);
    state->user.firstExample = FirstExample{};
    state->user.firstExample.lobby_Tuto0 = true;
    state->prevPlayScene = scene;
    state->isStageClear = true;
    Count(1);
    itemListChecks = 0;
    EXPECT_EQ(Clears(RunEntry()), Stages(1, 1, 1));
    // Compares the whole array, so a write to any entry, including a clamped index, would fail.
    EXPECT_EQ(state->user.firstExample.stage2_Clear, (std::array<bool, 5>{}));
    EXPECT_TRUE(h->HasLine("MainLobby: " + std::string(scene) +
                           " names no dungeon stage 1 to 5; no dungeon first clear"));
  }
}

TEST_F(FirstClearTest, FirstGetAmountsAreDoubledInTheHardChaptersAndOnDungeonDifficultyTwo) {
  struct Case {
    const char* key;
    const char* code;  // the row's first first-get code
    std::int32_t amount;
  };
  // Chapter 3 gives the plain 100 and chapter 7 the doubled 200. For the dungeons "Stage_2_1" is
  // doubled and "Stage_3_1" is not, which ties the doubling to 2 and not to everything from 2
  // upwards.
  for (const Case c :
       {Case{"Chapter_3_3", "WP_288_004", 100}, Case{"Chapter_7_3", "WP_IMT_004", 200},
        Case{"Stage_2_1", "WH_KMD_004", 200}, Case{"Stage_3_1", "WH_KMD_005", 100}}) {
    SCOPED_TRACE(c.key);
    const bool weapon = std::string(c.code).rfind("WP", 0) == 0;
    // The code's prefix decides which inventory is checked: WP codes go to the weapon parts, the
    // WH codes here to the wheels.
    const std::vector<InvenItem>& list =
        weapon ? state->user.invenWeaponPartItems : state->user.invenWheelItems;
    const InvenItem* before = Parts(list, c.code);
    // The number is copied out before the grant, because a grant that adds an entry can move the
    // list and leave `before` dangling. An item not owned yet counts as 0.
    const std::int32_t had = before != nullptr ? before->parts : 0;
    // Opens the pop-up directly for this key, without the routine, so neither counter nor flags
    // play a part.
    page->nowStageKey = c.key;
    page->StageClearPopOpen();
    ASSERT_TRUE(ClearPopShown());
    // Slots 0 to 2 show exp, nuts and star candy; slot 3 is the first one for an item.
    EXPECT_EQ(ClearText(3), std::to_string(c.amount));
    EXPECT_EQ(page->itemCodes[3], c.code);
    const InvenItem* after = Parts(list, c.code);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->parts, had + c.amount);
    EXPECT_FALSE(page->uiStageClearItems[3]->sprite.empty());
    page->CloseStageClearPop();
  }
}

TEST_F(FirstClearTest, TheFirstClearGrantsItsRowAndItsExpSlotOpensTheExpInfo) {
  // The expected amounts come from the table row itself, so the test keeps holding when the
  // shipped numbers change.
  const StageGetItemKeys& row = services.rss->GetStageItemsKeys("Chapter_1_10");
  const std::int32_t exp = state->user.exp;
  const std::int64_t gold = state->user.gold;
  const std::int64_t cash = state->user.cash;
  page->nowStageKey = "Chapter_1_10";
  page->StageClearPopOpen();
  EXPECT_EQ(state->user.exp, exp + row.exp);
  EXPECT_EQ(state->user.gold, gold + row.nutValue);
  EXPECT_EQ(state->user.cash, cash + row.starValue);
  EXPECT_EQ(ClearText(0), std::to_string(row.exp));
  EXPECT_EQ(ClearText(1), std::to_string(row.nutValue));
  EXPECT_EQ(ClearText(2), std::to_string(row.starValue));
  // Three fixed codes, then the row's two items; the last slot stays empty because the row has no
  // third.
  EXPECT_EQ(page->itemCodes,
            (std::array<std::string, 6>{"IT_Exp_001", "IT_NUT_001", "IT_StarCandy_001",
                                        "BD_KMD_02_001", "WH_KMD_001", ""}));
  // The click passes a slot number, and the info shown must be that of the code in this slot, here
  // IT_Exp_001.
  page->InfoBtnClick(0);
  ASSERT_TRUE(info->gameObject()->activeSelf());
  const ItemInfo* expRow = services.rss->GetItemDescInfo("IT_Exp_001");
  ASSERT_NE(expRow, nullptr);
  EXPECT_EQ(info->nameText->text, expRow->itemTexts[0].itemName);
}

TEST_F(FirstClearTest, AFrameHiddenForAnEmptyCodeComesBackForAFilledOne) {
  // Stage 1-9 gives one item (slot 4 empty), 1-10 two: the same frame serves both pop-ups.
  Count(10);
  // With the count at 10 this leaves 1-9 and 1-10, whose pop-ups then follow each other in one
  // visit.
  for (int s = 1; s <= 8; ++s) (*ChapterClearList(state->user.firstExample, 1))[s - 1] = true;
  page->OpenPage();
  ASSERT_EQ(page->nowStageKey, "Chapter_1_9");
  EXPECT_TRUE(clearSlots[3]->activeSelf());
  EXPECT_FALSE(clearSlots[4]->activeSelf());
  EXPECT_FALSE(clearSlots[5]->activeSelf());
  page->CloseStageClearPop();
  h->Step();
  ASSERT_EQ(page->nowStageKey, "Chapter_1_10");
  EXPECT_TRUE(clearSlots[3]->activeSelf());
  EXPECT_TRUE(clearSlots[4]->activeSelf());
  EXPECT_FALSE(clearSlots[5]->activeSelf());
}

TEST_F(FirstClearTest, AStageWithoutARewardRowIsFlaggedWithNothingGrantedAndTheRoutineGoesOn) {
  services.rss->stageGetItemText.dicGetItemKeys.erase("Chapter_1_2");
  Count(3);
  const std::int64_t gold = state->user.gold;
  // Stage 1-2 opens no pop-up, yet it is flagged, so the missing row does not hold up 1-3.
  EXPECT_EQ(Clears(RunEntry()), (std::vector<std::string>{"1 - 1", "1 - 3"}));
  EXPECT_TRUE(Flag(1, 2));
  EXPECT_TRUE(h->HasLine("MainLobby: no first-clear reward row for Chapter_1_2, nothing granted"));
  const auto nuts = [this](const char* key) {
    return services.rss->GetStageItemsKeys(key).nutValue;
  };
  // Just the two stages with rows pay out nuts.
  EXPECT_EQ(state->user.gold, gold + nuts("Chapter_1_1") + nuts("Chapter_1_3"));
  EXPECT_EQ(itemListChecks, 1);
}

TEST_F(FirstClearTest, LevelUpsRiseToTheCapOnePopUpEachAndKeepTheRestAsExp) {
  // A row holds the exp needed to reach its level, so going from 57 to 58 takes need(58).
  const auto need = [this](int level) { return services.rss->GetAccountLevelEXP(level).levelExp; };
  state->user.level = 57;
  // Enough for three levels and 5 over. Two level-ups use need(58) and need(59); at 59 the rise
  // ends, and need(60) + 5 stays as exp although it would pay for another level.
  state->user.exp = need(58) + need(59) + need(60) + 5;
  state->user.maxCan = 20;
  state->user.can = 3;
  const std::int64_t gold = state->user.gold;
  EXPECT_EQ(RunEntry(), (std::vector<std::string>{"level 58", "level 59"}));
  EXPECT_EQ(state->user.level, 59);
  EXPECT_EQ(state->user.exp, need(60) + 5);
  // Each level adds one to the maximum: 20 becomes 22 after two.
  EXPECT_EQ(state->user.maxCan, 22);
  EXPECT_EQ(state->user.can, 22);
  EXPECT_TRUE(state->user.canFull);
  EXPECT_EQ(state->user.gold, gold + services.rss->GetAccountLevelEXP(58).nutValue +
                                  services.rss->GetAccountLevelEXP(59).nutValue);
  // The card reads the row of level 60.
  EXPECT_EQ(page->lvText->text, "59");
  EXPECT_EQ(page->lvCurExp->text, std::to_string(need(60) + 5) + " / " + std::to_string(need(60)));
  // The exp is above what the row asks for, but the bar's fill ends at 1 while the text shows the
  // real number.
  EXPECT_FLOAT_EQ(page->objExpFill->GetComponent<kx::Image>()->fillAmount, 1.0f);
}

TEST_F(FirstClearTest, ALevelUpFillsCansBelowTheNewMaximumAndKeepsCansAboveIt) {
  const auto need = [this](int level) { return services.rss->GetAccountLevelEXP(level).levelExp; };
  // The maximum rises from 10 to 11. Cans at 4 are filled up to 11, cans at 15 are already above
  // it and stay 15.
  for (const auto& [can, expected] : {std::pair{4, 11}, std::pair{15, 15}}) {
    SCOPED_TRACE(can);
    state->user.level = 1;
    // Exactly the needed amount, which must be enough for the level-up.
    state->user.exp = need(2);
    state->user.maxCan = 10;
    state->user.can = can;
    // The previous pass leaves this set, so without the reset the check at the end would prove
    // nothing.
    state->user.canFull = false;
    itemListChecks = 0;
    EXPECT_EQ(RunEntry(), std::vector<std::string>{"level 2"});
    EXPECT_EQ(state->user.maxCan, 11);
    EXPECT_EQ(state->user.can, expected);
    EXPECT_TRUE(state->user.canFull);
  }
}

TEST_F(FirstClearTest, ALevelUpStopsTheCanClockAndShowsTheCansFull) {
  kx::GameObject* obj = kx::GameObject::Create("CanFillTimer");
  auto* timer = obj->AddComponent<CanFillTimer>();
  timer->uiCan = Child<kx::Text>(obj, "Can");
  timer->uiCanTimer = Child<kx::Text>(obj, "Timer");
  // Lets the component start up and register itself as the instance before the test sets its
  // fields by hand.
  h->Step(3);
  ASSERT_EQ(CanFillTimer::instance.Get(), timer);
  state->user.level = 1;
  state->user.exp = services.rss->GetAccountLevelEXP(2).levelExp;
  state->user.maxCan = 10;
  state->user.can = 4;
  // Puts the timer in the middle of a countdown, so that the level-up has something to stop.
  timer->canFillCheck = true;
  timer->uiCanTimer->text = "04:59";
  page->OpenPage();
  h->Step();
  ASSERT_TRUE(LevelPopShown());
  EXPECT_FALSE(timer->canFillCheck);
  // The level-up raises the maximum from 10 to 11 and fills the cans from 4 to 11.
  EXPECT_EQ(timer->uiCan->text, "11 / 11");
  EXPECT_EQ(timer->uiCanTimer->text, "FULL");
}

TEST_F(FirstClearTest, ALevelRowWithoutNutsShowsZeroAndEmptyItemFramesComeBack) {
  // The lookup hands out a const reference; the cast edits the table row in place, so that the
  // page reads the changed values.
  LevelAccount* row = const_cast<LevelAccount*>(&services.rss->GetAccountLevelEXP(2));
  row->nutValue = 0;
  row->itemKeys = {"IT_ToolGacha_001", "", "", ""};
  row->itemValues = {2, 0, 0, 0};
  LevelAccount* next = const_cast<LevelAccount*>(&services.rss->GetAccountLevelEXP(3));
  next->itemKeys = {"IT_ToolGacha_001", "IT_KMDGacha_001", "IT_IMTGacha_001", "IT_288Gacha_001"};
  next->itemValues = {1, 1, 1, 1};
  state->user.level = 1;
  state->user.exp = row->levelExp;
  const std::int64_t gold = state->user.gold;
  page->OpenPage();
  h->Step();
  ASSERT_TRUE(LevelPopShown());
  EXPECT_EQ(LevelText(0), "0");
  EXPECT_EQ(state->user.gold, gold);
  // The row's four items fill slots 2 to 5, so itemKeys[0] lands in slot 2 and the three empty
  // keys hide slots 3 to 5.
  EXPECT_EQ(page->itemCodes[2], "IT_ToolGacha_001");
  EXPECT_EQ(LevelText(2), "2");
  EXPECT_FALSE(levelSlots[3]->activeSelf());
  EXPECT_FALSE(levelSlots[4]->activeSelf());
  EXPECT_FALSE(levelSlots[5]->activeSelf());

  // The next level fills all four: its frames show again.
  page->CloseLevelPop();
  h->Step();
  // The level is set by hand and the pop-up opened directly, so it shows the row of level 3
  // without any exp being spent.
  state->user.level = 3;
  page->LevelUpPopOpen();
  EXPECT_TRUE(levelSlots[3]->activeSelf());
  EXPECT_TRUE(levelSlots[4]->activeSelf());
  EXPECT_TRUE(levelSlots[5]->activeSelf());
  EXPECT_EQ(page->itemCodes[5], "IT_288Gacha_001");
}

TEST_F(FirstClearTest, AMissingLevelRowStopsTheLevelUpsNotTheRoutineAndTheCardShowsMax) {
  // At level 2 both the level-up and the card need the row of level 3, so erasing it touches both.
  services.rss->levelAccountInfo.dicAccountExpList.erase(3);
  state->user.level = 2;
  state->user.exp = 999999;
  EXPECT_EQ(RunEntry(), std::vector<std::string>{});
  EXPECT_EQ(state->user.level, 2);
  EXPECT_EQ(page->lvCurExp->text, "MAX");
  EXPECT_FLOAT_EQ(page->objExpFill->GetComponent<kx::Image>()->fillAmount, 1.0f);
  EXPECT_TRUE(h->HasLine("MainLobby: no account level row for 3, no level-up"));
  // The routine still gets to its end; only the level-ups are skipped.
  EXPECT_EQ(itemListChecks, 1);
}

TEST_F(FirstClearTest, TheFirstVisitGiftIsGivenOnceAndCountsInTheSameVisitsLevelUps) {
  std::vector<std::string> sent;
  state->SetServerSync(std::make_unique<kx::test::StateRecorder>(&sent));
  state->user.firstExample.lobby_Tuto0 = false;
  state->user.level = 1;
  // Short of level 2 by exactly the gift, so the level-up can happen only if the gift is added
  // before the levels are checked; nothing is left over.
  state->user.exp = services.rss->GetAccountLevelEXP(2).levelExp - MainLobby::kFirstVisitExp;
  EXPECT_EQ(RunEntry(), std::vector<std::string>{"level 2"});
  EXPECT_TRUE(state->user.firstExample.lobby_Tuto0);
  EXPECT_EQ(state->user.exp, 0);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "lobbyTuto0=true"), sent.end());

  itemListChecks = 0;
  // With lobby_Tuto0 set, a second visit adds no exp, which the 0 below confirms.
  EXPECT_EQ(RunEntry(), std::vector<std::string>{});
  EXPECT_EQ(state->user.exp, 0);
  // The recorder writes into the local `sent`, so it is taken off the state before that list goes
  // out of scope.
  state->SetServerSync(nullptr);
}

}  // namespace
