// The tools page over a grid with more cards than its view shows: touches and the auto-fill reach
// tools whose cards are out of view, a reused card shows only its present tool's marks, and the
// selection and the seen flag follow the tool across scrolling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "equipment/card_grid.h"
#include "tests/equipment/scroll_view_fixture.h"
#include "tests/equipment/tools_page_fixture.h"

namespace equipment_test {
namespace {

/// The page's grid in a scroll view two card lines deep (cells 50 x 90, four a line, no gaps):
/// lines 0-2 are built (one of margin), 12 cards.
class ToolsPageScrolled : public ToolsPageTest {
 protected:
  static constexpr float kViewDepth = 180.0f;

  void SetUp() override {
    ToolsPageTest::SetUp();
    kx::GameObject* cards = page->contentsLayout.Get();
    auto* layout = cards->GetComponent<kx::GridLayoutGroup>();
    layout->cellSize = {50.0f, 90.0f};
    layout->constraint = kx::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    ScrollViewAround(cards, page->transform(), 200.0f, kViewDepth);
    auto* source = page->objToolItem->GetComponent<ToolItem>();
    source->tool_Knife = "FrameKnife";
    source->tool_Fuel = "FrameFuel";
  }

  void GiveTools(const std::string& code, std::int64_t first, int n) {
    for (int i = 0; i < n; ++i) GiveTool(code, first + i);
  }
  void ScrollTo(float depth) {
    dynamic_cast<kx::RectTransform*>(page->contentsLayout->transform())->anchoredPosition.y = depth;
    page->contentsLayout->GetComponent<CardGrid>()->UpdateView();
  }
  void ScrollToEnd() {
    ScrollTo(dynamic_cast<kx::RectTransform*>(page->contentsLayout->transform())->size().y -
             kViewDepth);
  }

  /// Every built card shows its own tool: the link mark, the unseen frame, the material mark,
  /// the type's frame and the grade, by the record and the combine panel.
  void ExpectCardsShowTheirTools() {
    const Ids filled = Filled();
    for (const auto& [id, ref] : page->dicItems) {
      SCOPED_TRACE(id);
      auto* card = dynamic_cast<ToolItem*>(ref.Get());
      ASSERT_NE(card, nullptr);
      ASSERT_EQ(card->item.id, id);
      const InvenItem* owned = Owned(id);
      ASSERT_NE(owned, nullptr);
      const bool material = std::find(filled.begin(), filled.end(), id) != filled.end();
      EXPECT_EQ(Shown(card->objEquipMark), owned->isLinkTool);
      EXPECT_EQ(Shown(card->objNewCardFrame), !owned->isNewCheck);
      EXPECT_EQ(Shown(card->objMaterialMark), material);
      EXPECT_EQ(card->isSelect, material);
      EXPECT_EQ(card->frame->sprite, owned->itemcode == kG1Fuel ? "FrameFuel" : "FrameKnife");
      EXPECT_EQ(card->toolGrade, owned->itemcode == kG2Knife ? 2 : 1);
    }
  }
};

TEST_F(ToolsPageScrolled, OpensWithTheCardsInViewAndTouchesReachOthersById) {
  GiveTools(kG1Knife, 100, 60);
  page->OpenPage();
  EXPECT_EQ(page->dicItems.size(), 12u);
  Ids first;
  for (std::int64_t id = 100; id < 112; ++id) first.push_back(id);
  EXPECT_EQ(GridOrder(), first);
  EXPECT_EQ(Card(100)->gameObject()->name(), "0");
  // A tool out of view is scrolled in and put into the panel (the grade list keeps its place).
  page->ToolBtnClick(150);
  ASSERT_NE(Card(150), nullptr);
  EXPECT_EQ(Card(150)->gameObject()->name(), "50");
  EXPECT_EQ(Filled(), (Ids{150}));
  EXPECT_TRUE(Shown(Card(150)->objMaterialMark));
  EXPECT_EQ(Card(100), nullptr);
  EXPECT_FALSE(page->uiName->text.empty());
  // An id with no place stays ignored.
  page->ToolBtnClick(999);
  EXPECT_EQ(Filled(), (Ids{150}));
}

TEST_F(ToolsPageScrolled, AReusedCardShowsOnlyItsPresentToolsMarks) {
  GiveTool(kG2Knife, 1, true, /*linkedTo=*/900);
  GiveTool(kG1Fuel, 2, /*seen=*/false);
  GiveTools(kG1Knife, 3, 58);
  page->OpenPage();
  // The linked tool leads; the unseen fuel sorts after the grade-1 knives, at the end.
  EXPECT_EQ(GridOrder().front(), 1);
  ExpectCardsShowTheirTools();
  ScrollToEnd();
  ASSERT_NE(Card(2), nullptr);
  EXPECT_EQ(Card(1), nullptr);
  ExpectCardsShowTheirTools();

  // Two materials, one from each end of the list, then both ends again.
  page->ToolBtnClick(3);  // the grid narrows to the unlinked grade-1 tools
  ScrollToEnd();
  page->ToolBtnClick(2);  // seen now, with no rebuild after it
  EXPECT_EQ(Filled(), (Ids{3, 2}));
  EXPECT_TRUE(Owned(2)->isNewCheck);
  for (bool end : {false, true, false}) {
    SCOPED_TRACE(end);
    if (end)
      ScrollToEnd();
    else
      ScrollTo(0.0f);
    ExpectCardsShowTheirTools();
  }
  ScrollToEnd();
  EXPECT_FALSE(Shown(Card(2)->objNewCardFrame));
  EXPECT_TRUE(Shown(Card(2)->objMaterialMark));

  // Emptied from the panel while out of view: its card comes back unmarked.
  ScrollTo(0.0f);
  EXPECT_EQ(Card(2), nullptr);
  panel->ClickClearSlot(1);
  EXPECT_EQ(Filled(), (Ids{3}));
  ScrollToEnd();
  ExpectCardsShowTheirTools();
  panel->ClickClearSlot(0);  // the last one: the full list again, the linked tool first
  ScrollTo(0.0f);
  ASSERT_NE(Card(1), nullptr);
  ExpectCardsShowTheirTools();
}

TEST_F(ToolsPageScrolled, TheSelectionFollowsTheToolAcrossScrolling) {
  GiveTools(kG1Knife, 100, 60);
  page->OpenPage();
  page->ToolBtnClick(100);  // the first material: the grid is built again, nothing selected
  page->ToolBtnClick(101);  // selected and second material
  ASSERT_NE(Card(101), nullptr);
  EXPECT_EQ(page->selectItem.Get(), Card(101));
  ScrollToEnd();
  EXPECT_EQ(page->selectItem.Get(), nullptr);
  EXPECT_EQ(Card(101), nullptr);
  ScrollTo(0.0f);
  EXPECT_EQ(page->selectItem.Get(), Card(101));
  // A touch on the selected tool from far away takes it out of the panel again.
  ScrollToEnd();
  page->ToolBtnClick(101);
  EXPECT_EQ(Filled(), (Ids{100}));
  EXPECT_EQ(page->selectItem.Get(), nullptr);
  ASSERT_NE(Card(101), nullptr);
  EXPECT_FALSE(Shown(Card(101)->objMaterialMark));
}

TEST_F(ToolsPageScrolled, AutoFillTakesToolsBelowTheView) {
  GiveTools(kG1Knife, 100, 4);
  GiveTools(kG2Knife, 200, 40);
  page->OpenPage();
  page->GradeSortBtn();  // highest first: the four grade-1 tools end the list, out of view
  EXPECT_EQ(Card(100), nullptr);
  panel->AutoRegistItem();
  EXPECT_EQ(Filled(), (Ids{100, 101, 102, 103}));
  EXPECT_EQ(Marked(), (Ids{100, 101, 102, 103}));
}

}  // namespace
}  // namespace equipment_test
