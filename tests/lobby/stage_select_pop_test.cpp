// The stage pop-up on a fixture built as the scene has it, against the shipped tables with rows
// edited per case: the quest stars from the player's record, the frame and texts of a chapter
// and of a dungeon stage, the two reward rows and what a second fill leaves of the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lobby/collection_items.h"
#include "lobby/stage_select_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

// Drives the stage pop-up through PopupSetInfo and reads back what it left on the screen objects.
// Each case first edits the shared selection table, reward table or player's record in place
// through Select, Rewards, Progress and DropRecord, then fills the pop-up, since the fill reads
// them at that moment. SetUp builds a new pop-up per test, but several tests fill it more than
// once to see what an earlier stage leaves behind. Shown and ShownCards turn the active flags of
// the objects into plain lists that can be compared at once.
class StageSelectPopTest : public lobby_test::LobbyPageTest {
 protected:
  void SetUp() override {
    LobbyPageTest::SetUp();
    pop = lobby_test::MakeStagePop();
  }

  // Returns a reference into the live table, so an edit through it is what the next PopupSetInfo
  // sees. An unknown key records a failure and hands back the front row, because a reference has
  // to point at something; the table must therefore not be empty.
  StageSelectData& Select(const std::string& key) {
    for (StageSelectData& row : services.rss->stageSelectInfo.stageSelectData)
      if (row.key == key) return row;
    ADD_FAILURE() << "no selection row " << key;
    return services.rss->stageSelectInfo.stageSelectData.front();
  }
  // Works like Select, on the reward rows. The key vectors and arrays of the row can be replaced
  // whole through the reference.
  StageGetItemKeys& Rewards(const std::string& key) {
    for (StageGetItemKeys& row : services.rss->stageGetItemText.getItemKeys)
      if (row.key == key) return row;
    ADD_FAILURE() << "no reward row " << key;
    return services.rss->stageGetItemText.getItemKeys.front();
  }
  // Sets both sides of the comparison: the player's values in the record and the needed values in
  // the selection row. The ASSERT leaves only this helper when the record is missing, so the
  // calling test goes on with the failure noted.
  void Progress(const std::string& key, std::array<std::int32_t, 3> now,
                std::array<std::int32_t, 3> targets, bool clear) {
    StageQuest* row = FindStageQuest(state->user, key);
    ASSERT_NE(row, nullptr) << key;
    row->nowValue = now;
    row->isClear = clear;
    Select(key).stageQuestValue = targets;
  }
  void DropRecord(const std::string& key) {
    // StageQuestList picks the list the key belongs to; erasing there makes the stage one the
    // player has no record of, while its selection row stays.
    std::vector<StageQuest>& list = StageQuestList(state->user, key);
    std::erase_if(list, [&](const StageQuest& q) { return q.key == key; });
  }

  static std::vector<bool> Shown(const std::vector<kx::Ref<kx::GameObject>>& objs) {
    std::vector<bool> out;
    for (const auto& obj : objs) out.push_back(obj->activeSelf());
    return out;
  }
  // Gives the indices of the active cards instead of flags, so that a row of thirty cards compares
  // as a short list such as {0, 2}.
  static std::vector<int> ShownCards(const std::vector<kx::Ref<CollectionItems>>& cards) {
    std::vector<int> out;
    for (std::size_t i = 0; i < cards.size(); ++i)
      if (cards[i]->gameObject()->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  StageSelectPop* pop = nullptr;
};

}  // namespace

TEST_F(StageSelectPopTest, InitCollectsEveryCardOfBothRowsAndHidesThem) {
  ASSERT_EQ(pop->firstGetItems.size(), 5u);
  ASSERT_EQ(pop->repeatGetItems.size(), 30u);
  EXPECT_TRUE(ShownCards(pop->firstGetItems).empty());
  EXPECT_TRUE(ShownCards(pop->repeatGetItems).empty());
  // The name of the last card shows that the cards were collected in scene order, which the slot
  // numbers in the reward test rely on.
  EXPECT_EQ(pop->repeatGetItems[29]->gameObject()->name(), "Card29");
}

TEST_F(StageSelectPopTest, StarsFollowTheRecordOfTheStagesOwnList) {
  using Marks = std::vector<bool>;
  struct Case {
    const char* key;
    std::array<std::int32_t, 3> now;
    bool clear;
    Marks big;
    Marks small;
  };
  // With targets 1, 3 and 5 the values 1, 0 and 5 meet the first and third quest. The big stars
  // count, so the first two light up; the small ones belong to their quest, so the first and third
  // do. A value above its target, as 9 is, still meets it, and isClear lights all six even with no
  // progress.
  const std::array<std::int32_t, 3> targets{1, 3, 5};
  const Case cases[] = {
      {"Chapter_2_3", {1, 0, 5}, false, {true, true, false}, {true, false, true}},
      {"Chapter_2_4", {0, 3, 0}, false, {true, false, false}, {false, true, false}},
      {"Chapter_2_5", {0, 2, 4}, false, {false, false, false}, {false, false, false}},
      {"Chapter_2_6", {0, 0, 0}, true, {true, true, true}, {true, true, true}},
      {"Chapter_7_2", {9, 9, 9}, false, {true, true, true}, {true, true, true}},
      {"Stage_2_4", {1, 2, 5}, false, {true, true, false}, {true, false, true}},
  };
  // The records are all written before the first fill, so a fill that took a neighbouring stage's
  // record would show the wrong pattern.
  for (const Case& c : cases) Progress(c.key, c.now, targets, c.clear);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(pop->PopupSetInfo(c.key));
    EXPECT_EQ(Shown(pop->objQuestClearStar), c.big);
    EXPECT_EQ(Shown(pop->objQuestClearSmallStar), c.small);
  }

  // No record at all: no star, not even the ones of the stage shown before.
  Select("Chapter_2_7").stageQuestValue = targets;
  // The stage filled just before had stars of both sizes lit, so the all-dark result shows that
  // they are switched off and not merely left alone.
  DropRecord("Chapter_2_7");
  ASSERT_TRUE(pop->PopupSetInfo("Chapter_2_7"));
  EXPECT_EQ(Shown(pop->objQuestClearStar), (Marks{false, false, false}));
  EXPECT_EQ(Shown(pop->objQuestClearSmallStar), (Marks{false, false, false}));
}

TEST_F(StageSelectPopTest, AChapterAndADungeonStageShowTheirFrameNameTextsAndQuestLines) {
  StageSelectData& chapter = Select("Chapter_3_1");
  // The same quest type stands on the first and third line with different numbers, which separates
  // the rule for the line from the rule for the type.
  chapter.eStageQuestType = {EStageQuestType::MapClear, EStageQuestType::EnemyKill,
                             EStageQuestType::MapClear};
  chapter.stageQuestValue = {1, 15, 2};
  const StageSelectText& clear = services.rss->GetStageSelectText(EStageQuestType::MapClear);
  const StageSelectText& kill = services.rss->GetStageSelectText(EStageQuestType::EnemyKill);

  ASSERT_TRUE(pop->PopupSetInfo("Chapter_3_1"));
  EXPECT_TRUE(pop->objChapterFrame->activeSelf());
  EXPECT_TRUE(pop->objChapterDeco->activeSelf());
  EXPECT_FALSE(pop->objStageFrame->activeSelf());
  EXPECT_FALSE(pop->objStageDeco->activeSelf());
  EXPECT_EQ(pop->uiChapterNameText->text, chapter.stageName);
  EXPECT_EQ(pop->uiDetailText->text, chapter.detailText[0]);
  EXPECT_EQ(pop->uiRCLevel->text, chapter.rcLevel);
  // Only the first line leaves a map clear's number out.
  EXPECT_EQ(pop->uiClearText1->text, clear.firstText[0] + " " + clear.lastText[0]);
  // The number joins the two halves with a space before it and none after it; any space that
  // follows has to come from lastText itself.
  EXPECT_EQ(pop->uiClearText2->text, kill.firstText[0] + " 15" + kill.lastText[0]);
  EXPECT_EQ(pop->uiClearText3->text, clear.firstText[0] + " 2" + clear.lastText[0]);

  // The dungeon stage is filled over the chapter, so the chapter's frame and decoration have to be
  // switched off as well as the stage's switched on.
  const StageSelectData& dungeon = Select("Stage_1_5");
  ASSERT_TRUE(pop->PopupSetInfo("Stage_1_5"));
  EXPECT_FALSE(pop->objChapterFrame->activeSelf());
  EXPECT_FALSE(pop->objChapterDeco->activeSelf());
  EXPECT_TRUE(pop->objStageFrame->activeSelf());
  EXPECT_TRUE(pop->objStageDeco->activeSelf());
  EXPECT_EQ(pop->uiStageNameText->text, dungeon.stageName);
  EXPECT_EQ(pop->uiDetailText->text, dungeon.detailText[0]);
}

TEST_F(StageSelectPopTest, RewardCardsShowTheirPicturesAndARefillLeavesNothingBehind) {
  StageGetItemKeys& rich = Rewards("Chapter_1_5");
  // The first two cards of the first-clear row are taken by nuts and star candy, so key i lands on
  // card i + 2: the weapon goes to card 2, the body to card 4. IT_Exp_001 would take card 3 but is
  // no part, so that card stays hidden. The repeat row has no such offset.
  rich.firstGetkey = {"WP_KMD_001", "IT_Exp_001", "BD_KMD_01_001"};
  rich.repeatGetKey = {};
  rich.repeatGetKey[0] = "WH_KMD_001";
  rich.repeatGetKey[1] = "IT_NUT_001";  // not a part: its card stays hidden
  rich.repeatGetKey[2] = "WP_KMD_002";
  rich.repeatGetKey[4] = "WP_KMD_003";  // after the first empty key: never shown
  // These marks show which code slots the fill writes. A skipped item leaves its slot as it was,
  // so a code counts only while its card is shown.
  pop->firstItemCodes[3] = "earlier";
  pop->GetItemCodes[1] = "earlier";

  ASSERT_TRUE(pop->PopupSetInfo("Chapter_1_5"));
  EXPECT_EQ(ShownCards(pop->firstGetItems), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(pop->firstItemCodes,
            (std::vector<std::string>{"IT_NUT_001", "IT_StarCandy_001", "WP_KMD_001", "earlier",
                                      "BD_KMD_01_001"}));
  // The path is built from the kind of part, then the first two pieces of the code, then the whole
  // code: BD_KMD_01_001 lies under Body/BD_KMD.
  EXPECT_EQ(pop->firstGetItems[2]->image->sprite, "ItemImage/Weapon/WP_KMD/WP_KMD_001");
  EXPECT_EQ(pop->firstGetItems[4]->image->sprite, "ItemImage/Body/BD_KMD/BD_KMD_01_001");
  EXPECT_EQ(ShownCards(pop->repeatGetItems), (std::vector<int>{0, 2}));
  EXPECT_EQ(pop->repeatGetItems[0]->image->sprite, "ItemImage/Wheel/WH_KMD/WH_KMD_001");
  EXPECT_EQ(pop->GetItemCodes[0], "WH_KMD_001");
  EXPECT_EQ(pop->GetItemCodes[1], "earlier");
  EXPECT_EQ(pop->GetItemCodes[2], "WP_KMD_002");
  EXPECT_EQ(pop->GetItemCodes[4], "");

  StageGetItemKeys& plain = Rewards("Chapter_1_6");
  plain.firstGetkey = {"", "WP_KMD_002", ""};  // stops at the first empty key
  plain.repeatGetKey = {};
  ASSERT_TRUE(pop->PopupSetInfo("Chapter_1_6"));
  // Cards 2 and 4 were shown by the fill before, so they must have been hidden again. The weapon
  // key behind the empty one is not reached, which leaves the two fixed cards.
  EXPECT_EQ(ShownCards(pop->firstGetItems), (std::vector<int>{0, 1}));
  EXPECT_TRUE(ShownCards(pop->repeatGetItems).empty());
}

TEST_F(StageSelectPopTest, AStageWithoutItsRowsIsRefusedAndLeavesThePopUpAsItWas) {
  ASSERT_TRUE(pop->PopupSetInfo("Chapter_4_2"));
  const std::string name = pop->uiChapterNameText->text;
  EXPECT_FALSE(pop->PopupSetInfo("Chapter_4_11"));
  EXPECT_TRUE(h->HasLine("StageSelectPop: no selection row for Chapter_4_11"));
  // The fill looks the reward row up through this dictionary, so erasing the entry is enough to
  // lose it, although the row itself stays in the list.
  services.rss->stageGetItemText.dicGetItemKeys.erase("Chapter_4_3");
  EXPECT_FALSE(pop->PopupSetInfo("Chapter_4_3"));
  EXPECT_TRUE(h->HasLine("StageSelectPop: no reward row for Chapter_4_3"));
  // Both refusals come before the name is written. Were the rows checked halfway through the fill,
  // the old stage's rewards could stand under a new stage's name.
  EXPECT_EQ(pop->uiChapterNameText->text, name);
}
