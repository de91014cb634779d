// The card grid that builds only the rows in view (plus a margin) and fills its clones again as
// the list scrolls; and the weapons page over it with more cards than its view shows: cards
// reached by id or by place, the selection and the seen flag across scrolling, and a sale.

#include "equipment/card_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/equipment/scroll_view_fixture.h"
#include "tests/equipment/weapons_page_fixture.h"
#include "tests/support/harness.h"

namespace equipment_test {
namespace {

kx::RectTransform* Rect(kx::GameObject* object) {
  return dynamic_cast<kx::RectTransform*>(object->transform());
}

// Cells 100 x 100, 10 apart, 5 of padding, three a row: line n starts 5 + 110 n deep. The view
// is 250 deep: lines 0-2 show, line 3 is the margin.
class CardGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = kx::GameObject::Create("Page");
    root->AddComponent<kx::RectTransform>();
    kx::GameObject* templates = kx::GameObject::Create("Templates");
    templates->transform()->SetParent(root->transform(), false);
    templates->SetActive(false);
    for (const char* name : {"A", "B"}) {
      kx::GameObject* card = kx::GameObject::Create(name);
      card->AddComponent<kx::RectTransform>();
      card->transform()->SetParent(templates->transform(), false);
      kinds.emplace_back(card);
    }
    content = kx::GameObject::Create("Cards");
    auto* layout = content->AddComponent<kx::GridLayoutGroup>();
    layout->cellSize = {100.0f, 100.0f};
    layout->spacing = {10.0f, 10.0f};
    layout->padding = {5, 5, 5, 5};
    layout->constraint = kx::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
  }

  /// The grid on `content`; rows from `split` on use the second template.
  CardGrid* MakeGrid(std::size_t split) {
    grid = content->AddComponent<CardGrid>();
    grid->SetUp(
        kinds, [split](std::size_t row) { return row < split ? 0u : 1u; },
        [this, split](kx::GameObject* card, std::size_t row) {
          madeAs[card] = row < split ? 0 : 1;
        },
        [this](kx::GameObject* card, std::size_t row) { shows[card] = static_cast<int>(row); },
        [this](kx::GameObject* card, std::size_t row) {
          EXPECT_EQ(shows[card], static_cast<int>(row));
          shows[card] = -1;
        });
    return grid;
  }

  /// The rows the built cards show, in sibling order (each card named by its row).
  std::vector<int> BuiltRows() {
    std::vector<int> out;
    kx::Transform* t = content->transform();
    for (std::size_t i = 0; i < t->childCount(); ++i) {
      kx::GameObject* card = t->GetChild(i)->gameObject();
      if (!shows.contains(card)) continue;  // the spare holder
      EXPECT_EQ(card->name(), std::to_string(shows[card]));
      out.push_back(shows[card]);
    }
    return out;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  void ScrollTo(float depth) {
    Rect(content)->anchoredPosition.y = depth;
    grid->UpdateView();
  }

  kx::test::Harness h;
  kx::GameObject* root = nullptr;
  kx::GameObject* content = nullptr;
  CardGrid* grid = nullptr;
  std::vector<kx::Ref<kx::GameObject>> kinds;
  std::map<kx::GameObject*, int> madeAs;
  std::map<kx::GameObject*, int> shows;
};

TEST_F(CardGridTest, BuildsTheRowsInViewAndAMarginAndSizesTheContentForAll) {
  ScrollViewAround(content, root->transform(), 340.0f, 250.0f);
  MakeGrid(1000);
  grid->Build(300);
  EXPECT_EQ(BuiltRows(), Range(0, 11));
  EXPECT_EQ(madeAs.size(), 12u);
  EXPECT_FLOAT_EQ(Rect(content)->size().y, 5 + 100 * 100 + 99 * 10 + 5);
  // Cards sit in their cells: row 4 is the second of line 1.
  kx::RectTransform* card = Rect(grid->CardAt(4));
  EXPECT_FLOAT_EQ(card->anchoredPosition.x, 5 + 110 + 50);
  EXPECT_FLOAT_EQ(card->anchoredPosition.y, -(5 + 110 + 50));
  EXPECT_EQ(grid->CardAt(12), nullptr);
}

TEST_F(CardGridTest, ScrollingRefillsTheClonesThatLeaveAndMakesOnlyPerTemplate) {
  ScrollViewAround(content, root->transform(), 340.0f, 250.0f);
  MakeGrid(150);  // lines 0-49 on the first template, 50-99 on the second
  grid->Build(300);
  // 100 deep: line 0 still shows, line 3 is partly in view, line 4 is the margin.
  ScrollTo(100.0f);
  EXPECT_EQ(BuiltRows(), Range(0, 14));
  EXPECT_EQ(madeAs.size(), 15u);
  // Line 50 at the view's top: lines 49 (margin) to 53, the first template's line 49 and four
  // lines of the second.
  ScrollTo(5 + 50 * 110.0f);
  EXPECT_EQ(BuiltRows(), Range(147, 161));
  EXPECT_EQ(grid->CardAt(0), nullptr);
  for (int row = 147; row <= 161; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(madeAs.at(grid->CardAt(row)), row < 150 ? 0 : 1);
  }
  const std::size_t clones = madeAs.size();
  EXPECT_EQ(clones, 15u + 12u);  // the second template's lines are new clones, once
  // Back to the top and down again: every card comes from the parked clones.
  ScrollTo(0.0f);
  EXPECT_EQ(BuiltRows(), Range(0, 11));
  ScrollTo(5 + 50 * 110.0f);
  EXPECT_EQ(BuiltRows(), Range(147, 161));
  EXPECT_EQ(madeAs.size(), clones);
}

TEST_F(CardGridTest, ShowRowScrollsItIntoViewAndABuildKeepsTheScrollWhereItFits) {
  ScrollViewAround(content, root->transform(), 340.0f, 250.0f);
  MakeGrid(1000);
  grid->Build(300);
  // Row 200 is on line 66 (5 + 7260 deep): the view moves down until that line's bottom shows.
  kx::GameObject* card = grid->ShowRow(200);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name(), "200");
  EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition.y, 5 + 66 * 110 + 100 - 250);
  // Back up to row 1: the view's top meets line 0's top.
  EXPECT_NE(grid->ShowRow(1), nullptr);
  EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition.y, 5.0f);
  EXPECT_EQ(grid->ShowRow(300), nullptr);
  // The same rows again keep the place; fewer pull the view back to the end of the list.
  ScrollTo(2000.0f);
  grid->Build(300);
  EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition.y, 2000.0f);
  grid->Build(30);  // 10 lines: 1100 deep
  EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition.y, 1100.0f - 250.0f);
  EXPECT_EQ(BuiltRows(), Range(18, 29));
  grid->Clear();
  EXPECT_TRUE(BuiltRows().empty());
}

TEST_F(CardGridTest, WithoutAScrollViewEveryRowIsBuilt) {
  content->transform()->SetParent(root->transform(), false);
  MakeGrid(20);
  grid->Build(40);
  EXPECT_EQ(BuiltRows(), Range(0, 39));
  grid->Build(25);
  EXPECT_EQ(BuiltRows(), Range(0, 24));
  EXPECT_EQ(madeAs.size(), 40u);
}

// --- the weapons page over it ---------------------------------------------------------------

constexpr const char* kGrade1 = "WP_KMD_001";

/// The page's grid in a scroll view two card lines deep (cells 50 x 90, four a line, no gaps):
/// lines 0-2 are built (one of margin), 12 cards.
class WeaponsPageScrolled : public WeaponsPageTest {
 protected:
  void SetUp() override {
    WeaponsPageTest::SetUp();
    kx::GameObject* cards = page->contentsLayout.Get();
    auto* layout = cards->GetComponent<kx::GridLayoutGroup>();
    layout->cellSize = {50.0f, 90.0f};
    layout->constraint = kx::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    ScrollViewAround(cards, page->transform(), 200.0f, 180.0f);
  }

  void GiveWeapons(int n) {
    for (int i = 0; i < n; ++i) GiveWeapon(kGrade1, 100 + i, 1);
  }
  void ScrollTo(float depth) {
    Rect(page->contentsLayout.Get())->anchoredPosition.y = depth;
    page->contentsLayout->GetComponent<CardGrid>()->UpdateView();
  }
};

TEST_F(WeaponsPageScrolled, OpensWithTheCardsInViewAndReachesOthersById) {
  GiveWeapons(60);
  page->OpenPage();
  EXPECT_EQ(page->dicItems.size(), 12u);
  std::vector<std::int64_t> first;
  for (std::int64_t id = 100; id < 112; ++id) first.push_back(id);
  EXPECT_EQ(GridOrder(), first);
  EXPECT_EQ(Card(100)->gameObject()->name(), "0");
  // A card out of view (the tutorial's pick, a slot button) is scrolled in and selected.
  page->WeaponBtnClick(150);
  ASSERT_NE(Card(150), nullptr);
  EXPECT_EQ(page->selectItem.Get(), Card(150));
  EXPECT_EQ(Card(150)->gameObject()->name(), "50");
  EXPECT_TRUE(Card(150)->isSelect);
  // Scrolled by the least: line 12 at the bottom, line 11 above it, a line of margin each side.
  EXPECT_EQ(Card(100), nullptr);
  EXPECT_EQ(page->dicItems.size(), 16u);
  // An id with no place stays ignored.
  page->WeaponBtnClick(999);
  EXPECT_EQ(page->selectItem.Get(), Card(150));
}

TEST_F(WeaponsPageScrolled, TheSelectionAndTheSeenFlagFollowTheEntryAcrossScrolling) {
  GiveWeapon(kGrade1, 1, 1, /*seen=*/false);
  GiveWeapons(59);
  page->OpenPage();
  WeaponItem* card = Card(1);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(Shown(card->objNewCardFrame));
  page->WeaponBtnClick(1);  // selects, marks it seen
  EXPECT_FALSE(Shown(card->objNewCardFrame));
  EXPECT_TRUE(Shown(card->objBlackFrame));
  // Scrolled away: the clone shows another entry and nothing of the selection.
  ScrollTo(10 * 90.0f);  // lines 9-12
  EXPECT_EQ(page->selectItem.Get(), nullptr);
  EXPECT_EQ(Card(1), nullptr);
  for (const auto& [id, ref] : page->dicItems) {
    auto* other = dynamic_cast<WeaponItem*>(ref.Get());
    SCOPED_TRACE(id);
    EXPECT_FALSE(other->isSelect);
    EXPECT_FALSE(Shown(other->objBlackFrame));
  }
  // The info panel still shows the selected entry.
  EXPECT_FALSE(page->uiItemName->text.empty());
  // Back: the entry's card looks selected and stays seen.
  ScrollTo(0.0f);
  ASSERT_NE(Card(1), nullptr);
  EXPECT_EQ(page->selectItem.Get(), Card(1));
  EXPECT_TRUE(Card(1)->isSelect);
  EXPECT_TRUE(Shown(Card(1)->objBlackFrame));
  EXPECT_FALSE(Shown(Card(1)->objNewCardFrame));
  EXPECT_TRUE(state->user.invenWeaponItems.front().isNewCheck);
}

TEST_F(WeaponsPageScrolled, ASaleMovesTheLaterCardsUpAndRenamesThemByPlace) {
  GiveWeapons(20);
  page->OpenPage();
  page->WeaponBtnClick(101);
  page->SellPopUpBtn();
  page->SellBtn();
  EXPECT_EQ(Card(101), nullptr);
  ASSERT_NE(Card(102), nullptr);
  EXPECT_EQ(Card(102)->gameObject()->name(), "1");
  std::vector<std::int64_t> order{100};
  for (std::int64_t id = 102; id < 113; ++id) order.push_back(id);
  EXPECT_EQ(GridOrder(), order);
}

}  // namespace
}  // namespace equipment_test
