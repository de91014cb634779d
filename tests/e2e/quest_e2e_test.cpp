// The quests page as a player goes through it, in local-save and in server mode: from the title
// into the lobby, the day's upgrades, adverts and boss kills bring the daily counters to their
// targets; the page is opened and claimed by an input script (the format of kxm --input-script):
// receive-all twice on the daily tab (the complete quest waits for the second press), the
// weapon chain on the main tab and, a day later, the weekly weapon quest. The next day's main
// page opens the daily rows again, the Wednesday after it the weekly rows. In server mode the
// player's "QuestInfo_table", "User_asset" and "Item_table" rows match the record after each
// step. kx::Clock is pinned (the server stand-in follows it).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/clock.h"
#include "engine/text/format.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "lobby/quest_item.h"
#include "lobby/quest_page.h"
#include "services/server_value.h"
#include "state/back_end_manager.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kPage = "Lobby/Pages/QuestPage";
const std::string kContent = kPage + "/Content";
const std::string kGotItems = "Lobby/Popups/QuestGetItemPop/Pop";

class QuestE2E : public lobby_e2e::LobbyRunTest {
 protected:
  static constexpr int kGap = 5;  // frames between scripted taps

  StateManager& State() { return *Core::STATE(); }
  MainQuest& Quests() { return State().user.mainQuest; }
  QuestPage* Page() { return QuestPage::instance.Get(); }

  /// From the title into the lobby's main page, the tutorials behind the player. `again`: a
  /// relaunch of the same player (the saves and the server stand-in's rows kept).
  void IntoTheLobby(bool server, bool again = false) {
    Boot(server, /*tutorial=*/true, KeptFolder());
    if (server && !again)
      FirstLoginThroughTheTitle("Pilot");
    else
      ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
    PassStoryAndLobbyTutorial(/*gift=*/true);
    TapByScript({"Canvas/Touch"}, 2);
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
    harness->Step(10);
  }

  /// Back to the main page (its entry runs the day's cycles), then the quests page again.
  void ThroughTheMainPage() {
    TapByScript({kPage + "/Back"}, kGap);
    ASSERT_TRUE(MainPageSettled());
    harness->Step(10);
    // The claims' exp may have made a level: its pop-up is closed as a player would.
    const std::string levelUp = "Lobby/Popups/LevelUpPop";
    if (Shown(levelUp)) TapByScript({levelUp + "/Panel/Content/OkBtn"}, kGap);
    ASSERT_FALSE(Shown(levelUp));
    TapByScript({"Lobby/LeftSideBar/QuestTap"}, kGap);
    ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "QuestPage");
  }

  /// Server mode: the player's rows against the record. Every quest entry's taken flag, the
  /// asset row and the ticket stacks.
  void ServerMatchesRecord(const std::string& when) {
    SCOPED_TRACE(when);
    if (!GetParam()) return;
    kx::svc::TableService& tables = Core::BM()->services()->Server().Tables();
    const auto rows = [&](const char* table, kx::svc::Where where) {
      const kx::svc::Reply reply = tables.Get(table, where, 100, "");
      EXPECT_TRUE(reply.IsSuccess()) << table;
      return reply.Body()["rows"];
    };
    const auto slotRow = [&](const MainQuestData& q, int interval, std::size_t index) {
      kx::svc::Where where;
      where.Equal("key", q.key);
      const auto found = rows("QuestInfo_table", where);
      for (const auto& row : found)
        if (ServerValue::Int32(row, "intervalType") == interval &&
            ServerValue::Int32(row, "index") == static_cast<std::int32_t>(index)) {
          EXPECT_EQ(ServerValue::Flag(row, "isClear"), q.isClear) << q.key;
          return;
        }
      ADD_FAILURE() << "no QuestInfo_table row for " << q.key << " " << interval << " " << index;
    };
    for (std::size_t i = 0; i < Quests().dailyQuest.size(); ++i)
      slotRow(Quests().dailyQuest[i], 0, i);
    for (std::size_t i = 0; i < Quests().weeklyQuest.size(); ++i)
      slotRow(Quests().weeklyQuest[i], 1, i);
    for (const MainQuestData& q : Quests().weaponUpQuest) {
      kx::svc::Where where;
      where.Equal("key", q.key);
      const auto found = rows("QuestInfo_table", where);
      ASSERT_EQ(found.size(), 1u) << q.key;
      EXPECT_EQ(ServerValue::Flag(found[0], "isClear"), q.isClear) << q.key;
    }

    const UserData& u = State().user;
    const auto asset = rows("User_asset", kx::svc::Where());
    ASSERT_EQ(asset.size(), 1u);
    for (const auto& [column, value] :
         std::vector<std::pair<const char*, std::int64_t>>{{"gold", u.gold},
                                                           {"cash", u.cash},
                                                           {"exp", u.exp},
                                                           {"valueKMD", u.brandValue_KMD},
                                                           {"valueIMT", u.brandValue_IMT},
                                                           {"value288", u.brandValue_288},
                                                           {"valueSVH", u.brandValue_SVH}})
      EXPECT_EQ(ServerValue::Int64(asset[0], column).value_or(-1), value) << column;

    // The table exists once its first row was written.
    const kx::svc::Reply itemReply = tables.Get("Item_table", kx::svc::Where(), 100, "");
    if (!itemReply.IsSuccess()) {
      EXPECT_TRUE(u.invenItems.empty()) << itemReply.Body().dump();
      return;
    }
    const auto items = itemReply.Body()["rows"];
    ASSERT_EQ(items.size(), u.invenItems.size());
    for (const InvenItem& item : u.invenItems) {
      bool found = false;
      for (const auto& row : items)
        if (ServerValue::Text(row, "itemcode") == item.itemcode) {
          found = true;
          EXPECT_EQ(ServerValue::Int64(row, "value").value_or(-1), item.value) << item.itemcode;
        }
      EXPECT_TRUE(found) << item.itemcode;
    }
  }
};

TEST_P(QuestE2E, CountersReachTargetsClaimsGrantAndTheDayAndWeekOpenTheRowsAgain) {
  IntoTheLobby(GetParam());
  StateManager& state = State();
  const ResourceManager& rss = *Core::RSS();

  // The day's play: an upgrade of each part, two adverts, three bosses.
  state.AddWeaponUpCount();
  state.AddBodyUpCount();
  state.AddWheelUpCount();
  state.AddWatchAdCount();
  state.AddWatchAdCount();
  state.AddBossKillCount(3);
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(Quests().dailyCount[static_cast<std::size_t>(i)],
              rss.GetQuestData(Quests().dailyQuest[static_cast<std::size_t>(i)].key)->targetValue)
        << i;

  // The page opens on the daily tab; its rows sync as they appear.
  TapByScript({"Lobby/LeftSideBar/QuestTap"}, kGap);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "QuestPage");
  ASSERT_TRUE(Shown(kContent + "/DailyList/Rows/Row_0/GetBtn"));

  // Receive-all: slots 0 to 4, then the complete quest on the second press.
  const std::int64_t gold = state.user.gold;
  TapByScript({kContent + "/AllBtn"}, kGap);
  ASSERT_TRUE(Shown(kGotItems));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Quests().dailyQuest[static_cast<std::size_t>(i)].isClear);
  EXPECT_FALSE(Quests().dailyQuest[5].isClear);
  EXPECT_TRUE(Shown(kContent + "/Tabs/DailyTab/Dot"));
  std::int64_t nuts = 0;
  for (int i = 0; i < 5; ++i)
    nuts += rss.GetQuestData(Quests().dailyQuest[static_cast<std::size_t>(i)].key)->nutValue;
  EXPECT_EQ(state.user.gold, gold + nuts);
  EXPECT_EQ(LobbyUI::instance->uiGold->text, kx::Format("{0:#,###}", state.user.gold));
  ServerMatchesRecord("after the first receive-all");
  TapByScript({kGotItems + "/Panel/Close", kContent + "/AllBtn"}, kGap);
  EXPECT_TRUE(Quests().dailyQuest[5].isClear);
  EXPECT_FALSE(Shown(kContent + "/Tabs/DailyTab/Dot"));
  const std::string ticket = rss.GetQuestData(Quests().dailyQuest[5].key)->itemKeys[0];
  bool held = false;
  for (const InvenItem& item : state.user.invenItems) held = held || item.itemcode == ticket;
  EXPECT_TRUE(held) << ticket;
  ServerMatchesRecord("after the complete quest");

  // The weapon chain on the main tab: its first entry, by its own button.
  TapByScript({kGotItems + "/Panel/Close", kContent + "/Tabs/MainTab",
               kContent + "/MainList/Rows/Row_0/GetBtn"},
              kGap);
  EXPECT_TRUE(Quests().weaponUpQuest[0].isClear);
  EXPECT_EQ(Page()->mainLists[0]->key, Quests().weaponUpQuest[1].key);
  ServerMatchesRecord("after the main claim");

  // Tuesday: the daily rows are open again and redrawn; the week's weapon quest is reached.
  kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
  ThroughTheMainPage();
  for (const MainQuestData& q : Quests().dailyQuest) EXPECT_FALSE(q.isClear) << q.key;
  TapByScript({kContent + "/Tabs/DailyTab"}, kGap);
  EXPECT_FALSE(Shown(kContent + "/DailyList/Rows/Row_0/GetBtn"));
  EXPECT_EQ(TextAt(kContent + "/DailyList/Rows/Row_0/Progress"), "( 0/1 )");
  EXPECT_EQ(Page()->dailyLists[0]->questTitleText->color.a, 1.0f);
  ServerMatchesRecord("Tuesday");
  const int weekly = rss.GetQuestData(Quests().weeklyQuest[0].key)->targetValue;
  while (Quests().weeklyCount[0] < weekly) state.AddWeaponUpCount();
  TapByScript({kContent + "/Tabs/WeeklyTab", kContent + "/WeeklyList/Rows/Row_0/GetBtn"}, kGap);
  EXPECT_TRUE(Quests().weeklyQuest[0].isClear);
  EXPECT_EQ(Page()->weeklyLists[0]->questTitleText->color.a, 0.5f);
  ServerMatchesRecord("the weekly claim");

  // Wednesday: the weekly rows open again.
  kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
  ThroughTheMainPage();
  EXPECT_FALSE(Quests().weeklyQuest[0].isClear);
  EXPECT_EQ(Quests().weeklyCount[0], 0);
  TapByScript({kContent + "/Tabs/WeeklyTab"}, kGap);
  EXPECT_EQ(TextAt(kContent + "/WeeklyList/Rows/Row_0/Progress"),
            "( 0/" + std::to_string(weekly) + " )");
  EXPECT_EQ(Page()->weeklyLists[0]->questTitleText->color.a, 1.0f);
  ServerMatchesRecord("Wednesday");

  // Server mode: a relaunch reads the same quests back from the server.
  if (!GetParam()) return;
  const MainQuest before = Quests();
  const std::int64_t goldBefore = state.user.gold;
  IntoTheLobby(true, /*again=*/true);
  EXPECT_EQ(Quests().dailyQuest, before.dailyQuest);
  EXPECT_EQ(Quests().weeklyQuest, before.weeklyQuest);
  EXPECT_EQ(Quests().weaponUpQuest, before.weaponUpQuest);
  EXPECT_EQ(State().user.gold, goldBefore);
  TapByScript({"Lobby/LeftSideBar/QuestTap", kContent + "/Tabs/MainTab"}, kGap);
  EXPECT_EQ(Page()->mainLists[0]->key, before.weaponUpQuest[1].key) << "the chain moved on";
}

INSTANTIATE_TEST_SUITE_P(BothModes, QuestE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
