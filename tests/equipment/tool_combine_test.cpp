// Combining tools: four of a grade give a random tool of the next grade, two a random tool of
// their own; the materials leave, the result arrives, the quest counts and the file is written in
// one step at the touch, so that a reload at any frame finds the materials or the result. Also
// the refusals, the auto-fill and the rows sent while logged in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/tutorial_links.h"
#include "state/state_manager.h"
#include "tests/equipment/tools_page_fixture.h"
#include "tests/equipment/weapons_page_fixture.h"

namespace equipment_test {
namespace {

using Ids = std::vector<std::int64_t>;
constexpr std::int64_t kBystander = 100;  // an unlinked grade-1 tool that takes no part

class ToolCombine : public ToolsPageTest {
 protected:
  void TearDown() override {
    kx::Random::SetRawSourceForTest({});
    ToolsPageTest::TearDown();
  }
  void FreshPlayer() {
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    std::filesystem::remove(SaveLoadData::PathOf(StateManager::backupFile));
    panel->AllClearSlot();
    state->user.invenToolItems.clear();
    state->user.mainQuest.nowToUpCount = 0;
  }
  /// Gives the materials ids 1.. and the bystander, opens the page and touches the materials.
  void FillWith(const std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i)
      GiveTool(codes[i], static_cast<std::int64_t>(i + 1));
    GiveTool("TO_WP_001", kBystander);
    page->OpenPage();
    for (std::size_t i = 0; i < codes.size(); ++i)
      page->ToolBtnClick(static_cast<std::int64_t>(i + 1));
  }
  int GradeOf(const std::string& code) { return services.rss->GetToolData(code).toolGrade; }
  void FinishCombine() {
    ASSERT_TRUE(h->RunUntil([this] { return !page->isProceeding; }, 120));
  }
  static bool Holds(const UserData& u, std::int64_t id) {
    return std::any_of(u.invenToolItems.begin(), u.invenToolItems.end(),
                       [id](const InvenItem& t) { return t.id == id; });
  }
  /// The id of the tool that is neither a material nor the bystander (0 when none).
  std::int64_t ResultId() const {
    for (const InvenItem& t : state->user.invenToolItems)
      if (t.id > kBystander) return t.id;
    return 0;
  }
};

TEST_F(ToolCombine, CombinesByTheNumberAndGradeOfTheMaterials) {
  struct Case {
    const char* name;
    std::vector<std::string> materials;
    int resultGrade;
    std::string stars;
  } cases[] = {
      {"four grade 2 give grade 3",
       {"TO_WP_004", "TO_WP_005", "TO_WP_006", "TO_WP_022"},
       3,
       "..... YYY.."},
      {"four grade 5 give grade 6",
       {"TO_WP_013", "TO_WP_014", "TO_WP_015", "TO_WP_031"},
       6,
       "P.... .YYYY"},
      {"two grade 6 give grade 6", {"TO_WP_016", "TO_WP_017"}, 6, "P.... .YYYY"},
      {"two grade 4 give grade 4", {"TO_WP_010", "TO_WP_011"}, 4, "..... YYYY."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshPlayer();
    FillWith(c.materials);
    ASSERT_EQ(Filled().size(), c.materials.size());
    panel->UpgradeTool();

    // At the touch: materials out, result in, quest counted, the file written.
    EXPECT_TRUE(page->isProceeding);
    const std::int64_t result = ResultId();
    ASSERT_NE(result, 0);
    EXPECT_EQ(state->user.invenToolItems.size(), 2u);  // the bystander and the result
    EXPECT_EQ(GradeOf(panel->LastResult()), c.resultGrade);
    EXPECT_EQ(state->user.mainQuest.nowToUpCount, 1);
    const std::optional<UserData> saved = Saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(Holds(*saved, result));
    for (std::size_t i = 1; i <= c.materials.size(); ++i)
      EXPECT_FALSE(Holds(*saved, static_cast<std::int64_t>(i)));
    EXPECT_FALSE(Shown(page->getItemPop));

    FinishCombine();
    EXPECT_TRUE(Filled().empty());
    EXPECT_TRUE(Shown(page->getItemPop));
    EXPECT_FALSE(Shown(page->objLinePtc));
    EXPECT_FALSE(Shown(page->objEffectPtc));
    EXPECT_EQ(StarsShown(page->objGetYellowGrade, page->objGetPurpleGrade), c.stars);
    EXPECT_EQ(page->toolName->text,
              services.rss->GetToolInfo(panel->LastResult()).itemTexts.at(0).itemName);
    // The full list again: the new tool after the other unlinked ones, with its "new" frame.
    EXPECT_EQ(GridOrder(), (Ids{kBystander, result}));
    EXPECT_TRUE(Card(result)->objNewCardFrame->activeSelf());
    page->CloseGetItemPop();
    EXPECT_EQ(StarsShown(page->objGetYellowGrade, page->objGetPurpleGrade), "..... .....");
  }
}

// Regression: the materials were removed and saved at the touch and the result added 0.8 s
// later, unsaved. A reload after a kill at any frame must find one or the other.
TEST_F(ToolCombine, AReloadAtAnyFrameFindsTheMaterialsOrTheResult) {
  for (int i = 1; i <= 4; ++i) GiveTool("TO_WP_001", i, /*seen=*/false);
  page->OpenPage();
  panel->AutoRegistItem();  // four first looks: the file holds the materials
  ASSERT_EQ(Filled(), (Ids{1, 2, 3, 4}));
  panel->UpgradeTool();
  const std::int64_t result = ResultId();
  ASSERT_NE(result, 0);
  for (int frame = 0; frame < 70; ++frame) {
    SCOPED_TRACE(frame);
    const std::optional<UserData> saved = Saved();
    ASSERT_TRUE(saved.has_value());
    const bool materials =
        Holds(*saved, 1) && Holds(*saved, 2) && Holds(*saved, 3) && Holds(*saved, 4);
    EXPECT_NE(materials, Holds(*saved, result));
    h->Step(1);
  }
  EXPECT_FALSE(page->isProceeding);
}

TEST_F(ToolCombine, OtherSlotCountsAreRefusedWithoutATrace) {
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    FreshPlayer();
    std::vector<std::string> codes(static_cast<std::size_t>(n), "TO_WP_001");
    FillWith(codes);
    const Ids before = InventoryIds();
    panel->UpgradeTool();
    EXPECT_FALSE(page->isProceeding);
    EXPECT_EQ(InventoryIds(), before);
    EXPECT_EQ(state->user.mainQuest.nowToUpCount, 0);
    EXPECT_FALSE(Saved().has_value());
    EXPECT_EQ(static_cast<int>(Filled().size()), n);
  }
}

// With no tool of the wanted grade the combine is refused before anything leaves the inventory.
TEST_F(ToolCombine, NoCandidatesRefusesAndKeepsTheMaterials) {
  std::vector<ToolData>& rows = services.rss->toolDataInfo.toolDataList;
  std::vector<std::pair<ToolData*, int>> changed;
  for (ToolData& row : rows)
    if (row.toolGrade == 6) changed.emplace_back(&row, row.toolGrade);
  for (auto& [row, grade] : changed) row->toolGrade = 0;
  FillWith({"TO_WP_013", "TO_WP_014", "TO_WP_015", "TO_WP_031"});
  panel->UpgradeTool();
  for (auto& [row, grade] : changed) row->toolGrade = grade;
  EXPECT_FALSE(page->isProceeding);
  EXPECT_EQ(InventoryIds(), (Ids{kBystander, 1, 2, 3, 4}));  // sorted by grade
  EXPECT_EQ(Filled(), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(state->user.mainQuest.nowToUpCount, 0);
}

TEST_F(ToolCombine, ResultIsTheCandidateOfTheDrawModuloTheirNumber) {
  kx::Random::SetRawSourceForTest([] { return 0u; });
  FillWith({"TO_WP_004", "TO_WP_005", "TO_WP_006", "TO_WP_022"});
  panel->UpgradeTool();
  // The first grade-3 row of the table.
  EXPECT_EQ(panel->LastResult(), "TO_WP_007");
  EXPECT_EQ(panel->upgradeList.size(), 39u);
}

TEST_F(ToolCombine, RowsWhileLoggedIn) {
  std::vector<std::string> rows;
  state->SetServerSync(std::make_unique<RowRecorder>(&rows));
  FillWith({"TO_WP_016", "TO_WP_017"});
  ASSERT_TRUE(rows.empty());
  panel->UpgradeTool();
  const std::int64_t result = ResultId();
  EXPECT_EQ(rows,
            (std::vector<std::string>{"ToolItem_table delete TO_WP_016 id=1 level=0 parts=0 seen",
                                      "ToolItem_table delete TO_WP_017 id=2 level=0 parts=0 seen",
                                      "ToolItem_table insert " + panel->LastResult() +
                                          " id=" + std::to_string(result) + " level=0 parts=0"}));
  FinishCombine();
  EXPECT_EQ(rows.size(), 3u);  // the effects send nothing more
}

TEST_F(ToolCombine, TheLockRefusesTouchesAutoFillAndASecondCombine) {
  for (int i = 1; i <= 8; ++i) GiveTool("TO_WP_001", i);
  page->OpenPage();
  panel->AutoRegistItem();
  panel->UpgradeTool();
  const Ids after = InventoryIds();
  panel->AutoRegistItem();
  page->ToolBtnClick(5);
  panel->UpgradeTool();
  panel->AllClearSlot();
  EXPECT_EQ(InventoryIds(), after);
  EXPECT_EQ(Filled(), (Ids{1, 2, 3, 4}));  // the routine empties them
  EXPECT_EQ(state->user.mainQuest.nowToUpCount, 1);
  FinishCombine();
  EXPECT_TRUE(Filled().empty());
}

// A panel switched off mid-combine (its routine dies with it) leaves the page free; the result
// is already in the record.
TEST_F(ToolCombine, APanelSwitchedOffMidCombineLeavesThePageFree) {
  FillWith({"TO_WP_016", "TO_WP_017"});
  panel->UpgradeTool();
  h->Step(10);
  panel->gameObject()->SetActive(false);
  EXPECT_FALSE(page->isProceeding);
  EXPECT_TRUE(Filled().empty());
  EXPECT_NE(ResultId(), 0);
  panel->gameObject()->SetActive(true);
  h->Step(60);
  EXPECT_FALSE(page->isProceeding);
}

TEST_F(ToolCombine, AutoFillTakesTheLowestGradeWithFourFreeTools) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> tools;  // code, id (linked: id >= 90)
    std::int64_t handFirst;                                   // touched before; 0 none
    Ids filled;
  } cases[] = {
      {"three grade 1 and five grade 2",
       {{"TO_WP_001", 1},
        {"TO_WP_002", 2},
        {"TO_WP_003", 3},
        {"TO_WP_004", 11},
        {"TO_WP_005", 12},
        {"TO_WP_004", 13},
        {"TO_WP_006", 14},
        {"TO_WP_005", 15}},
       0,
       {11, 12, 13, 14}},
      {"a hand-filled panel is replaced",
       {{"TO_WP_004", 11}, {"TO_WP_001", 1}, {"TO_WP_002", 2}, {"TO_WP_003", 3}, {"TO_WP_001", 4}},
       11,
       {1, 2, 3, 4}},
      {"only grade 6: nothing changes",
       {{"TO_WP_016", 61}, {"TO_WP_017", 62}, {"TO_WP_018", 63}, {"TO_WP_016", 64}},
       61,
       {61}},
      {"fewer than four of every grade: nothing changes",
       {{"TO_WP_001", 1},
        {"TO_WP_002", 2},
        {"TO_WP_003", 3},
        {"TO_WP_004", 11},
        {"TO_WP_005", 12},
        {"TO_WP_006", 13}},
       11,
       {11}},
      {"a linked tool does not count",
       {{"TO_WP_001", 1}, {"TO_WP_002", 2}, {"TO_WP_003", 3}, {"TO_WP_001", 90}},
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshPlayer();
    for (const auto& [code, id] : c.tools) GiveTool(code, id, true, id >= 90 ? 500 : 0);
    page->OpenPage();
    if (c.handFirst != 0) page->ToolBtnClick(c.handFirst);
    panel->AutoRegistItem();
    EXPECT_EQ(Filled(), c.filled);
  }
}

// The tutorial's links to the combine panel: auto-fill and combine refused with nothing to act
// on, done with four of a grade, busy while the combine runs, refused with the page closed.
TEST_F(ToolCombine, TheTutorialsLinksAnswerHowEachStepWent) {
  TutorialLinks& links = TutorialLinks::Current();
  for (int i = 1; i <= 3; ++i) GiveTool("TO_WP_001", i);
  page->OpenPage();
  EXPECT_EQ(links.ToolsAutoRegist(), ETutoResult::Refused);  // no grade has four
  EXPECT_TRUE(Filled().empty());
  EXPECT_EQ(links.ToolsCombine(), ETutoResult::Refused);  // empty slots
  for (int i = 4; i <= 8; ++i) GiveTool("TO_WP_001", i);
  page->OpenPage();
  ASSERT_EQ(links.ToolsAutoRegist(), ETutoResult::Done);
  EXPECT_EQ(Filled(), (Ids{1, 2, 3, 4}));
  const int combines = state->user.mainQuest.nowToUpCount;
  ASSERT_EQ(links.ToolsCombine(), ETutoResult::Done);
  EXPECT_EQ(state->user.mainQuest.nowToUpCount, combines + 1);
  EXPECT_EQ(links.ToolsAutoRegist(), ETutoResult::Busy);
  EXPECT_EQ(links.ToolsCombine(), ETutoResult::Busy);
  EXPECT_EQ(state->user.mainQuest.nowToUpCount, combines + 1);
  FinishCombine();
  page->gameObject()->SetActive(false);
  EXPECT_EQ(links.ToolsAutoRegist(), ETutoResult::Refused);
}

}  // namespace
}  // namespace equipment_test
