// The chapter page on a fixture built as the scene has it (two lists of five cards on three
// difficulty panels, three marks, the chapter buttons, the swipe reader, the shared stage
// pop-up): set-up from the record, the chapter and difficulty slides frame by frame, the swipe
// thresholds, the record writes (never a page of the third panel) and the pop-up's opening;
// then the shipped lobby's chapter page by touch.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lobby/chapter_page.h"
#include "lobby/lobby_ui.h"
#include "lobby/stage_fill_star.h"
#include "lobby/stage_select_pop.h"
#include "lobby/swipe_input.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/stage_services.h"

namespace {

using lobby_test::Child;

// Two ways of driving the page meet here: tests call its public methods directly or send touches
// through the swipe reader, then advance frames with h->Step() and read the positions, marks and
// record. The page is built by hand in MakePage, so card and panel positions can be checked as
// exact numbers.
class ChapterPageTest : public lobby_test::LobbyPageTest {
 protected:
  // The base set-up has to run first, because the touch driver is built on the harness `h`. The
  // tutorial panel starts inactive, since an active one stops the swipe reader.
  void SetUp() override {
    LobbyPageTest::SetUp();
    touch = std::make_unique<kx::test::TouchDriver>(*h);
    tutorial = kx::GameObject::Create("TutorialPanel");
    tutorial->SetActive(false);
    pop = lobby_test::MakeStagePop();
  }

  /// The page as the scene holds it, set up by the shell's Init; created (activated) unless
  /// `create` is false. A page made earlier is destroyed first.
  ChapterPage* MakePage(int recordPage, int recordDifficalty, bool create = true) {
    // Tests that loop over cases call this repeatedly. The step lets a frame pass after the
    // destruction before the next page is built.
    if (root != nullptr) {
      kx::Object::Destroy(root);
      h->Step();
    }
    // The record has to be filled before Init below, which takes the opening chapter and
    // difficulty from it.
    state->user.nowChapterPage = recordPage;
    state->user.nowchapterDifficalty = recordDifficalty;
    root = kx::GameObject::Create("ChapterPage");
    // The root stays inactive while its components and references are put in place, so activation
    // comes after Init.
    root->SetActive(false);
    page = root->AddComponent<ChapterPage>();
    page->key = "ChapterPage";
    auto* swipe = root->AddComponent<SwipeInput>();
    swipe->chapterPage = page;
    swipe->objTuto = tutorial;
    for (int d = 0; d < 3; ++d) {
      kx::GameObject* panel = Child(root, "Panel" + std::to_string(d));
      page->difficaltyLists.emplace_back(panel->AddComponent<kx::RectTransform>());
      // The `d < 2` in the loop condition leaves the third panel without cards; the first two
      // panels get five each.
      for (int i = 0; d < 2 && i < 5; ++i) {
        kx::GameObject* card = Child(panel, "Card" + std::to_string(i));
        (d == 0 ? page->normal_ChapterLists : page->hard_ChapterLists)
            .emplace_back(card->AddComponent<kx::RectTransform>());
      }
      page->objBtnLevel[d] = Child(root, "Mark" + std::to_string(d));
    }
    page->objUpBtn = Child(root, "Next");
    page->objDownBtn = Child(root, "Previous");
    page->objStageSelectPop = pop->gameObject();
    page->Init();
    // With `create` false the page has been through Init but was not activated, the state the
    // pop-up test starts from.
    if (create) root->SetActive(true);
    return page;
  }

  // A swipe costs two frames, one for the press and one for the release. Tests that count slide
  // steps have to include them.
  void Swipe(kx::Vector2 from, kx::Vector2 to) {
    touch->Down(from);
    h->Step();
    touch->Up(to);
    h->Step();
  }

  float CardX(bool hard, int index) const {
    return (hard ? page->hard_ChapterLists : page->normal_ChapterLists)[index]->localPosition().x;
  }
  float PanelY(int k) const { return page->difficaltyLists[k]->localPosition().y; }
  // Entry k belongs to difficulty k + 1, so {false, true, false} means difficulty 2 is marked.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (const auto& mark : page->objBtnLevel) marks.push_back(mark->activeSelf());
    return marks;
  }
  /// The slid-in rows and the record's pair.
  void ExpectAt(int chapter, int recordPage, int recordDifficalty) {
    // The shown chapter and the recorded page are separate arguments because they differ on the
    // third panel, for example chapter 13 shown with page 8 recorded.
    EXPECT_EQ(page->selectLevel, chapter);
    EXPECT_EQ(state->user.nowChapterPage, recordPage);
    EXPECT_EQ(state->user.nowchapterDifficalty, recordDifficalty);
  }

  std::unique_ptr<kx::test::TouchDriver> touch;
  kx::GameObject* tutorial = nullptr;
  StageSelectPop* pop = nullptr;
  kx::GameObject* root = nullptr;
  ChapterPage* page = nullptr;
};

}  // namespace

TEST_F(ChapterPageTest, TheSetUpReopensTheRecordedChapterAndDifficulty) {
  MakePage(8, 2);
  EXPECT_EQ(page->selectDifficalty, 2);
  EXPECT_EQ(page->currentDifficalty, 2);
  EXPECT_TRUE(page->isFirst);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Cards stand 2000 apart with the chosen one at 0. Chapter 8 is 5 + 3, so index 2 is centred
    // and the row reads -4000, -2000, 0, 2000, 4000.
    EXPECT_EQ(CardX(true, i), (i - 2) * 2000.0f);  // chapter 8 is hard card 2
    // Both lists hold the same column, so a change of difficulty finds the matching card already
    // centred.
    EXPECT_EQ(CardX(false, i), CardX(true, i));
  }
  // Panel k rests at (difficulty - 1 - k) * 1300. For difficulty 2 that gives 1300, 0 and -1300.
  EXPECT_EQ(PanelY(0), 1300.0f);
  EXPECT_EQ(PanelY(1), 0.0f);
  EXPECT_EQ(PanelY(2), -1300.0f);

  // A record written by the old rule with a page of the third panel opens the last chapter.
  MakePage(13, 2);
  // Page 13 is brought down to 10, the fifth hard chapter, so the card with index 4 is the centred
  // one.
  EXPECT_EQ(page->selectLevel, 10);
  EXPECT_EQ(CardX(true, 4), 0.0f);
}

TEST_F(ChapterPageTest, TheChapterButtonsHideAtTheEndsOfEachDifficulty) {
  struct Case {
    int chapter;
    bool previous;
    bool next;
  };
  // The ends are those of each group of five: 1 and 6 have no previous button, 5 and 10 no next
  // button. Chapters 5 and 6 are neighbours by number but are not joined by the buttons.
  for (const Case c : {Case{1, false, true}, Case{3, true, true}, Case{5, true, false},
                       Case{6, false, true}, Case{8, true, true}, Case{10, true, false}}) {
    SCOPED_TRACE(c.chapter);
    MakePage(c.chapter, c.chapter > 5 ? 2 : 1);
    EXPECT_EQ(page->objDownBtn->activeSelf(), c.previous);
    EXPECT_EQ(page->objUpBtn->activeSelf(), c.next);
  }
}

TEST_F(ChapterPageTest, AChapterSlideMovesTwentyStepsThenPlacesTheCardsAndDropsOtherRequests) {
  MakePage(4, 1);
  page->ChapterUpBtn();
  // The first step runs in the frame of the press; the record follows at once.
  EXPECT_TRUE(page->chapterCheck);
  ExpectAt(5, 5, 1);
  // One step moves a card by 100, so 20 steps cover the 2000 between neighbours. Both lists move
  // together.
  EXPECT_EQ(CardX(false, 3), -100.0f);
  EXPECT_EQ(CardX(true, 3), -100.0f);

  // While chapterCheck is set, both buttons, a difficulty tab and a swipe are all ignored, not
  // queued: the chapter is still 5 after them.
  page->ChapterUpBtn();
  page->ChapterDownBtn();
  page->Stagedifficulty(2);
  Swipe({900, 500}, {300, 500});  // two frames of the slide
  ExpectAt(5, 5, 1);

  // One step in the press frame, two during the swipe and 17 here make 20 moves, which puts card 3
  // at -2000.
  h->Step(17);
  EXPECT_EQ(CardX(false, 3), -2000.0f);  // the 20th move
  EXPECT_TRUE(page->chapterCheck);
  EXPECT_TRUE(page->objUpBtn->activeSelf());  // buttons wait for the end of the slide
  // The 21st step moves nothing further; it sets the final positions, updates the buttons and
  // clears chapterCheck.
  h->Step();
  EXPECT_FALSE(page->chapterCheck);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CardX(false, i), (i - 4) * 2000.0f) << i;
  EXPECT_FALSE(page->objUpBtn->activeSelf());
  EXPECT_TRUE(page->objDownBtn->activeSelf());

  page->ChapterDownBtn();
  // The press frame already ran the first step, so 20 more frames complete the 21 of a slide.
  h->Step(20);
  ExpectAt(4, 4, 1);
  EXPECT_EQ(CardX(false, 3), 0.0f);
  EXPECT_TRUE(page->objUpBtn->activeSelf());
}

TEST_F(ChapterPageTest, SwipesBeyondTwoHundredPixelsSlideExceptPastTheEnds) {
  struct Case {
    int chapter;
    kx::Vector2 move;
    int after;
  };
  // The threshold is strict: 200 pixels stay, 201 slide. Moving left goes to the next chapter,
  // moving right to the previous one. The vertical part is ignored, so {-100, -900} does nothing
  // and {-300, 700} still slides. Chapters 5 and 6 do not lead into each other.
  const Case cases[] = {
      {3, {-200, 0}, 3}, {3, {-201, 0}, 4},   {3, {200, 0}, 3},     {3, {201, 0}, 2},
      {5, {-201, 0}, 5}, {10, {-400, 0}, 10}, {1, {201, 0}, 1},     {6, {400, 0}, 6},
      {5, {201, 0}, 4},  {6, {-201, 0}, 7},   {3, {-100, -900}, 3}, {3, {-300, 700}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + " by " + std::to_string(c.move.x) + "," +
                 std::to_string(c.move.y));
    MakePage(c.chapter, c.chapter > 5 ? 2 : 1);
    const kx::Vector2 from{960, 540};
    Swipe(from, {from.x + c.move.x, from.y + c.move.y});
    h->Step(21);
    EXPECT_EQ(page->selectLevel, c.after);
    EXPECT_EQ(state->user.nowChapterPage, c.after);
    EXPECT_FALSE(page->chapterCheck);
  }
}

TEST_F(ChapterPageTest, TheSwipeReaderRestsUnderTheTutorialAndWhileThePopUpIsOpen) {
  MakePage(3, 1);
  tutorial->SetActive(true);
  Swipe({960, 540}, {500, 540});
  h->Step(21);
  EXPECT_EQ(page->selectLevel, 3);
  tutorial->SetActive(false);

  // Opening the pop-up has to silence the swipe reader, or a drag over the pop-up would slide the
  // chapters behind it.
  page->OpenStageSelectPopup("Chapter_3_2");
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  Swipe({960, 540}, {500, 540});
  h->Step(21);
  EXPECT_EQ(page->selectLevel, 3);

  page->CloseStageSelectPopup();
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  // The same 460-pixel swipe now works, which shows that the two earlier ones were held back by
  // the tutorial and the pop-up and not by their length.
  Swipe({960, 540}, {500, 540});
  h->Step(21);
  EXPECT_EQ(page->selectLevel, 4);
}

TEST_F(ChapterPageTest, TheDifficultyTabsMoveTheChapterByFiveAndSlideThePanels) {
  MakePage(3, 1);
  page->Stagedifficulty(1);  // the chosen tab
  // Difficulties run from 1 to 3, so 0 and 4 are dropped without starting a slide or touching the
  // record.
  page->Stagedifficulty(0);
  page->Stagedifficulty(4);
  EXPECT_FALSE(page->chapterCheck);
  ExpectAt(3, 3, 1);

  // The chapter shifts by five per difficulty, 3 + 5 = 8, and the record and marks change at once,
  // ahead of the panels.
  page->Stagedifficulty(2);
  ExpectAt(8, 8, 2);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(PanelY(0), 100.0f);  // first of 13 moves, in the frame of the tap
  EXPECT_EQ(PanelY(1), -1200.0f);
  // With the move made in the tap frame this is 13 moves of 100, the full 1300. currentDifficalty
  // changes one step later, when the slide is closed.
  h->Step(12);
  EXPECT_EQ(PanelY(1), 0.0f);
  EXPECT_TRUE(page->chapterCheck);
  EXPECT_EQ(page->currentDifficalty, 1);
  h->Step();
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(page->currentDifficalty, 2);
  EXPECT_EQ(PanelY(0), 1300.0f);
  EXPECT_EQ(PanelY(2), -1300.0f);
  EXPECT_EQ(CardX(true, 2), 0.0f);

  page->Stagedifficulty(1);
  EXPECT_EQ(PanelY(1), -100.0f);
  h->Step(13);
  ExpectAt(3, 3, 1);
  EXPECT_EQ(PanelY(0), 0.0f);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
}

TEST_F(ChapterPageTest, TheThirdPanelNeverWritesAPageAboveTenToTheRecord) {
  MakePage(8, 2);
  page->Stagedifficulty(3);
  // Going to the third panel shows chapter 8 + 5 = 13 but leaves the record at page 8, difficulty
  // 2.
  ExpectAt(13, 8, 2);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  h->Step(14);
  EXPECT_EQ(page->currentDifficalty, 3);
  EXPECT_EQ(PanelY(2), 0.0f);

  page->ChapterUpBtn();
  // A chapter slide on the third panel does write, but 14 is held at 10 and the difficulty at 2.
  ExpectAt(14, 10, 2);
  h->Step(21);
  page->Stagedifficulty(2);
  // The tab counts from the shown chapter, 14 - 5 = 9, and not from the recorded 10.
  ExpectAt(9, 9, 2);
}

TEST_F(ChapterPageTest, LeavingThePageMidSlideLandsTheSlideSoThePageStaysUsable) {
  MakePage(4, 1);
  page->ChapterUpBtn();
  // The slide is cut after six of its 20 moves. If it stayed unfinished, chapterCheck would remain
  // set and every later request would be dropped.
  h->Step(5);
  root->SetActive(false);  // the back button during the slide
  root->SetActive(true);
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(CardX(false, 4), 0.0f);
  EXPECT_FALSE(page->objUpBtn->activeSelf());

  page->Stagedifficulty(2);
  h->Step(3);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(page->currentDifficalty, 2);
  EXPECT_EQ(PanelY(1), 0.0f);
  ExpectAt(10, 10, 2);
  // A request accepted after the interruption is the real proof that the page is not stuck.
  page->ChapterDownBtn();
  h->Step(21);
  ExpectAt(9, 9, 2);
}

TEST_F(ChapterPageTest, ThePopUpOpensOnlyOnACreatedPageAndForAStageWithItsRows) {
  // Init alone is not enough: until the page has been activated, a request for the pop-up does
  // nothing.
  MakePage(1, 1, /*create=*/false);
  page->OpenStageSelectPopup("Chapter_1_1");
  EXPECT_FALSE(pop->gameObject()->activeSelf());

  root->SetActive(true);
  page->OpenStageSelectPopup("Chapter_1_99");
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  EXPECT_TRUE(h->HasLine("StageSelectPop: no selection row for Chapter_1_99"));
  // The reader has to stay on when the pop-up does not open, because there is then no closing to
  // switch it back on.
  EXPECT_TRUE(page->swipeInput->enabled());

  page->OpenStageSelectPopup("Chapter_1_1");
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  EXPECT_FALSE(page->swipeInput->enabled());
  EXPECT_EQ(pop->uiChapterNameText->text,
            services.rss->GetStageSelectData("Chapter_1_1").stageName);
}

TEST_F(ChapterPageTest, TheShippedPagesStageButtonsSlidesTabsAndPopUpWorkByTouch) {
  // Stages 1 to 3 of chapter 1 count as cleared, which unlocks stage 4 and leaves stage 5 locked;
  // both are checked below.
  for (int s = 1; s <= 3; ++s) (*ChapterClearList(state->user.firstExample, 1))[s - 1] = true;
  // Past the lobby tutorial's first visit and its weapon chain, which cover the page.
  state->user.firstExample.lobby_Tuto1 = true;
  state->user.firstExample.lobby_Tuto2 = true;
  ASSERT_TRUE(h->LoadScene("Lobby"));
  h->Step(3);
  ASSERT_TRUE(LobbyUI::instance);
  LobbyUI::instance->OpenPage("ChapterPage");
  h->Step(2);
  const std::string path = "Lobby/Pages/ChapterPage";
  // The scene's own page replaces the fixture's pointer here; MakePage is not used in this test.
  page = h->Find(path)->GetComponent<ChapterPage>();
  ASSERT_NE(page, nullptr);

  // Every chapter and dungeon button names a stage with both rows, and shows its lock.
  int buttons = 0;
  for (const char* root : {"Lobby/Pages/ChapterPage", "Lobby/Pages/AdventurePage"})
    for (StageFillStar* fill : h->Find(root)->GetComponentsInChildren<StageFillStar>(true)) {
      ++buttons;
      EXPECT_NE(FindStageSelectData(services.rss, fill->key), nullptr) << fill->key;
      EXPECT_EQ(services.rss->stageGetItemText.dicGetItemKeys.count(fill->key), 1u) << fill->key;
    }
  // The exact total keeps the loop above from passing merely because it found no buttons, or too
  // few.
  EXPECT_EQ(buttons, 100 + 10);
  const std::string stages = path + "/Content/Panels/Normal/Chapter_1/Stages/";
  EXPECT_TRUE(h->Find(stages + "Stage_4")->GetComponent<kx::Button>()->interactable);
  EXPECT_FALSE(h->Find(stages + "Stage_5")->GetComponent<kx::Button>()->interactable);

  ASSERT_TRUE(touch->TapObject(path + "/Content/NextBtn"));
  h->Step(21);
  EXPECT_EQ(page->selectLevel, 2);
  EXPECT_EQ(state->user.nowChapterPage, 2);
  // A 400-pixel drag to the right returns from chapter 2 to chapter 1.
  touch->Down({700, 500});
  h->Step();
  touch->Up({1100, 500});
  h->Step(22);
  EXPECT_EQ(page->selectLevel, 1);
  EXPECT_FALSE(h->Find(path + "/Content/PrevBtn")->activeSelf());

  ASSERT_TRUE(touch->TapObject(path + "/Content/HardTab"));
  // The 13 panel moves and the closing step need 14 frames; a tab tapped earlier than that would
  // be ignored.
  h->Step(14);
  EXPECT_EQ(state->user.nowChapterPage, 6);
  EXPECT_EQ(state->user.nowchapterDifficalty, 2);
  EXPECT_TRUE(h->Find(path + "/Content/HardTab/Mark")->activeSelf());
  ASSERT_TRUE(touch->TapObject(path + "/Content/NormalTab"));
  h->Step(14);
  EXPECT_EQ(state->user.nowChapterPage, 1);

  const std::string popPath = "Lobby/Popups/StageSelectPop";
  // The page has to be back on the normal difficulty and chapter 1 here, so that this button is on
  // screen for the tap.
  ASSERT_TRUE(touch->TapObject(stages + "Stage_1"));
  ASSERT_TRUE(h->Find(popPath)->activeSelf());
  EXPECT_EQ(LobbyUI::instance->selectStage, "Chapter_1_1");
  EXPECT_EQ(h->Find(popPath + "/Panel/Content/Cost")->GetComponent<kx::Text>()->text, "- 2");
  EXPECT_FALSE(page->swipeInput->enabled());
  // Each reward card opens the item information over the pop-up; its OK closes it again.
  const std::string infoPath = "Lobby/Popups/InfoPop";
  for (const char* card : {"/Panel/Content/FirstRewards/FirstItems/Card_0",
                           "/Panel/Content/RepeatRewards/RepeatItems/Card_0"}) {
    ASSERT_TRUE(touch->TapObject(popPath + card));
    h->Step();
    // The information panel lies over the pop-up, so it has to be closed before the next reward
    // card can be tapped.
    ASSERT_TRUE(touch->TapObject(infoPath + "/Panel/Content/OkBtn")) << card;
    h->Step();
  }
  ASSERT_TRUE(touch->TapObject(popPath + "/Panel/Close"));
  h->Step();
  EXPECT_FALSE(h->Find(popPath)->activeSelf());
  EXPECT_TRUE(page->swipeInput->enabled());
}
