// The mail page as a player goes through it. In server mode: an operator sends a mail with
// kxm-admin (the built tool, on the game's database file) while the player is in the lobby; the
// mail shows after the lobby's next fetch, is taken from an input script once (the money bar
// and the server's asset row follow), and after a relaunch it is gone and stays granted once.
// In local-save mode the page shows no mail and its buttons do nothing. kx::Clock is pinned
// (the server stand-in follows it).
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/text/format.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/game_post_item.h"
#include "lobby/lobby_ui.h"
#include "lobby/post_page.h"
#include "services/server_value.h"
#include "tests/state/title_fixture.h"

namespace {

/// Monday 2026-12-28 noon on the game's clock (UTC + 9).
const kx::DateTime kMonday{2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc};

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

class MailE2E : public TitleTest {
 protected:
  void SetUp() override { kx::Clock::SetNow(kMonday); }
  void TearDown() override {
    TitleTest::TearDown();
    kx::Clock::UseRealTime();
  }

  UserData& User() { return Core::STATE()->user; }

  /// Runs the operator tool on this test's folder (`create`: making its database file); its
  /// first output line (the mail's id), or "" when it refused.
  std::string AdminMailCreate(const std::vector<std::string>& args, bool create = false) {
    const std::filesystem::path out = KeptFolder() / "admin_out.txt";
    std::string line = Quoted(KXM_ADMIN_PATH) + " --data-dir " + Quoted(KeptFolder().string()) +
                       (create ? " --create" : "") + " mail-create";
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

  /// From the title's touch area into the lobby, the tutorials behind the player, until the
  /// main page is open.
  void EnterLobby() {
    FirstExample& flags = User().firstExample;
    flags.prolog_Tuto = true;
    for (bool* step :
         {&flags.lobby_Tuto1, &flags.lobby_Tuto2, &flags.lobby_Tuto3, &flags.lobby_Tuto4,
          &flags.lobby_Tuto5, &flags.lobby_Tuto6, &flags.lobby_Tuto7, &flags.lobby_Tuto8})
      *step = true;
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(harness->RunUntil(
        [] {
          const LobbyUI* lobby = LobbyUI::instance.Get();
          return lobby != nullptr && lobby->CurrentPageName() == "MainLobby";
        },
        600));
    harness->Step(10);
  }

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
};

TEST_F(MailE2E, ServerModeAnOperatorsMailIsListedAfterTheNextFetchTakenOnceAndGoneAfterARelaunch) {
  const std::filesystem::path folder = KeptFolder();
  Boot(true, true, folder);
  FirstLoginThroughTheTitle("Pilot");
  EnterLobby();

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
  const std::int64_t gold = User().gold;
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

TEST_F(MailE2E, LocalSaveModeThePageShowsNoMailAndItsButtonsDoNothing) {
  // A mail on a game-server file in the same folder is nothing to a local-save player.
  ASSERT_FALSE(AdminMailCreate({"--title", "Gift", "--item", "IT_NUT_001"}, true).empty());
  Boot(false, true, KeptFolder());
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  EnterLobby();
  const UserData before = User();
  TapByScript(
      {kMain + "/Content/PostBtn", kDetail + "/ReceiveBtn", kPost + "/Content/ReceiveAllBtn"}, 5);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "PostPage");
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_FALSE(Shown(kDetail));
  EXPECT_FALSE(Shown(kMain + "/Content/PostBtn/Dot"));
  EXPECT_EQ(User().gold, before.gold);
  EXPECT_EQ(User().invenItems, before.invenItems);
  ExpectMoneyBar();
}

// The shipped page: every reward card has its count and picture, and there are enough of them
// for a mail (the server's mails carry one reward each); the row template sits hidden under
// the grid.
TEST_F(MailE2E, TheShippedPageHoldsItsRowTemplateAndRewardCards) {
  Boot(false, true, KeptFolder());
  ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  EnterLobby();
  const kx::GameObject* obj = harness->Find(kPost);
  ASSERT_NE(obj, nullptr);
  const PostPage* page = obj->GetComponent<PostPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(LobbyUI::instance->dicPageList.at("PostPage").Get(), page);
  ASSERT_TRUE(page->objPostItem);
  ASSERT_TRUE(page->contentsLayout);
  EXPECT_EQ(page->objPostItem->transform()->parent(), page->contentsLayout->transform());
  EXPECT_FALSE(page->objPostItem->activeSelf());
  const GamePostItem* row = page->objPostItem->GetComponent<GamePostItem>();
  ASSERT_NE(row, nullptr);
  for (const bool set : {row->uiTitle && row->uiOnDate && row->uiValidateDate, bool(row->uiBtn),
                         row->objSelectMark && row->objClose && row->objOpen})
    EXPECT_TRUE(set);
  ASSERT_GE(page->rewardItem.size(), 1u);
  EXPECT_EQ(page->rewardItemCount.size(), page->rewardItem.size());
  EXPECT_EQ(page->rewardItemImage.size(), page->rewardItem.size());
  for (std::size_t j = 0; j < page->rewardItem.size(); ++j) {
    ASSERT_TRUE(page->rewardItem[j] && page->rewardItemCount[j] && page->rewardItemImage[j]);
    EXPECT_TRUE(page->rewardItemCount[j]->transform()->IsChildOf(page->rewardItem[j]->transform()));
    EXPECT_TRUE(page->rewardItemImage[j]->transform()->IsChildOf(page->rewardItem[j]->transform()));
  }
  EXPECT_FALSE(page->objContents.empty());
  ASSERT_TRUE(page->objNotice);
  EXPECT_FALSE(Core::RSS()->GetLocalUIText("Notice_PostNotReceived").empty());
}

}  // namespace
