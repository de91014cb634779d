// The tools page: the sort by grade and by type (it reorders the stored list), the linked tools
// first, the grade lists, the touches that fill and empty the combine panel, the seen flag's save
// point, the info panel's lines and leaving the page.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/saves/save_load_data.h"
#include "lobby/lobby_page.h"
#include "state/state_manager.h"
#include "tests/equipment/tools_page_fixture.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {
namespace {

class ToolsPageSort : public ToolsPageTest {
 protected:
  void SetUp() override {
    ToolsPageTest::SetUp();
    GiveTool(kG2Knife, 1);
    GiveTool(kG1Fuel, 2);
    GiveTool(kG1Knife, 3);
    GiveTool(kG2Fuel, 4);
    GiveTool(kG1KnifeB, 5);  // ties with 3 on both keys
    stored = state->user.invenToolItems;
  }
  /// As the page first comes: the stored order, both flags false, the grade mark shown.
  void Fresh() {
    state->user.invenToolItems = stored;
    page->gradeSortDown = page->typeSortDown = false;
    page->gradeCheck->SetActive(true);
    page->typeCheck->SetActive(false);
  }
  std::vector<InvenItem> stored;
};

// Each sort mode and direction: the stored list and the grid in the same order, the marks and
// arrows of the mode; the first touch on a button sorts descending, the next reverses.
TEST_F(ToolsPageSort, ButtonsSortTheStoredListAndTheGrid) {
  enum Btn { Grade, Type };
  struct Case {
    const char* name;
    std::vector<Btn> touches;
    Ids order;
    bool gradeMark, gradeDown, typeDown;
  } cases[] = {
      {"opening: grade up, ties by type", {}, {3, 5, 2, 1, 4}, true, false, false},
      {"grade once: highest first", {Grade}, {1, 4, 3, 5, 2}, true, true, false},
      {"grade twice: lowest first again", {Grade, Grade}, {3, 5, 2, 1, 4}, true, false, false},
      {"grade then type: type down", {Grade, Type}, {2, 4, 3, 5, 1}, false, false, true},
      {"type once: type down, ties by grade", {Type}, {2, 4, 3, 5, 1}, false, false, true},
      {"type twice: type up", {Type, Type}, {3, 5, 1, 2, 4}, false, false, false},
      {"type then grade: grade down", {Type, Grade}, {1, 4, 3, 5, 2}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    page->OpenPage();
    for (Btn b : c.touches) b == Grade ? page->GradeSortBtn() : page->TypeSortBtn();
    EXPECT_EQ(InventoryIds(), c.order);
    EXPECT_EQ(GridOrder(), c.order);
    EXPECT_EQ(Shown(page->gradeCheck), c.gradeMark);
    EXPECT_EQ(Shown(page->typeCheck), !c.gradeMark);
    if (!c.touches.empty()) {
      EXPECT_EQ(Shown(page->gradeDownArrow), c.gradeDown);
      EXPECT_EQ(Shown(page->gradeUpArrow), !c.gradeDown);
      EXPECT_EQ(Shown(page->typeDownArrow), c.typeDown);
      EXPECT_EQ(Shown(page->typeUpArrow), !c.typeDown);
    }
  }
}

// Regression: tools equal in grade and type kept no defined order (an unstable sort); with
// enough of them to leave the small-range path, their stored order must survive every sort.
TEST_F(ToolsPageTest, EqualToolsKeepTheirStoredOrderThroughEverySort) {
  Ids ids;
  for (int i = 1; i <= 60; ++i) {
    GiveTool(i % 2 == 0 ? kG1Knife : kG1KnifeC, i);  // one grade and type, two codes
    ids.push_back(i);
  }
  page->OpenPage();
  EXPECT_EQ(InventoryIds(), ids);
  page->GradeSortBtn();
  EXPECT_EQ(InventoryIds(), ids);
  page->TypeSortBtn();
  EXPECT_EQ(InventoryIds(), ids);
  EXPECT_EQ(GridOrder(), ids);
}

TEST_F(ToolsPageTest, NeitherMarkShownLeavesTheListUnsorted) {
  GiveTool(kG2Knife, 1);
  GiveTool(kG1Knife, 2);
  page->gradeCheck->SetActive(false);
  page->OpenPage();
  EXPECT_EQ(InventoryIds(), (Ids{1, 2}));
}

TEST_F(ToolsPageTest, LinkedToolsComeFirstWithTheirMarkAndStayOutOfTheGradeLists) {
  GiveTool(kG1Knife, 1);
  GiveTool(kG2Knife, 2, true, /*linkedTo=*/900);
  GiveTool(kG1Fuel, 3, /*seen=*/false);
  GiveTool(kG1KnifeB, 4, true, 901);
  GiveTool(kG6Knife, 5);
  page->OpenPage();
  // Sorted by grade first (1, 4 and 3 are grade 1), then the linked ones lead.
  EXPECT_EQ(InventoryIds(), (Ids{1, 4, 3, 2, 5}));
  EXPECT_EQ(GridOrder(), (Ids{4, 2, 1, 3, 5}));
  EXPECT_EQ(page->equipTools, (Ids{2, 4}));  // gathered before the sort
  for (std::int64_t id : GridOrder()) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Card(id)->objEquipMark->activeSelf(), id == 2 || id == 4);
    EXPECT_EQ(Card(id)->objNewCardFrame->activeSelf(), id == 3);
  }
  EXPECT_EQ(page->grade1List, (Ids{1, 3}));
  EXPECT_TRUE(page->grade2List.empty());
  EXPECT_EQ(page->grade6List, (Ids{5}));
  EXPECT_FALSE(Shown(lobby->objToolDot));

  // A linked tool cannot be selected at all.
  page->ToolBtnClick(2);
  EXPECT_EQ(page->selectItem.Get(), nullptr);
  EXPECT_EQ(page->uiName->text, "");
  EXPECT_TRUE(Filled().empty());
}

TEST_F(ToolsPageTest, NoToolsNoCardsAndEmptyGradeLists) {
  page->OpenPage();
  EXPECT_TRUE(page->dicItems.empty());
  for (int g = 1; g <= 6; ++g) EXPECT_TRUE(page->GradeList(g)->empty()) << g;
  panel->AutoRegistItem();
  EXPECT_TRUE(Filled().empty());
}

TEST_F(ToolsPageTest, AToolJoiningLaterIsListedLastUntilTheNextSort) {
  GiveTool(kG2Knife, 1);
  GiveTool(kG1Knife, 2);
  page->OpenPage();
  EXPECT_EQ(GridOrder(), (Ids{2, 1}));
  state->AddToolItem(kG1KnifeB, 3);
  page->MakeNormalScroll();
  EXPECT_EQ(GridOrder(), (Ids{2, 1, 3}));
  page->OpenPage();
  EXPECT_EQ(GridOrder(), (Ids{2, 3, 1}));
}

class ToolsPageTouches : public ToolsPageTest {
 protected:
  void SetUp() override {
    ToolsPageTest::SetUp();
    for (auto [code, id] : {std::pair{kG1Knife, 1},
                            {kG1KnifeB, 2},
                            {kG1KnifeC, 3},
                            {kG1Fuel, 4},
                            {kG1FuelB, 5},
                            {kG2Knife, 21},
                            {kG6Knife, 61},
                            {kG6KnifeB, 62},
                            {kG6KnifeC, 63}})
      GiveTool(code, id);
    page->OpenPage();
  }
};

// Sequences of touches on cards: what ends in the panel, what stays selected, what the grid
// lists and whether the info panel still names a tool.
TEST_F(ToolsPageTouches, TouchesFillAndEmptyThePanel) {
  struct Case {
    const char* name;
    Ids touches;
    Ids filled;
    std::int64_t selected;  // 0: none
    Ids grid;               // empty: the full list
    bool named;
  } cases[] = {
      {"first tool in", {1}, {1}, 0, {1, 2, 3, 4, 5}, true},
      {"first tool out at the next touch", {1, 1}, {}, 0, {}, true},
      {"first grade-6 tool out at the next touch", {61, 61}, {}, 0, {}, true},
      {"grade 1 into a partly filled panel", {1, 2}, {1, 2}, 2, {1, 2, 3, 4, 5}, true},
      {"grade 1 out at the second touch", {1, 2, 2}, {1}, 0, {1, 2, 3, 4, 5}, true},
      {"full panel: an unmarked card is only selected",
       {1, 2, 3, 4, 5},
       {1, 2, 3, 4},
       5,
       {1, 2, 3, 4, 5},
       true},
      {"full panel: a marked card goes out", {1, 2, 3, 4, 3}, {1, 2, 4}, 0, {1, 2, 3, 4, 5}, true},
      {"grade-6 pair: the second touch blanks the panel and keeps the tool",
       {61, 62, 62},
       {61, 62},
       0,
       {61, 62, 63},
       false},
      {"grade-6 pair: the touch after that takes it out",
       {61, 62, 62, 62},
       {61},
       0,
       {61, 62, 63},
       true},
      {"grade-6 panel is full at two", {61, 62, 63}, {61, 62}, 63, {61, 62, 63}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->AllClearSlot();
    page->ClearInfo();
    for (std::int64_t id : c.touches) page->ToolBtnClick(id);
    EXPECT_EQ(Filled(), c.filled);
    EXPECT_EQ(Marked(), c.filled);
    ItemBase* selected = page->selectItem.Get();
    EXPECT_EQ(selected != nullptr ? selected->item.id : 0, c.selected);
    EXPECT_EQ(GridOrder(), c.grid.empty() ? InventoryIds() : c.grid);
    EXPECT_EQ(page->uiName->text.empty(), !c.named);
  }
}

TEST_F(ToolsPageTouches, SlotTouchesEmptyOneSlotAndTheLastBringsTheFullListBack) {
  page->ToolBtnClick(1);
  page->ToolBtnClick(2);
  EXPECT_EQ(Shown(page->objSlotPtc[1]), true);
  panel->ClickClearSlot(0);
  EXPECT_EQ(Filled(), (Ids{2}));
  EXPECT_EQ(Marked(), (Ids{2}));
  EXPECT_FALSE(Shown(panel->slotList[0].objSlot));
  EXPECT_FALSE(Shown(page->objSlotPtc[0]));
  EXPECT_EQ(page->selectItem->item.id, 2);  // the selection stays
  panel->ClickClearSlot(0);                 // an empty slot offers no touch
  EXPECT_EQ(Filled(), (Ids{2}));
  panel->ClickClearSlot(1);
  EXPECT_TRUE(Filled().empty());
  EXPECT_EQ(GridOrder(), InventoryIds());
  EXPECT_TRUE(Marked().empty());
}

TEST_F(ToolsPageTouches, SortButtonsWaitForAnEmptyPanel) {
  const Ids before = InventoryIds();
  page->ToolBtnClick(21);
  page->GradeSortBtn();
  page->TypeSortBtn();
  EXPECT_FALSE(page->gradeSortDown);
  EXPECT_FALSE(page->typeSortDown);
  EXPECT_EQ(InventoryIds(), before);
  panel->ClickClearSlot(0);
  page->GradeSortBtn();
  EXPECT_TRUE(page->gradeSortDown);
  EXPECT_EQ(InventoryIds().front(), 61);
}

TEST_F(ToolsPageTouches, AFilledSlotShowsTheToolsPictureFrameAndStars) {
  page->ToolBtnClick(62);
  const ToolUpPageSlot& slot = panel->slotList[0];
  EXPECT_TRUE(Shown(slot.objSlot));
  EXPECT_EQ(slot.grade, 6);
  EXPECT_EQ(panel->targetGrade, 7);
  EXPECT_EQ(StarsShown(slot.objYellowGrade, slot.objPurpleGrade), "P.... .YYYY");
  EXPECT_EQ(slot.uiFrame->sprite, "Frame1");  // a Knife tool
  EXPECT_NE(slot.uiImage->sprite, "");
  EXPECT_EQ(panel->GetGrade(), 6);
  EXPECT_EQ(panel->FrameSet(EToolType::None), "");
}

// The first touch on an unseen tool hides its "new" frame, sends its row and saves; the next
// touch does neither.
TEST_F(ToolsPageTest, FirstLookAtAToolIsASavePoint) {
  std::vector<std::string> rows;
  state->SetServerSync(std::make_unique<RowRecorder>(&rows));
  GiveTool(kG1Knife, 7, /*seen=*/false);
  page->OpenPage();
  EXPECT_TRUE(Card(7)->objNewCardFrame->activeSelf());
  page->ToolBtnClick(7);
  EXPECT_EQ(
      rows,
      (std::vector<std::string>{"ToolItem_table update TO_WP_001 id=7 level=0 parts=0 seen"}));
  ASSERT_TRUE(Saved().has_value());
  EXPECT_TRUE(Saved()->invenToolItems.at(0).isNewCheck);
  EXPECT_FALSE(Card(7)->objNewCardFrame->activeSelf());

  std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
  std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
  page->ToolBtnClick(7);  // out of the panel again
  page->ToolBtnClick(7);  // in again: seen already
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_FALSE(Saved().has_value());
}

TEST_F(ToolsPageTest, InfoPanelLinesByToolType) {
  struct Case {
    const char* code;
    std::vector<std::string> titles, values;
  } cases[] = {
      {"TO_WP_073", {"공격력", "방어관통력", "공격속도"}, {"1.1", "1.05", "0.9524"}},  // Bullet
      {"TO_BD_001", {"체력", "이동속도", ""}, {"1.1", "1.05", ""}},                    // Engine
      {kG1Knife, {"체력", "방어력", "공격력"}, {"1.1", "1.05", "1.05"}},               // Knife
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    page->SetInfo(c.code);
    EXPECT_NE(page->uiName->text, "");
    EXPECT_EQ((std::vector<std::string>{page->uiTitle1->text, page->uiTitle2->text,
                                        page->uiTitle3->text}),
              c.titles);
    EXPECT_EQ((std::vector<std::string>{page->uiValue1->text, page->uiValue2->text,
                                        page->uiValue3->text}),
              c.values);
  }
  // A type outside the table changes nothing.
  page->SetTitleText(EToolType::None);
  EXPECT_EQ(page->uiTitle1->text, "체력");
}

// Leaving the page through the shell empties the panel and removes no tool; a running combine
// keeps the shell on the page.
TEST_F(ToolsPageTest, LeavingThePageEmptiesThePanel) {
  kx::GameObject* other = Child(lobby->gameObject(), "OptionPage");
  auto* otherPage = other->AddComponent<LobbyPage>();
  otherPage->key = "OptionPage";
  lobby->dicPageList["ToolsPage"] = page;
  lobby->dicPageList["OptionPage"] = otherPage;
  for (int i = 1; i <= 4; ++i) GiveTool(kG1Knife, i);
  lobby->OpenPage("ToolsPage");
  panel->AutoRegistItem();
  ASSERT_EQ(Filled().size(), 4u);
  lobby->OpenPage("OptionPage");
  EXPECT_TRUE(Filled().empty());
  EXPECT_EQ(InventoryIds(), (Ids{1, 2, 3, 4}));

  lobby->OpenPage("ToolsPage");
  panel->AutoRegistItem();
  panel->UpgradeTool();
  lobby->OpenPage("OptionPage");
  EXPECT_EQ(lobby->currentPage.Get(), page);
}

}  // namespace
}  // namespace equipment_test
