// The tools page as a player goes through it, by taps from an input script, in both modes: the
// grade sort reversed and back, the auto-fill and the combine of four grade-1 tools, the got-item
// pop-up closed; the player file holds the sorted list with the result after a relaunch, and in
// server mode the game server's rows agree. kx::Clock is pinned.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/item_base.h"
#include "equipment/tools_page.h"
#include "equipment/tools_up_page.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kPage = "Lobby/Pages/ToolsPage/Content";
const std::string kPanel = kPage + "/ToolUpPage";

class ToolsE2E : public lobby_e2e::LobbyRunTest {
 protected:
  static ToolsPage* Page() { return ToolsPage::instance.Get(); }
  static std::vector<std::int64_t> Ids(const std::vector<InvenItem>& list) {
    std::vector<std::int64_t> out;
    for (const InvenItem& i : list) out.push_back(i.id);
    return out;
  }
  static std::vector<std::int64_t> Sorted(std::vector<std::int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static int Grade(const InvenItem& tool) {
    return Core::RSS()->GetToolData(tool.itemcode).toolGrade;
  }
};

TEST_P(ToolsE2E, SortAutoFillAndCombineByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  // What the player brings besides the new player's tools, through the holder's operations (the
  // server gets the rows too): two grade-2 tools and five grade-1 tools of two kinds.
  for (const char* code :
       {"TO_WP_004", "TO_WP_001", "TO_WP_019", "TO_WP_002", "TO_WP_022", "TO_WP_003", "TO_WP_020"})
    state->AddToolItem(code, state->NewItemId());
  const std::vector<InvenItem> brought = state->user.invenToolItems;
  std::size_t ones = 0;
  for (const InvenItem& t : brought) ones += Grade(t) == 1 ? 1 : 0;
  ASSERT_EQ(brought.size() - ones, 2u);
  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Lobby"));
  ASSERT_TRUE(MainPageSettled());
  harness->Step(10);

  TapByScript({"Lobby/LeftSideBar/ToolTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "ToolsPage");
  ASSERT_NE(Page(), nullptr);
  // Opened sorted by grade, lowest first; the grade button reverses, a second touch restores.
  const auto grades = [] {
    std::vector<int> out;
    for (const InvenItem& t : Core::STATE()->user.invenToolItems) out.push_back(Grade(t));
    return out;
  };
  std::vector<int> up(ones, 1);
  up.insert(up.end(), {2, 2});
  const std::vector<int> down(up.rbegin(), up.rend());
  EXPECT_EQ(grades(), up);
  TapByScript({kPage + "/Sort/GradeSortBtn"}, 5);
  EXPECT_EQ(grades(), down);
  TapByScript({kPage + "/Sort/GradeSortBtn"}, 5);
  EXPECT_EQ(grades(), up);
  std::vector<std::int64_t> firstFour;  // the first four free grade-1 tools of the sorted list
  for (const InvenItem& t : state->user.invenToolItems)
    if (!t.isLinkTool && Grade(t) == 1 && firstFour.size() < 4) firstFour.push_back(t.id);

  // Auto-fill takes the first four grade-1 tools; the combine gives one grade-2 tool.
  TapByScript({kPanel + "/AutoBtn"}, 5);
  std::vector<std::int64_t> filled;
  for (const ToolUpPageSlot& slot : ToolsUpPage::instance->slotList)
    if (slot.isEuqip) filled.push_back(slot.id);
  EXPECT_EQ(filled, firstFour);
  TapByScript({kPanel + "/CombineBtn"}, 5);
  harness->Step(60);
  EXPECT_FALSE(Page()->isProceeding);
  ASSERT_TRUE(Shown(kPage + "/GetItemPop"));
  TapByScript({kPage + "/GetItemPop/Panel/CloseBtn"}, 5);
  EXPECT_FALSE(Shown(kPage + "/GetItemPop"));

  const UserData left = state->user;
  ASSERT_EQ(left.invenToolItems.size(), brought.size() - 4 + 1);
  const std::vector<std::int64_t> kept = Ids(left.invenToolItems);
  for (std::int64_t id : firstFour) EXPECT_EQ(std::count(kept.begin(), kept.end(), id), 0) << id;
  EXPECT_EQ(Grade(left.invenToolItems.back()), 2);  // the result, after the others
  if (server) {
    EXPECT_EQ(ServerIds("ToolItem_table"), Sorted(Ids(left.invenToolItems)));
  }

  // A relaunch: the record is as it was left (the combine's save holds the sorted list and the
  // result); the server hands its rows back in its own order.
  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  if (server) {
    EXPECT_EQ(Sorted(Ids(again.invenToolItems)), Sorted(Ids(left.invenToolItems)));
  } else {
    EXPECT_EQ(again.invenToolItems, left.invenToolItems);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ToolsE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
