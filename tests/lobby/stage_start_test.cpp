// Starting a stage from the lobby: the stage button's name and cost, the start button's payment
// in cans or tokens, the save and the hand-over before the stage loads, and the guard that lets
// one start through per visit. The pages' pop-up filling is theirs; here the shell's own pop-up
// reference carries the cost.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/can_fill_timer.h"
#include "lobby/lobby_ui.h"
#include "lobby/stage_select_pop.h"
#include "state/state_manager.h"
#include "tests/lobby/lobby_clock_fixture.h"

namespace {

// Presses the lobby's two buttons in the order a player does: GameStart_SelectStage names the
// stage and its cost, then GameStart_Adventure pays, saves and raises the isGameStart guard. The
// hand-over follows some frames later, so checks made right after the press see the payment while
// currentPlayScene is still the lobby. Both steps work on the shared state object, and the tests
// read the result there, in the labels and in the saved file. Time comes from the fixture's clock,
// which the midnight test moves by hand.
class StageStartTest : public LobbyClockTest {
 protected:
  void SetUp() override {
    LobbyClockTest::SetUp();
    // No scene loads: the start stops where the loading screen would take over.
    services.core->managerDic.erase(std::type_index(typeid(SceneLoadingManager)));
    // The player counts as loaded; the tests that look for a save file depend on it.
    state->user.fillData = true;
    state->currentPlayScene = "Lobby";
    state->user.maxCan = 10;
    // Cans and tokens both start full, so a test that needs a shortage or a running refill sets
    // the amount, and for cans the canFull flag, itself.
    state->user.can = 10;
    state->user.canFull = true;
    state->user.maxChallengerToken = 3;
    state->user.challengerToken = 3;
    state->isStageClear = true;  // back from a cleared stage

    lobby = kx::GameObject::Create("LobbyUI")->AddComponent<LobbyUI>();
    kx::GameObject* popObj = kx::GameObject::Create("StageSelectPop");
    pop = popObj->AddComponent<StageSelectPop>();
    pop->uiCanText = kx::GameObject::Create("CanText")->AddComponent<kx::Text>();
    pop->useMaterial = kx::GameObject::Create("UseMaterial")->AddComponent<kx::Image>();
    pop->canSprite = "UI/Icon_Can";
    pop->tokenSprite = "UI/Icon_Token";
    // The references are in place before the two frames below run, so whatever the components do
    // in their first frames finds them set.
    lobby->stageSelectPop = pop;
    timer = kx::GameObject::Create("CanFillTimer")->AddComponent<CanFillTimer>();
    timer->uiCan = kx::GameObject::Create("UICan")->AddComponent<kx::Text>();
    timer->uiCanTimer = kx::GameObject::Create("UICanTimer")->AddComponent<kx::Text>();
    lobby->canFillTimer = timer;
    lobby->uiToken = kx::GameObject::Create("UIToken")->AddComponent<kx::Text>();
    h->Step(2);
  }
  /// The black screen's wait, then the hand-over.
  bool HandedOver(const std::string& stage) {
    // The scene name is the sign of the hand-over, as no scene really loads here. When the limit
    // runs out the result is false and the caller's ASSERT stops the test.
    return h->RunUntil([&] { return state->currentPlayScene == stage; }, 60);
  }
  // Switches the stage button to dungeon names. The page becomes the middle number, so page 2 and
  // button 3 give Stage_2_3.
  void Dungeon(int page = 1) {
    lobby->selectModeType = true;
    state->user.nowAdventurePage = page;
  }

  LobbyUI* lobby = nullptr;
  StageSelectPop* pop = nullptr;
  CanFillTimer* timer = nullptr;
};

TEST_F(StageStartTest, AChapterStageButtonNamesTheStageOfTheCurrentPageWithItsCost) {
  struct Case {
    int page;
    const char* stage;
    const char* named;
    int cost;
  };
  // Pages 5 and 6 stand on the two sides of the price step, 2 cans up to chapter 5 and 4 from
  // chapter 6. Page 13 is brought down to 10 before both the name and the cost are worked out.
  const std::vector<Case> cases = {
      {1, "3", "Chapter_1_3", 2},   {5, "10", "Chapter_5_10", 2}, {6, "1", "Chapter_6_1", 4},
      {10, "7", "Chapter_10_7", 4}, {13, "2", "Chapter_10_2", 4},  // a record left past the last
                                                                   // chapter by an older version
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    state->user.nowChapterPage = c.page;
    // Cleared each time so that a picture left by the case before cannot pass for a new one.
    pop->useMaterial->sprite = "";
    lobby->GameStart_SelectStage(c.stage);
    EXPECT_EQ(lobby->selectStage, c.named);
    EXPECT_EQ(lobby->usingCan, c.cost);
    // The chapter button writes the cost twice: usingCan for the start about to happen and
    // nowUseCan for a later retry. The dungeon button changes only the first.
    EXPECT_EQ(state->nowUseCan, c.cost);
    EXPECT_EQ(pop->uiCanText->text, "- " + std::to_string(c.cost));
    EXPECT_EQ(pop->useMaterial->sprite, "UI/Icon_Can");
  }
}

TEST_F(StageStartTest, ADungeonStageButtonShowsTheTokenAndLeavesTheChaptersCanCost) {
  state->user.nowChapterPage = 6;
  // A chapter 6 stage is chosen first so that nowUseCan holds 4, a value the dungeon's cost of 1
  // cannot be mistaken for.
  lobby->GameStart_SelectStage("4");
  ASSERT_EQ(state->nowUseCan, 4);
  Dungeon(2);
  lobby->GameStart_SelectStage("3");
  EXPECT_EQ(lobby->selectStage, "Stage_2_3");
  EXPECT_EQ(pop->uiCanText->text, "- 1");
  EXPECT_EQ(pop->useMaterial->sprite, "UI/Icon_Token");
  EXPECT_EQ(lobby->usingCan, 1);
  EXPECT_EQ(state->nowUseCan, 4);  // a retry of the last chapter stage still costs 4
}

TEST_F(StageStartTest, AButtonWithoutAStageNumberNamesNothing) {
  // A button's text has to be a whole number from 1 to 10 for a chapter, so 0 and 11 fall just
  // outside and 3a is refused for the letter after its digit.
  for (const char* text : {"", "0", "11", "x", "3a"}) {
    SCOPED_TRACE(text);
    lobby->GameStart_SelectStage(text);
    EXPECT_EQ(lobby->selectStage, "");
  }
  Dungeon();
  // Six would be a valid chapter stage, but a dungeon page ends at five, so the limit depends on
  // the mode.
  lobby->GameStart_SelectStage("6");
  EXPECT_EQ(lobby->selectStage, "");
}

TEST_F(StageStartTest, WithExactlyTheCostTheStageStartsSavesAndHandsOver) {
  // Two stages leave zone data, and only that of the stage being started may survive the
  // hand-over. The keys are joined from the name, the kind and the number, so Chapter_6_2 with
  // Zone and 1 becomes Chapter_6_2_0_1.
  state->AddStageData("Chapter_6_2", EStageDataType::Zone, 1, "");
  state->AddStageData("Chapter_6_3", EStageDataType::Zone, 2, "");
  // A chapter 6 stage costs 4, so 4 cans are just enough and leave 0. A comparison that demanded
  // more than the cost would refuse this start.
  state->user.can = 4;
  state->user.canFull = false;
  state->user.nowChapterPage = 6;
  lobby->GameStart_SelectStage("2");
  lobby->GameStart_Adventure();
  // The guard is up before the button returns.
  EXPECT_TRUE(lobby->isGameStart);
  EXPECT_EQ(state->user.can, 0);
  EXPECT_FALSE(state->isStageClear);
  // No frame has run since the press, so the label and the refill flag were updated by the start
  // itself and not by the timer's own cycle.
  EXPECT_EQ(timer->uiCan->text, "0 / 10");
  EXPECT_TRUE(timer->canFillCheck);
  // The file holds what the screen shows.
  ASSERT_TRUE(Saved());
  // Read before the hand-over, which shows that the save belongs to the button press. Leaving the
  // game during the black screen then cannot bring the cans back.
  EXPECT_EQ(Saved()->can, 0);
  EXPECT_EQ(state->currentPlayScene, "Lobby");
  ASSERT_TRUE(HandedOver("Chapter_6_2"));
  EXPECT_EQ(state->prevPlayScene, "Lobby");
  EXPECT_EQ(state->retryCountForClearStage, 1);
  EXPECT_TRUE(state->dicStageDatas.contains("Chapter_6_2_0_1"));
  EXPECT_FALSE(state->dicStageDatas.contains("Chapter_6_3_0_2"));
}

TEST_F(StageStartTest, OneCanShortOpensTheWarningAndSpendsAndSavesNothing) {
  // Chapter 1 costs 2, so one can is the closest amount that has to be refused.
  state->user.can = 1;
  state->user.canFull = false;
  lobby->GameStart_SelectStage("1");
  lobby->GameStart_Adventure();
  EXPECT_EQ(state->user.can, 1);
  EXPECT_FALSE(lobby->isGameStart);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(lobby->selectStage, "Chapter_1_1");  // still named: another stage may be chosen
  // The frames give a wrongly begun hand-over time to show itself.
  h->Step(30);
  EXPECT_EQ(state->currentPlayScene, "Lobby");
}

TEST_F(StageStartTest, ADungeonStartSpendsATokenAndStampsTheDayWhenBelowTheMaximum) {
  struct Case {
    const char* name;
    int tokens;
    int after;
    bool stamped;
    bool starts;
  };
  // The day is stamped when the amount after the spend is below the maximum of 3: 3 - 1 = 2 is
  // stamped, while 5 - 1 = 4 is not, because bought tokens still cover the full stock. With none
  // left nothing starts, so there is nothing to stamp.
  const std::vector<Case> cases = {
      {"a full stock of 3", 3, 2, true, true},
      {"the last token", 1, 0, true, true},
      {"5 bought tokens", 5, 4, false, true},
      {"none left", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one lobby, and the guard of the case before would block this press.
    lobby->isGameStart = false;
    Dungeon();
    state->user.challengerToken = c.tokens;
    // Two hours back from the fixture's noon is still the same day, so no daily refill mixes into
    // the amounts.
    const kx::DateTime old = StateManager::DeviceTimePlus9() - kx::TimeSpan(0, 2, 0, 0);
    state->timeRecord.tokenUtcTime = old;  // earlier today
    lobby->GameStart_SelectStage("2");
    lobby->GameStart_Adventure();
    EXPECT_EQ(state->user.challengerToken, c.after);
    EXPECT_EQ(state->timeRecord.tokenUtcTime, c.stamped ? StateManager::DeviceTimePlus9() : old);
    EXPECT_EQ(lobby->isGameStart, c.starts);
    EXPECT_EQ(state->user.can, 10);  // cans are for chapters
    if (c.starts) {
      EXPECT_EQ(lobby->uiToken->text, std::to_string(c.after) + "/3") << "the bar shows the spend";
    }
  }
  // No frame runs inside the loop, so the hand-over begun by the starting cases is still waiting
  // here.
  ASSERT_TRUE(HandedOver("Stage_1_2"));
}

TEST_F(StageStartTest, ADungeonStartInALobbyLeftOpenPastMidnightGetsTheNewDaysTokensFirst) {
  Dungeon();
  state->user.challengerToken = 1;
  state->timeRecord.tokenUtcTime = StateManager::DeviceTimePlus9();
  lobby->GameStart_SelectStage("1");
  // The main page's cycles ran at noon; the player starts the stage after midnight.
  kx::Clock::Advance(kx::TimeSpan(12, 10, 0));
  lobby->GameStart_Adventure();
  EXPECT_EQ(state->user.challengerToken, 2);
  EXPECT_EQ(state->timeRecord.tokenUtcTime, StateManager::DeviceTimePlus9());
  // The next visit of the main page the same day keeps what is left.
  lobby->GameDateSync();
  EXPECT_EQ(state->user.challengerToken, 2);
}

TEST_F(StageStartTest, TheStartButtonBeforeAnyStageButtonDoesNothing) {
  // With no stage named the press ends before the payment, the guard and the save, so the next
  // stage button still works.
  lobby->GameStart_Adventure();
  EXPECT_FALSE(lobby->isGameStart);
  EXPECT_EQ(state->user.can, 10);
  EXPECT_FALSE(Saved());
}

TEST_F(StageStartTest, OnceAStartHasBegunNoButtonCountsForTheRestOfTheVisit) {
  lobby->GameStart_SelectStage("3");
  lobby->GameStart_Adventure();
  ASSERT_TRUE(lobby->isGameStart);
  ASSERT_EQ(state->user.can, 8);
  // The guard holds for the stage button too; otherwise the name could change between the payment
  // and the hand-over, and a stage other than the paid one would load.
  lobby->GameStart_SelectStage("5");
  EXPECT_EQ(lobby->selectStage, "Chapter_1_3");
  lobby->GameStart_Adventure();
  lobby->GameStart_Adventure();
  EXPECT_EQ(state->user.can, 8);
  // Quest progress is checked beside the cans, as a press that gets past the guard could count
  // there too.
  EXPECT_EQ(state->user.mainQuest.nowAdventureCount, 2);
  ASSERT_TRUE(HandedOver("Chapter_1_3"));
  // A second hand-over in these frames would take Chapter_1_3 as the previous scene and raise the
  // retry count.
  h->Step(30);
  EXPECT_EQ(state->prevPlayScene, "Lobby");  // handed over once
  EXPECT_EQ(state->retryCountForClearStage, 1);
}

TEST_F(StageStartTest, AStartFromAFullStockRestartsTheRefillClockAtTheStart) {
  // The stamp is three days old, which does not matter while the stock is full. Kept after the
  // spend, it would count those days as waiting time, so the start replaces it with the present.
  state->timeRecord.canUtcTime = StateManager::DeviceTimePlus9() - kx::TimeSpan(3, 0, 0, 0);
  lobby->GameStart_SelectStage("1");
  lobby->GameStart_Adventure();
  EXPECT_EQ(state->user.can, 8);
  EXPECT_FALSE(state->user.canFull);
  // The exact comparison works because the test clock stands still between the press and this
  // line.
  EXPECT_EQ(state->timeRecord.canUtcTime, StateManager::DeviceTimePlus9());
  EXPECT_EQ(SaveLoadData::LoadTimeRecord().record->canUtcTime, state->timeRecord.canUtcTime);
}

}  // namespace
