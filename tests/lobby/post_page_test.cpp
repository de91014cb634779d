// The mail page against the game-server stand-in: mails made on its operator side, listed by
// the client's fetch, shown as rows with their dates and reward cards, taken one by one or all
// at once. A receipt the server does not confirm (its fault injector) grants nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/game_post_item.h"
#include "lobby/lobby_ui.h"
#include "lobby/post_page.h"
#include "services/fault_injector.h"
#include "services/game_server/mail_service.h"
#include "services/server_value.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/state/back_end_fixture.h"
#include "tests/support/harness.h"

namespace {

using kx::svc::FaultKind;

using lobby_test::Child;
using lobby_test::TextChild;

/// The page as the lobby scene carries it: a hidden row template under the list's grid, the
/// detail panel with two reward cards, the notice; set up when it is first shown.
PostPage* MakePage() {
  kx::GameObject* root = kx::GameObject::Create("PostPage");
  // Components under an inactive root are not woken until it is switched on, so all the references
  // below are in place when the page sets itself up.
  root->SetActive(false);
  auto* page = root->AddComponent<PostPage>();
  page->key = "PostPage";
  page->objMainLobby = Child(root, "Backdrop");
  kx::GameObject* grid = Child(root, "Grid");
  page->contentsLayout = grid->AddComponent<kx::GridLayoutGroup>();
  // The template sits in the same grid as the rows made from it, so child counts in the tests are
  // one higher than the number of mails.
  kx::GameObject* item = Child(grid, "PostItem");
  auto* row = item->AddComponent<GamePostItem>();
  row->uiTitle = TextChild(item, "Title");
  row->uiOnDate = TextChild(item, "OnDate");
  row->uiValidateDate = TextChild(item, "ValidateDate");
  row->uiBtn = item->AddComponent<kx::Button>();
  row->objSelectMark = Child(item, "SelectMark");
  row->objClose = Child(item, "Close");
  row->objOpen = Child(item, "Open");
  // Kept hidden so that the template never appears as a mail of its own.
  item->SetActive(false);
  page->objPostItem = item;
  kx::GameObject* detail = Child(root, "Detail");
  page->objContents = {detail};
  page->uiTitle = TextChild(detail, "Title");
  page->uiDesc = TextChild(detail, "Desc");
  // The three lists run in parallel: index j names the same card in each, so they must be filled
  // together and in the same order.
  for (int j = 0; j < 2; ++j) {
    kx::GameObject* card = Child(detail, "Card_" + std::to_string(j));
    page->rewardItem.emplace_back(card);
    page->rewardItemImage.emplace_back(Child(card, "Icon")->AddComponent<kx::Image>());
    page->rewardItemCount.emplace_back(TextChild(card, "Count"));
  }
  page->objNotice = Child(root, "Notice");
  // Showing the root wakes the page and its row template's parents; from here on the page is
  // usable.
  root->SetActive(true);
  return page;
}

// --- a row's dates ---------------------------------------------------------------------------

struct DateCase {
  const char* onDate;
  const char* validateDate;
  const char* shownDay;
  // Whole days only, with the remainder dropped and never below zero.
  int validDays;
  const char* why;
};

// Fills a bare row without a page, a server or even a button, so only the reading of the two dates
// decides the outcome.
TEST(GamePostItemDates, TheSendingDayIsOnTheGamesClockAndTheValidityIsTheWholePeriod) {
  kx::test::Harness h;
  // The game's clock runs nine hours ahead of UTC, so 15:30 on 4 March is shown as 5 March. The
  // length of the period does not depend on that shift: 6 days and 23 hours count as 6. A sending
  // date that cannot be read also gives 0 days, even with a good expiry.
  const DateCase cases[] = {
      {"2021-03-01T01:00:00.000Z", "2021-03-08T00:00:00.000Z", "2021-03-01", 6,
       "1 March 10:00 to 8 March 09:00 on the game's clock: 6 whole days"},
      {"2021-03-04T15:30:00.000Z", "2021-03-05T15:30:00.000Z", "2021-03-05", 1,
       "15:30 UTC is past midnight on the game's clock"},
      {"2021-03-01T00:00:00Z", "2021-03-31T00:00:00Z", "2021-03-01", 30, "no milliseconds"},
      {"2021-03-08T00:00:00.000Z", "2021-03-01T00:00:00.000Z", "2021-03-08", 0,
       "an expiry before the sending date"},
      {"yesterday", "2021-03-08T00:00:00.000Z", "-", 0, "a sending date that does not read"},
      {"2021-02-30T00:00:00Z", "2021-03-08T00:00:00Z", "-", 0, "a day that does not exist"},
      {"2021-03-01T01:00:00.000Z", "", "2021-03-01", 0, "no expiry"},
  };
  // One row serves all the cases, so a value left over from the case before would show up as a
  // wrong text.
  kx::GameObject* obj = kx::GameObject::Create("Row");
  auto* row = obj->AddComponent<GamePostItem>();
  row->uiTitle = TextChild(obj, "Title");
  row->uiOnDate = TextChild(obj, "OnDate");
  row->uiValidateDate = TextChild(obj, "ValidateDate");
  row->objSelectMark = Child(obj, "SelectMark");
  row->objClose = Child(obj, "Close");
  row->objOpen = Child(obj, "Open");
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Puts the row in the opposite state first, marked and with its closed picture off. Otherwise
    // the last three checks could pass without the row being reset at all.
    row->SetSelectMark(true);
    row->objClose->SetActive(false);
    ReceivePostInfo info;
    info.id = c.onDate;
    info.title = "Gift";
    info.onDate = c.onDate;
    info.validateDate = c.validateDate;
    info.inDesc = "For you";
    row->SetPostItem(info);
    EXPECT_EQ(row->uiOnDate->text, c.shownDay);
    EXPECT_EQ(row->uiValidateDate->text, "유효기간 : " + std::to_string(c.validDays) + "일");
    EXPECT_EQ(row->uiTitle->text, "Gift");
    EXPECT_EQ(row->desc, "For you");
    // A filled row is closed and not marked.
    EXPECT_FALSE(row->objSelectMark->activeSelf());
    EXPECT_FALSE(row->objOpen->activeSelf());
    EXPECT_TRUE(row->objClose->activeSelf());
  }
}

// --- the page on the stand-in -----------------------------------------------------------------

class PostPageTest : public BackEndTest {
 protected:
  void SetUp() override {
    BackEndTest::SetUp();
    // Creates the player's record and server rows, which the grants below change and compare.
    FirstLogin();
    kx::GameObject* boot = kx::GameObject::Create("Core");
    Core* core = boot->AddComponent<Core>();
    rss = boot->AddComponent<ResourceManager>();
    ASSERT_TRUE(rss->LoadAll());
    // The page and the lobby reach the managers through this table, keyed by type. The ready flag
    // is raised after all three are entered, so nothing sees a half-filled table.
    core->managerDic[std::type_index(typeid(ResourceManager))] = rss;
    core->managerDic[std::type_index(typeid(StateManager))] = state;
    core->managerDic[std::type_index(typeid(BackEndManager))] = bm;
    core->isCoreReady = true;
    kx::GameObject* shell = kx::GameObject::Create("Lobby");
    shell->AddComponent<kx::AudioSource>()->playOnAwake = false;
    lobby = shell->AddComponent<LobbyUI>();
    lobby->uiGold = TextChild(shell, "Gold");
    lobby->uiCash = TextChild(shell, "Cash");
    // Made after the managers and the lobby shell, because building it ends with showing it, which
    // runs its setup.
    page = MakePage();
    harness_->Step();
  }

  /// A mail for every player, made on the operator side.
  std::string Mail(const std::string& code, std::int32_t count, const std::string& title = "Gift",
                   const std::string& expiry = "") {
    kx::svc::AdminPost post;
    post.title = title;
    post.content = "A gift for " + title;
    post.itemCode = code;
    post.itemCount = count;
    // One name per language, in a fixed order.
    post.itemName = {"선물", "Gift", "ギフト", "Подарок"};
    post.expirationDate = expiry;
    // An empty id means the server took no mail. It is reported here with the item code, since the
    // later checks on rows would fail with less to go on.
    const std::string id = Server().Mail().CreatePost(post);
    EXPECT_FALSE(id.empty()) << code;
    return id;
  }
  /// The client's fetch, answered.
  void Fetch() {
    // The answer does not come within the call, so two frames are stepped before the client's list
    // is read. The page is not refreshed by this; it has to be opened again.
    bm->GetPostListV2();
    harness_->Step(2);
  }
  /// The rows the page holds, by id.
  std::vector<std::string> RowIds() const {
    // Follows the order of the page's own map, which is also the order in which receive-all works
    // through the rows.
    std::vector<std::string> ids;
    for (const auto& [id, row] : page->dicItems) ids.push_back(id);
    return ids;
  }
  // Looks in the list from the client's last fetch, not on the server. To learn what the server
  // still holds, call Fetch() first.
  bool Listed(const std::string& id) const {
    for (const ReceivePostInfo& p : bm->receivePostInfos_Admin)
      if (p.id == id) return true;
    return false;
  }
  /// The asset row and the inventory rows a mail can change hold what the record holds.
  void ExpectServerMatchesRecord() {
    const auto assets = Rows("User_asset");
    // Exactly one asset row is required; with none, reading the front row below would be
    // undefined.
    ASSERT_EQ(assets.size(), 1u);
    // A missing or unreadable column becomes -1, which no balance equals, so it fails the
    // comparison instead of passing as zero.
    for (const auto& [column, value] : std::vector<std::pair<const char*, std::int64_t>>{
             {"gold", state->user.gold},
             {"cash", state->user.cash},
             {"valueKMD", state->user.brandValue_KMD}})
      EXPECT_EQ(ServerValue::Int64(assets.front(), column).value_or(-1), value) << column;
    const std::pair<const char*, const std::vector<InvenItem>*> tables[] = {
        {"WeaponPartItem_table", &state->user.invenWeaponPartItems},
        {"WheelItem_table", &state->user.invenWheelItems},
        {"BodyItem_table", &state->user.invenBodyItems},
        {"ToolItem_table", &state->user.invenToolItems}};
    for (const auto& [table, list] : tables) {
      // Rows may come back in another order than the record's, so both sides are sorted first.
      // Duplicates are kept: two tools with the same code must appear twice on both sides.
      std::vector<std::pair<std::string, std::int32_t>> server, record;
      for (const auto& row : Rows(table))
        server.emplace_back(ServerValue::Text(row, "itemcode").value_or("?"),
                            ServerValue::Int32(row, "parts").value_or(-1));
      for (const InvenItem& item : *list) record.emplace_back(item.itemcode, item.parts);
      std::sort(server.begin(), server.end());
      std::sort(record.begin(), record.end());
      EXPECT_EQ(server, record) << table;
    }
  }
  bool DetailShown() const { return page->objContents[0]->activeSelf(); }
  bool NoticeShown() const { return page->objNotice->activeSelf(); }
  // Gives -1 when the player has no asset row, so that case cannot be mistaken for an empty purse.
  std::int64_t ServerGold() {
    const auto rows = Rows("User_asset");
    return rows.empty() ? -1 : ServerValue::Int64(rows.front(), "gold").value_or(-1);
  }

  ResourceManager* rss = nullptr;
  LobbyUI* lobby = nullptr;
  PostPage* page = nullptr;
};

TEST_F(PostPageTest, AStandInMailIsListedWithItsDayAndValidityAndChosenFirst) {
  // The stand-in's clock: 2026-12-27 05:00 UTC, 14:00 on the game's clock.
  const std::string older = Mail("IT_NUT_001", 1, "Older", "2027-01-03T04:00:00.000Z");
  const std::string newer = Mail("IT_StarCandy_001", 1, "Newer", "2027-01-27T05:00:00.000Z");
  // Opening shows what the client has already fetched and does not ask the server itself, so the
  // two new mails are not there yet.
  page->OpenPage();
  EXPECT_TRUE(page->dicItems.empty()) << "nothing fetched yet";
  EXPECT_FALSE(DetailShown());

  Fetch();
  page->OpenPage();
  ASSERT_EQ(page->dicItems.size(), 2u);
  const GamePostItem* row = page->dicItems.at(older).Get();
  EXPECT_EQ(row->uiTitle->text, "Older");
  EXPECT_EQ(row->uiOnDate->text, "2026-12-27");
  // The remaining 23 hours do not make a seventh day.
  EXPECT_EQ(row->uiValidateDate->text, "유효기간 : 6일");  // 6 days 23 hours
  EXPECT_EQ(page->dicItems.at(newer)->uiValidateDate->text, "유효기간 : 30일");
  // The server lists the newest first; that one is chosen.
  EXPECT_EQ(page->currentSelectPost.Get(), page->dicItems.at(newer).Get());
  EXPECT_EQ(page->uiTitle->text, "Newer");
  EXPECT_EQ(page->uiDesc->text, "A gift for Newer");
  EXPECT_TRUE(DetailShown());
  // Choosing a row also switches it to its opened picture; the other row keeps its closed one.
  EXPECT_TRUE(page->dicItems.at(newer)->objOpen->activeSelf());
  EXPECT_FALSE(row->objOpen->activeSelf());

  // A row's button chooses it; opening again adds no second row for the same mail.
  row->uiBtn->onClick.Invoke();
  EXPECT_EQ(page->currentSelectPost.Get(), row);
  EXPECT_TRUE(row->objSelectMark->activeSelf());
  EXPECT_FALSE(page->dicItems.at(newer)->objSelectMark->activeSelf());
  page->OpenPage();
  page->OpenPage();
  EXPECT_EQ(page->dicItems.size(), 2u);
  EXPECT_EQ(page->contentsLayout->transform()->childCount(), 3u);  // the template and two rows
  // The two openings above chose the newest mail again, replacing the row clicked before. An
  // unknown id then leaves that choice alone.
  page->PostClick("no such mail");
  EXPECT_EQ(page->currentSelectPost.Get(), page->dicItems.at(newer).Get());
}

struct CardCase {
  const char* code;
  std::int32_t count;
  // The text on the card, which differs from the mail's count where an item carries its own
  // amount.
  const char* shownCount;
};

TEST_F(PostPageTest, EachKindOfRewardShowsItsPictureAndCount) {
  // Parts, wheels, bodies and tools show the count written in the mail. For IT codes that count is
  // ignored in favour of the item table: a mail of 7 IT_NUT_001 shows 1000, and one of 9
  // IT_ToolGacha_002 shows 3.
  const CardCase cases[] = {
      {"WP_KMD_001", 2, "2"},       {"WH_KMD_002", 3, "3"},    {"BD_KMD_02_001", 4, "4"},
      {"TO_WP_003", 5, "5"},        {"IT_NUT_001", 7, "1000"},  // the item's own amount
      {"IT_ToolGacha_002", 9, "3"},
  };
  // The code doubles as the title, because the ids are given out by the server and the rows have
  // to be found again by something known.
  for (const CardCase& c : cases) Mail(c.code, c.count, c.code);
  Fetch();
  page->OpenPage();
  ASSERT_EQ(page->dicItems.size(), std::size(cases));
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.code);
    std::string id;
    for (const auto& [rowId, row] : page->dicItems)
      if (row->title == c.code) id = rowId;
    // A marker that no picture uses, so a card left over from the previous case cannot pass for a
    // fresh one.
    page->rewardItemImage[0]->sprite = "before";
    page->PostClick(id);
    EXPECT_TRUE(page->rewardItem[0]->activeSelf());
    // Each mail carries one reward, so the second card has to be hidden.
    EXPECT_FALSE(page->rewardItem[1]->activeSelf());
    EXPECT_EQ(page->rewardItemCount[0]->text, c.shownCount);
    const std::string code = c.code;
    const std::string kind = code.substr(0, 2);
    // Takes the part between the first and second underscore: BD_KMD_02_001 gives KMD, found from
    // position 3 up to the next underscore. The tool and item pictures do not use it.
    const std::string brand = code.substr(3, code.find('_', 3) - 3);
    std::string picture;
    if (kind == "WP") picture = "Weapon\\WP_" + brand + "\\" + rss->GetWeaponInfo(code).itemImage;
    if (kind == "WH") picture = "Wheel\\WH_" + brand + "\\" + rss->GetWheelInfo(code).itemImage;
    if (kind == "BD") picture = "Body\\BD_" + brand + "\\" + rss->GetBodyInfo(code)->itemImage;
    if (kind == "TO") picture = "ToolItem\\" + rss->GetToolInfo(code).itemImage;
    if (kind == "IT") picture = "RewardItem\\" + rss->GetItemDescInfo(code)->itemImage;
    // The lookup can come back empty, so the picture is required to exist before its path is
    // compared.
    const auto sprite = rss->GetUIImage(picture);
    ASSERT_TRUE(sprite.has_value()) << picture;
    EXPECT_EQ(page->rewardItemImage[0]->sprite, sprite->path);
  }

  // A kind the page does not know (the client never lists one) shows its card as it was.
  ReceivePostInfo odd;
  odd.id = "odd";
  odd.title = "Odd";
  odd.onDate = odd.validateDate = "2026-12-27T05:00:00.000Z";
  odd.rewardItemList.push_back({"XX_Thing_001", 4, {}});
  // Handed straight to the page, past the client's fetch, since that route would not deliver a
  // reward of this kind.
  page->AddPostItem(odd);
  page->rewardItemImage[0]->sprite = "before";
  page->rewardItemCount[0]->text = "old";
  page->PostClick("odd");
  // The card is switched on even though its kind is unknown, but neither the picture nor the count
  // is written.
  EXPECT_TRUE(page->rewardItem[0]->activeSelf());
  EXPECT_EQ(page->rewardItemImage[0]->sprite, "before");
  EXPECT_EQ(page->rewardItemCount[0]->text, "old");
}

/// What a grant changes in the record, for the reward `code`.
using Measure = std::int64_t (*)(const UserData&, const std::string& code);

// Reads the first stack with the code and gives 0 when there is none, so a reward that starts a
// new stack is measured as a gain from zero.
std::int64_t PiecesIn(const std::vector<InvenItem>& list, const std::string& code) {
  for (const InvenItem& item : list)
    if (item.itemcode == code) return item.parts;
  return 0;
}
std::int64_t WeaponPieces(const UserData& u, const std::string& code) {
  return PiecesIn(u.invenWeaponPartItems, code);
}
std::int64_t WheelPieces(const UserData& u, const std::string& code) {
  return PiecesIn(u.invenWheelItems, code);
}
std::int64_t BodyPieces(const UserData& u, const std::string& code) {
  return PiecesIn(u.invenBodyItems, code);
}
// Tools do not stack: each is an entry of its own, so the entries are counted and their piece
// numbers ignored.
std::int64_t ToolsOf(const UserData& u, const std::string& code) {
  return std::count_if(u.invenToolItems.begin(), u.invenToolItems.end(),
                       [&code](const InvenItem& item) { return item.itemcode == code; });
}
// The code goes unused here, but the signature has to match Measure so that the function can stand
// in the grant table.
std::int64_t Gold(const UserData& u, const std::string&) {
  return u.gold;
}
std::int64_t Cash(const UserData& u, const std::string&) {
  return u.cash;
}
std::int64_t GreenStones(const UserData& u, const std::string&) {
  return u.brandValue_KMD;
}

TEST_F(PostPageTest, AReceivedMailGrantsByItsKindOnceAndLeavesTheServer) {
  struct Grant {
    const char* code;
    std::int32_t count;
    Measure measure;
    std::int64_t gain;
    const char* why;
  };
  // The gain is what the record must grow by, not what the mail says. Two IT_StarCandy_001 give 10
  // cash, and one IT_GreenStone_001 gives 10 stones, while four body pieces give exactly 4.
  const Grant grants[] = {
      {"WP_KMD_001", 2, WeaponPieces, 2, "onto the existing stack"},
      {"WH_KMD_002", 3, WheelPieces, 3, "the mail's count of pieces"},
      {"BD_KMD_02_001", 4, BodyPieces, 4, "the mail's count of pieces"},
      {"TO_WP_003", 3, ToolsOf, 3, "one tool per count"},
      {"IT_NUT_001", 7, Gold, 1000, "the item's own amount, not the count"},
      {"IT_StarCandy_001", 2, Cash, 10, "the item's own amount"},
      {"IT_GreenStone_001", 1, GreenStones, 10, "the item's own amount"},
  };
  // The weapon's piece stack exists already: the mail's pieces join it.
  state->AddWeaponItemPart("WP_KMD_001", state->NewItemId(), rss->GetStartLevel("WP_KMD_001"), 1);
  // Taken once the stack exists. The number must stay the same through the whole table: the weapon
  // grant joins the stack, and the other grants leave this list alone.
  const std::size_t weaponStacks = state->user.invenWeaponPartItems.size();
  for (const Grant& g : grants) {
    SCOPED_TRACE(std::string(g.code) + ": " + g.why);
    // A full copy, because the receive below changes the live record and the gain is the
    // difference between the two.
    const UserData before = state->user;
    const std::string id = Mail(g.code, g.count, g.code);
    Fetch();
    page->OpenPage();
    // Opening already chooses the first mail; clicking by id makes sure that this case's mail is
    // the one taken.
    page->PostClick(id);
    page->GetPost();
    EXPECT_EQ(g.measure(state->user, g.code), g.measure(before, g.code) + g.gain);
    EXPECT_EQ(state->user.invenWeaponPartItems.size(), weaponStacks);
    // The money bar and the server's rows follow at once.
    EXPECT_EQ(lobby->uiGold->text, kx::Format("{0:#,###}", state->user.gold));
    EXPECT_EQ(lobby->uiCash->text, kx::Format("{0:#,###}", state->user.cash));
    // Runs after each grant, so a reward kept only in memory is caught at the kind that caused it.
    ExpectServerMatchesRecord();
    // The row left; nothing is chosen; the server lists the mail no more.
    EXPECT_FALSE(page->dicItems.contains(id));
    EXPECT_FALSE(page->currentSelectPost);
    EXPECT_FALSE(DetailShown());
    EXPECT_FALSE(NoticeShown());
    Fetch();
    EXPECT_FALSE(Listed(id));
    // Nothing is granted twice: the page has no row to take, the server no mail.
    const UserData after = state->user;
    // Opening again and pressing both buttons has to leave the whole record as it was, not just
    // the value this case measures.
    page->OpenPage();
    page->GetPost();
    page->GetAllPost();
    EXPECT_EQ(state->user, after);
  }
}

TEST_F(PostPageTest, ReceiveAllTakesEveryMailOnceAndAReceiveLeavesNothingChosen) {
  Mail("IT_NUT_001", 1, "Nut");
  const std::string candy = Mail("IT_StarCandy_001", 1, "Candy");
  Mail("TO_WP_003", 2, "Tools");
  const std::string last = Mail("IT_NUT_001", 1, "Last");
  Fetch();
  page->OpenPage();
  ASSERT_EQ(page->dicItems.size(), 4u);
  // The starting balances, against which all later amounts in this test are counted.
  const std::int64_t gold = state->user.gold;
  const std::int64_t cash = state->user.cash;

  // Right after a receive no row is chosen: receive-all waits for a choice.
  page->PostClick(last);
  page->GetPost();
  EXPECT_EQ(state->user.gold, gold + 1000);
  EXPECT_FALSE(page->currentSelectPost);
  // With no row chosen this call returns without taking anything, which the three remaining rows
  // and the unchanged cash confirm.
  page->GetAllPost();
  EXPECT_EQ(page->dicItems.size(), 3u);
  EXPECT_EQ(state->user.cash, cash);

  // The choice only unlocks the button; which row it is does not limit what is taken.
  page->PostClick(candy);
  page->GetAllPost();
  EXPECT_TRUE(page->dicItems.empty());
  EXPECT_EQ(page->contentsLayout->transform()->childCount(), 1u) << "only the template stays";
  // One thousand came from the single receive above and one thousand from the remaining nut mail,
  // so the total shows that no mail was paid twice.
  EXPECT_EQ(state->user.gold, gold + 2000);
  EXPECT_EQ(state->user.cash, cash + 10);
  EXPECT_EQ(ToolsOf(state->user, "TO_WP_003"), 2);
  EXPECT_FALSE(DetailShown());
  EXPECT_EQ(lobby->uiCash->text, kx::Format("{0:#,###}", state->user.cash));
  EXPECT_EQ(ServerGold(), state->user.gold);
  Fetch();
  EXPECT_TRUE(bm->receivePostInfos_Admin.empty());
  // Opening with an empty list must neither bring rows back nor show the detail panel.
  page->OpenPage();
  EXPECT_TRUE(page->dicItems.empty());
  EXPECT_FALSE(DetailShown());
}

TEST_F(PostPageTest, AReceiptTheServerDoesNotConfirmGrantsNothing) {
  struct FailCase {
    const char* why;
    FaultKind kind;
  };
  // Two ways for the receipt to fail, which the page has to treat alike.
  for (const FailCase& c : {FailCase{"a server error", FaultKind::ServerError},
                            FailCase{"a refusal", FaultKind::Refusal}}) {
    SCOPED_TRACE(c.why);
    const std::string id = Mail("IT_NUT_001", 1, c.why);
    Fetch();
    page->OpenPage();
    page->PostClick(id);
    // Copied after the row is chosen and before the failing receive, so that any change comes from
    // the receive itself.
    const UserData before = state->user;
    const std::int64_t serverGold = ServerGold();
    // The armed failure is spent by the next receipt, which is why the second attempt further down
    // succeeds without disarming anything.
    Server().Faults().Arm(c.kind, "ReceivePost");
    page->GetPost();
    // The whole record is compared, so a grant made before the server's answer would be seen
    // whatever it touched.
    EXPECT_EQ(state->user, before);
    EXPECT_EQ(ServerGold(), serverGold);
    // The row stays chosen, the notice says so, the mail is still the player's.
    EXPECT_TRUE(page->dicItems.contains(id));
    // Keeping the row chosen lets the player press the same button again without another click.
    EXPECT_EQ(page->currentSelectPost.Get(), page->dicItems.at(id).Get());
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(Listed(id));
    // Tried again, it is taken and granted once.
    page->GetPost();
    EXPECT_EQ(state->user.gold, before.gold + 1000);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(page->dicItems.contains(id));
  }

  // A mail taken meanwhile elsewhere (another device) leaves its row ungranted.
  const std::string elsewhere = Mail("IT_NUT_001", 1, "Elsewhere");
  Fetch();
  page->OpenPage();
  // Taken directly on the server after the client's fetch, so the client still lists a mail the
  // server no longer has.
  ASSERT_TRUE(Server().Mail().ReceivePost(elsewhere).IsSuccess());
  const UserData before = state->user;
  page->PostClick(elsewhere);
  page->GetPost();
  EXPECT_EQ(state->user, before);
  // Here the row goes, unlike after a plain failure, because trying again could not succeed.
  EXPECT_FALSE(page->dicItems.contains(elsewhere));
  EXPECT_TRUE(NoticeShown());

  // So does a row whose mail a later fetch no longer lists, even when the server fails.
  const std::string expired = Mail("IT_NUT_001", 1, "Expired");
  Fetch();
  page->OpenPage();
  ASSERT_TRUE(Server().Mail().ReceivePost(expired).IsSuccess());
  // The new list lacks the mail, but the page has not been opened again, so its old row is still
  // there to be clicked.
  Fetch();
  ASSERT_FALSE(Listed(expired));
  page->PostClick(expired);
  // With the server failing, the row's removal cannot rest on its answer; it has to follow from
  // the client's own list.
  Server().Faults().Arm(FaultKind::ServerError, "ReceivePost");
  page->GetPost();
  // The copy from the previous part still holds, because neither of the two vanished mails may
  // have granted anything.
  EXPECT_EQ(state->user, before);
  EXPECT_FALSE(page->dicItems.contains(expired));
}

TEST_F(PostPageTest, ReceiveAllGrantsTheConfirmedMailsOnlyAndKeepsTheOthers) {
  const std::string a = Mail("IT_NUT_001", 1, "A");
  Mail("IT_StarCandy_001", 1, "B");
  const std::string c = Mail("IT_NUT_001", 1, "C");
  Fetch();
  page->OpenPage();
  const std::int64_t gold = state->user.gold;
  const std::int64_t cash = state->user.cash;
  // The page takes its rows in id order: the first receipt fails.
  ASSERT_EQ(RowIds().front(), a);
  // A count of 1 fails a single receipt. The first row, a, uses it up, and the two after it are
  // confirmed.
  Server().Faults().Arm(FaultKind::ServerError, "ReceivePost", 1);
  page->GetAllPost();
  // One failure does not stop the run: the rows behind it are still taken, and only the failed one
  // stays.
  EXPECT_EQ(RowIds(), std::vector<std::string>{a});
  EXPECT_EQ(state->user.gold, gold + 1000);  // c only
  EXPECT_EQ(state->user.cash, cash + 10);
  EXPECT_TRUE(NoticeShown());
  // Receive-all clears the choice even though a row is left, so that row has to be clicked before
  // the button works again.
  EXPECT_FALSE(page->currentSelectPost);
  EXPECT_EQ(ServerGold(), state->user.gold);
  Fetch();
  // The server agrees with the page: the mail whose receipt failed was not used up there.
  ASSERT_EQ(bm->receivePostInfos_Admin.size(), 1u);
  EXPECT_EQ(bm->receivePostInfos_Admin[0].id, a);

  page->PostClick(a);
  // Choosing a row takes the notice from the failed run away.
  EXPECT_FALSE(NoticeShown());
  page->GetAllPost();
  EXPECT_TRUE(page->dicItems.empty());
  // One thousand from c in the first run and one thousand from a in this one.
  EXPECT_EQ(state->user.gold, gold + 2000);
}

TEST_F(PostPageTest, WithoutALoginThePageShowsNoMailAndItsButtonsDoNothing) {
  Mail("IT_NUT_001", 1);
  Fetch();
  // Makes sure there is a mail to hide. With an empty list, the empty page below would say nothing
  // about the login.
  ASSERT_FALSE(bm->receivePostInfos_Admin.empty());
  // The flag is dropped without clearing the fetched list, so the page itself has to refuse to
  // show it.
  bm->bmLogIn = false;
  const UserData before = state->user;
  page->OpenPage();
  EXPECT_TRUE(page->dicItems.empty());
  EXPECT_FALSE(DetailShown());
  // The page still opens with its backdrop, just without any mails.
  EXPECT_TRUE(page->objMainLobby->activeSelf());
  page->GetPost();
  page->GetAllPost();
  // Called directly as well, so the grant step is checked without a choice and without a login.
  page->GetPostRewardItem();
  EXPECT_EQ(state->user, before);

  // Rows shown while logged in are not taken after a logout.
  bm->bmLogIn = true;
  page->OpenPage();
  ASSERT_EQ(page->dicItems.size(), 1u);
  bm->bmLogIn = false;
  page->GetPost();
  page->GetAllPost();
  // The row stays where it is: a logout blocks the receive but does not clear a page already
  // filled.
  EXPECT_EQ(page->dicItems.size(), 1u);
  EXPECT_EQ(state->user, before);
}

}  // namespace
