// The mail page as a player goes through it, in both modes. An operator sends a mail with
// kxm-admin (the built tool, on the game's database file in the player's folder) while the
// player is in the lobby. In server mode the mail shows after the lobby's next fetch, is taken
// from an input script once (the money bar and the server's asset row follow), and after a
// relaunch it is gone and stays granted once. In local-save mode the page shows no mail and its
// buttons do nothing. kx::Clock is pinned (the server stand-in follows it).
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/format.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/game_post_item.h"
#include "lobby/lobby_ui.h"
#include "lobby/post_page.h"
#include "services/server_value.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kPost = "Lobby/Pages/PostPage";
const std::string kGrid = kPost + "/Content/List/Grid";
const std::string kDetail = kPost + "/Content/Detail";

std::string Grouped(std::int64_t value) {
  return kx::Format("{0:#,###}", value);
}

std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class MailE2E : public lobby_e2e::LobbyRunTest {
 protected:
  /// Runs the operator tool on this test's folder (making the game server's file when there is
  /// none, as in local-save mode); its first output line (the mail's id), or "" when it refused.
  std::string AdminMailCreate(const std::vector<std::string>& args) {
    const std::filesystem::path out = KeptFolder() / "admin_out.txt";
    std::string line = Quoted(KXM_ADMIN_PATH) + " --data-dir " + Quoted(KeptFolder().string()) +
                       " --create mail-create";
    for (const std::string& a : args) line += " " + Quoted(a);
    line += " >" + Quoted(out.string()) + " 2>&1";
    const int raw = std::system(line.c_str());
    std::ifstream in(out);
    std::string first;
    std::getline(in, first);
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
      ADD_FAILURE() << "kxm-admin mail-create: " << first;
      return {};
    }
    return first;
  }

  /// The title's touch into the lobby, until the main page is open.

  /// The rows the mail page shows (the template under the grid stays hidden).
  std::vector<std::string> ShownRows() {
    std::vector<std::string> rows;
    const kx::GameObject* grid = harness->Find(kGrid);
    if (grid == nullptr) return rows;
    for (std::size_t i = 0; i < grid->transform()->childCount(); ++i) {
      const kx::GameObject* row = grid->transform()->GetChild(i)->gameObject();
      if (row->activeSelf()) rows.push_back(row->name());
    }
    return rows;
  }

  std::int64_t ServerGold() {
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get("User_asset", kx::svc::Where(), 10, "");
    if (!reply.IsSuccess() || reply.Body()["rows"].empty()) return -1;
    return ServerValue::Int64(reply.Body()["rows"][0], "gold").value_or(-1);
  }

  void ExpectMoneyBar() {
    EXPECT_EQ(LobbyUI::instance->uiGold->text, Grouped(User().gold));
    EXPECT_EQ(LobbyUI::instance->uiCash->text, Grouped(User().cash));
  }
  /// The shipped page: a hidden row template under the grid with its parts, enough reward
  /// cards for a mail (the server's mails carry one reward each), each with its count and
  /// picture, and the notice with its text.
  void ExpectShippedPage() {
    const kx::GameObject* obj = harness->Find(kPost);
    ASSERT_NE(obj, nullptr);
    const PostPage* page = obj->GetComponent<PostPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LobbyUI::instance->dicPageList.at("PostPage").Get(), page);
    ASSERT_TRUE(page->objPostItem && page->contentsLayout);
    EXPECT_EQ(page->objPostItem->transform()->parent(), page->contentsLayout->transform());
    EXPECT_FALSE(page->objPostItem->activeSelf());
    const GamePostItem* row = page->objPostItem->GetComponent<GamePostItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->uiTitle && row->uiOnDate && row->uiValidateDate && row->uiBtn);
    EXPECT_TRUE(row->objSelectMark && row->objClose && row->objOpen);
    ASSERT_GE(page->rewardItem.size(), 1u);
    ASSERT_EQ(page->rewardItemCount.size(), page->rewardItem.size());
    ASSERT_EQ(page->rewardItemImage.size(), page->rewardItem.size());
    for (std::size_t j = 0; j < page->rewardItem.size(); ++j) {
      ASSERT_TRUE(page->rewardItem[j] && page->rewardItemCount[j] && page->rewardItemImage[j]);
      const kx::Transform* card = page->rewardItem[j]->transform();
      EXPECT_TRUE(page->rewardItemCount[j]->transform()->IsChildOf(card));
      EXPECT_TRUE(page->rewardItemImage[j]->transform()->IsChildOf(card));
    }
    EXPECT_FALSE(page->objContents.empty());
    ASSERT_TRUE(page->objNotice);
    EXPECT_FALSE(Core::RSS()->GetLocalUIText("Notice_PostNotReceived").empty());
  }
};

TEST_P(MailE2E, AnOperatorsMailIsListedAfterTheNextFetchTakenOnceAndGoneAfterARelaunch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  EnterLobby();
  ExpectShippedPage();

  // Nothing sent yet: the page is empty.
  TapByScript({kMain + "/Content/PostBtn"}, 5);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "PostPage");
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_FALSE(Shown(kDetail));

  // The operator sends a mail while the player looks at the page: it shows only after the
  // lobby's next fetch (leaving the page fetches).
  const std::string id = AdminMailCreate({"--title", "운영자 선물", "--item", "IT_NUT_001",
                                          "--count", "3", "--content", "점검 보상입니다"});
  ASSERT_FALSE(id.empty());
  harness->Step(5);
  EXPECT_TRUE(ShownRows().empty());
  TapByScript({kPost + "/Back", kMain + "/Content/PostBtn"}, 5);
  const std::int64_t gold = User().gold;
  if (!server) {
    // No mail without the game server, and the buttons grant nothing.
    const UserData before = User();
    TapByScript({kDetail + "/ReceiveBtn", kPost + "/Content/ReceiveAllBtn"}, 5);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_FALSE(Shown(kDetail));
    EXPECT_FALSE(Shown(kMain + "/Content/PostBtn/Dot"));
    EXPECT_EQ(User(), before);
    ExpectMoneyBar();
    return;
  }
  ASSERT_EQ(ShownRows(), std::vector<std::string>{"Post_0"});
  const std::string row = kGrid + "/Post_0";
  EXPECT_EQ(TextAt(row + "/Title"), "운영자 선물");
  const auto sent = kx::DateTime::Parse(id);
  ASSERT_TRUE(sent.has_value()) << id;
  EXPECT_EQ(TextAt(row + "/OnDate"), sent->AddHours(9).ToString("yyyy'-'MM'-'dd"));
  // Thirty days from the operator's clock, a moment before the mail's id was handed out: the
  // whole days drop that moment.
  ASSERT_EQ(Core::BM()->receivePostInfos_Admin.size(), 1u);
  const auto expires = kx::DateTime::Parse(Core::BM()->receivePostInfos_Admin[0].validateDate);
  ASSERT_TRUE(expires.has_value());
  const int days = (*expires - *sent).Days();
  EXPECT_TRUE(days == 29 || days == 30) << days;
  EXPECT_EQ(TextAt(row + "/ValidateDate"), GamePostItem::ValidityText(days));
  ASSERT_TRUE(Shown(kDetail));
  EXPECT_EQ(TextAt(kDetail + "/Title"), "운영자 선물");
  EXPECT_EQ(TextAt(kDetail + "/Desc"), "점검 보상입니다");
  EXPECT_TRUE(Shown(kDetail + "/Rewards/Card_0"));
  EXPECT_FALSE(Shown(kDetail + "/Rewards/Card_1"));
  // A nut mail grants the item's own amount, as its card shows.
  const std::int64_t amount =
      static_cast<std::int64_t>(Core::RSS()->GetItemData("IT_NUT_001")->value);
  EXPECT_EQ(TextAt(kDetail + "/Rewards/Card_0/Count"), std::to_string(amount));

  // Taken once: the row, its receive and a second press of both buttons.
  TapByScript({row, kDetail + "/ReceiveBtn", kPost + "/Content/ReceiveAllBtn"}, 5);
  EXPECT_EQ(User().gold, gold + amount);
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_FALSE(Shown(kDetail));
  EXPECT_FALSE(Shown(kPost + "/Content/Notice"));
  ExpectMoneyBar();
  EXPECT_EQ(ServerGold(), User().gold);
  TapByScript({kPost + "/Back", kMain + "/Content/PostBtn"}, 5);
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_TRUE(Core::BM()->receivePostInfos_Admin.empty());
  EXPECT_EQ(User().gold, gold + amount);

  // The next launch: the mail is gone and the grant stays with the player, once.
  Boot(true, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  EXPECT_EQ(User().gold, gold + amount);
  PastTheTutorials();
  EnterLobby();
  ExpectMoneyBar();
  EXPECT_GE(LinesContaining("GetPostList: statusCode 200, 0 entries"), 1) << "fetched again";
  TapByScript({kMain + "/Content/PostBtn"}, 5);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "PostPage");
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_FALSE(Shown(kDetail));
  EXPECT_TRUE(Core::BM()->receivePostInfos_Admin.empty());
  EXPECT_EQ(User().gold, gold + amount);
}

INSTANTIATE_TEST_SUITE_P(BothModes, MailE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
