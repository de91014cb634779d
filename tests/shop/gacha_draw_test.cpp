// The gacha draw on the shop page of a booted game, in both modes (the parameter: true for server
// mode, the draws then come from the stand-in's probability tables): what each draw charges and
// grants, the refusals, the free tool draw, every failure leaving the player record as before
// the press, and the draws' spread over a pool. kx::Clock is pinned, kx::Random seeded.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/warning_pop.h"
#include "services/fault_injector.h"
#include "shop/gacha_reaction.h"
#include "shop/shop_item.h"
#include "shop/shop_page.h"
#include "state/back_end_manager.h"
#include "state/e_table_name.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

using kx::svc::FaultKind;

const std::string kGacha = "Lobby/Pages/ShopPage/Content/List2";

class GachaDrawTest : public lobby_e2e::LobbyRunTest {
 protected:
  bool Server() const { return GetParam(); }

  void OpenShop() {
    StartAtTitle();
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
    LobbyUI::instance->OpenPage("ShopPage");
    harness->Step(3);
    ASSERT_NE(Page(), nullptr);
  }
  static ShopPage* Page() { return ShopPage::instance.Get(); }
  static StateManager* State() { return Core::STATE(); }
  kx::svc::GameServer& GameServer() { return Core::BM()->services()->Server(); }

  /// Presses a draw and runs it to its end, the result closed as soon as it shows.
  void Draw(int type, int maxFrames = 60) {
    Page()->Click_Gacha(type);
    ASSERT_TRUE(RunDrawToItsEnd(maxFrames));
  }
  bool RunDrawToItsEnd(int maxFrames) {
    const bool ended = harness->RunUntil(
        [] {
          if (GachaReaction* reaction = Page()->gachaReaction.Get()) reaction->ClickCheckEnd();
          return !Page()->gachaCheck;
        },
        maxFrames);
    harness->Step(2);
    return ended;
  }
  static std::string Warning() {
    const WarningPop* pop = WarningPop::instance.Get();
    if (pop == nullptr || !pop->gameObject()->activeSelf()) return "";
    return pop->descriptionText->key;
  }
  static void CloseWarning() {
    if (WarningPop* pop = WarningPop::instance.Get()) pop->CloseWarningPop();
  }
  /// Sets the stack of `code` to `count` tickets (-1: no stack).
  static void SetTickets(const std::string& code, int count) {
    std::vector<InvenItem>& items = State()->user.invenItems;
    std::erase_if(items, [&](const InvenItem& i) { return i.itemcode == code; });
    if (count < 0) return;
    InvenItem stack;
    stack.id = State()->NewItemId();
    stack.itemcode = code;
    stack.value = count;
    items.push_back(stack);
    State()->PushItem(ETableName::Item_table, stack, true);  // the server holds its row too
  }
  static int Tickets(const std::string& code) {
    for (const InvenItem& i : State()->user.invenItems)
      if (i.itemcode == code) return i.value;
    return -1;
  }
  /// Cards granted since `before`: one per new tool, one per 30 pieces of anything else.
  static int CardsGranted(const UserData& before) {
    const UserData& u = State()->user;
    const auto pieces = [](const UserData& d) {
      int n = 0;
      for (const auto* list :
           {&d.invenWeaponPartItems, &d.invenBodyItems, &d.invenWheelItems, &d.invenGeneralItems})
        for (const InvenItem& i : *list) n += i.parts;
      return n;
    };
    const int tools = static_cast<int>(u.invenToolItems.size() - before.invenToolItems.size());
    return tools + (pieces(u) - pieces(before)) / 30;
  }
};

TEST_P(GachaDrawTest, EachDrawChargesItsPriceAndGrantsEveryCard) {
  OpenShop();
  struct Case {
    const char* name;
    int type;
    bool free;  // firstToolGacha unset
    const char* ticket;
    int tickets;  // -1: no stack
    int cash, gold;
    // After:
    int ticketsLeft;  // -1: no stack
    int cashLeft, goldLeft;
    const char* warning;
    int cards;  // cards granted (0: refused)
  };
  const char* general = "IT_GeneralGacha_001";
  const char* tool = "IT_ToolGacha_001";
  const char* imt = "IT_IMTGacha_001";
  const std::vector<Case> cases{
      {"free tool draw with nothing", 4, true, tool, -1, 0, 0, -1, 0, 0, "", 1},
      {"tool one-draw once the free one is gone", 4, false, tool, -1, 99, 0, -1, 99, 0,
       "WarningDesc_StarCandy", 0},
      {"tool one-draw on a ticket", 4, false, tool, 2, 0, 0, 1, 0, 0, "", 1},
      {"general eleven on ten tickets", 2, false, general, 12, 5000, 0, 2, 5000, 0, "", 11},
      {"general eleven on exactly ten", 2, false, general, 10, 0, 0, -1, 0, 0, "", 11},
      {"brand eleven with nine tickets pays star candy", 14, false, imt, 9, 1000, 0, 9, 0, 0, "",
       11},
      {"brand eleven with nine tickets and 999", 14, false, imt, 9, 999, 0, 9, 999, 0,
       "WarningDesc_StarCandy", 0},
      {"brand one-draw on the last ticket", 13, false, imt, 1, 0, 0, -1, 0, 0, "", 1},
      {"one-draw on exactly 100 star candy", 1, false, general, -1, 100, 0, -1, 0, 0, "", 1},
      {"tool eleven on star candy", 5, false, tool, 3, 1000, 0, 3, 0, 0, "", 11},
      {"nut one-draw on exactly 10,000", 9, false, "", -1, 0, 10000, -1, 0, 0, "", 1},
      {"nut eleven one short", 24, false, "", -1, 0, 99999, -1, 0, 99999, "WarningDesc_Nut", 0},
      {"nut eleven", 22, false, "", -1, 7, 100000, -1, 7, 0, "", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData& u = State()->user;
    u.firstExample.firstToolGacha = !c.free;
    u.cash = c.cash;
    u.gold = c.gold;
    if (*c.ticket) SetTickets(c.ticket, c.tickets);
    CloseWarning();
    const UserData before = u;
    Draw(c.type);
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_EQ(CardsGranted(before), c.cards);
    EXPECT_EQ(u.cash, c.cashLeft);
    EXPECT_EQ(u.gold, c.goldLeft);
    if (*c.ticket) {
      EXPECT_EQ(Tickets(c.ticket), c.ticketsLeft);
    }
    const bool paidStar = c.cards > 0 && c.cash != c.cashLeft;
    const bool paidNut = c.cards > 0 && c.gold != c.goldLeft;
    EXPECT_EQ(u.mainQuest.nowSpendStarCount - before.mainQuest.nowSpendStarCount,
              paidStar ? c.cash - c.cashLeft : 0);
    EXPECT_EQ(u.mainQuest.nowSpendNutCount - before.mainQuest.nowSpendNutCount,
              paidNut ? c.gold - c.goldLeft : 0);
    // Only a server draw of the general pool counts summons, by its cards.
    const bool general_pool = c.type == 1 || c.type == 2;
    EXPECT_EQ(u.mainQuest.nowSummonsCount - before.mainQuest.nowSummonsCount,
              Server() && general_pool && c.cards > 0 ? c.cards : 0);
    // Any draw that ran ends the free one; a refused one leaves it.
    EXPECT_EQ(u.firstExample.firstToolGacha, !c.free || c.cards > 0);
    if (c.cards == 0) {
      EXPECT_EQ(u, before);
    }
    EXPECT_FALSE(Page()->gachaCheck);
    EXPECT_FALSE(Page()->isProceeding);
  }
  // The labels of a pool whose last tickets a draw took show the star-candy prices.
  auto* imtBox = harness->Find(kGacha + "/Detail1/Pools/IMT_Star")->GetComponent<CouponCheck>();
  EXPECT_EQ(imtBox->eachText->text, "100");
  EXPECT_EQ(imtBox->groupText->text, "1,000");
  // Eleven tools drawn in one frame carry eleven distinct ids, none an id already owned.
  std::set<std::int64_t> ids;
  std::size_t owned = 0;
  for (const auto* list : {&State()->user.invenToolItems, &State()->user.invenWeaponPartItems,
                           &State()->user.invenBodyItems, &State()->user.invenWheelItems,
                           &State()->user.invenGeneralItems, &State()->user.invenItems,
                           &State()->user.invenWeaponItems})
    for (const InvenItem& i : *list) {
      ids.insert(i.id);
      ++owned;
    }
  EXPECT_EQ(ids.size(), owned);
}

TEST_P(GachaDrawTest, APressWhileADrawRunsAndATypeOutsideTheTwentyDoNothing) {
  OpenShop();
  UserData& u = State()->user;
  u.firstExample.firstToolGacha = true;
  u.cash = 1000;
  const UserData before = u;
  for (const int type : {0, 3, 6, 7, 8, 25, -1}) {
    Page()->Click_Gacha(type);
    EXPECT_FALSE(Page()->gachaCheck) << type;
  }
  harness->Step(3);
  EXPECT_EQ(u, before);
  Page()->Click_Gacha(1);
  EXPECT_TRUE(Page()->gachaCheck);
  Page()->Click_Gacha(1);  // ignored: one draw only
  ASSERT_TRUE(RunDrawToItsEnd(60));
  EXPECT_EQ(u.cash, 900);
}

TEST_P(GachaDrawTest, AFailedDrawLeavesThePlayerAsBeforeThePressAndThePageUsable) {
  OpenShop();
  UserData& u = State()->user;
  BackEndManager* bm = Core::BM();
  GachaRateInfo::Pool savedPool;
  const auto tables = Server() ? bm->dicGachaTable : decltype(bm->dicGachaTable){};
  struct Case {
    const char* name;
    int type;
    bool server;  // the mode the failure belongs to
    std::function<void()> fault;
    std::function<void()> mend;
    int frames;
    const char* error;  // the log line the failure writes
  };
  const std::vector<Case> cases{
      {"a pool without a server table", 2, true,
       [&] { bm->dicGachaTable.erase("ALL_General_Star"); }, [&] { bm->dicGachaTable = tables; },
       10, "GetDicGachaTable: no probability table"},
      {"a failed one-draw after the tool price was taken", 4, true,
       [&] { GameServer().Faults().Arm(FaultKind::ServerError, "Draw", 1); },
       [&] { GameServer().Faults().Clear(); }, 10, "GetProbablityGachaItem: the draw of "},
      {"a failed eleven-draw after the summons were counted", 2, true,
       [&] { GameServer().Faults().Arm(FaultKind::Refusal, "DrawMany", 1); },
       [&] { GameServer().Faults().Clear(); }, 10, "GetProbablityGachaItemMulti"},
      {"a reply with a code that cannot be granted", 4, true,
       [&] {
         ASSERT_TRUE(GameServer().Probability().SetTable("ALL_Tool_Star", {{"TO_NOPE_999", 1}}));
         bm->GetGachaTableList();
       },
       [&] {
         ASSERT_TRUE(GameServer().Probability().SetTable("ALL_Tool_Star", {{"TO_WP_039", 1}}));
         bm->GetGachaTableList();
       },
       10, "cannot be granted"},
      {"no reply within ten seconds", 1, true, [&] { bm->SetEnabled(false); },
       [&] { bm->SetEnabled(true); }, 700, "Gacha: no reply from the server"},
      {"an empty local list", 12, false,
       [&] { Core::RSS()->gachaRateInfo.gacha_IMT_Nut.swap(savedPool); },
       [&] { Core::RSS()->gachaRateInfo.gacha_IMT_Nut.swap(savedPool); }, 10,
       "the local list of ALL_IMT_Nut is empty"},
  };
  for (const Case& c : cases) {
    if (c.server != Server()) continue;
    SCOPED_TRACE(c.name);
    harness->ExpectError(c.error);
    if (Server()) harness->ExpectError("GetProbablityGachaItem: ");
    u.firstExample.firstToolGacha = true;
    u.cash = 5000;
    u.gold = 200000;
    SetTickets("IT_GeneralGacha_001", 10);
    CloseWarning();
    c.fault();
    const UserData before = u;
    Page()->Click_Gacha(c.type);
    if (c.frames > 100) {
      harness->Step(540);  // nine seconds: still waiting
      EXPECT_TRUE(Page()->gachaCheck);
    }
    ASSERT_TRUE(harness->RunUntil([] { return !Page()->gachaCheck; }, c.frames));
    harness->Step(2);
    EXPECT_EQ(Warning(), "WarningDesc_GachaFailed");
    EXPECT_EQ(u, before);
    if (Server()) {
      EXPECT_TRUE(bm->gachaList.empty());
      EXPECT_FALSE(bm->isGachaProcessing);
    }
    // Mended, the same press draws.
    c.mend();
    CloseWarning();
    const UserData ready = u;
    Draw(c.type);
    EXPECT_EQ(Warning(), "");
    EXPECT_GT(CardsGranted(ready), 0);
  }
}

// The local draw picks uniformly over the pool's list ("percent" is only shown); the server
// weighs by its table, which comes from the same pool rows.
TEST_P(GachaDrawTest, ManyToolDrawsSpreadUniformlyLocallyAndByTheTableOnTheServer) {
  OpenShop();
  harness->SeedRandom(2026);
  UserData& u = State()->user;
  u.firstExample.firstToolGacha = true;
  SetTickets("IT_ToolGacha_001", -1);
  const GachaRateInfo::Pool& pool = Core::RSS()->gachaRateInfo.gacha_Tool_Star;
  ASSERT_FALSE(pool.empty());
  constexpr int kDraws = 100;
  u.cash = 1000 * kDraws;
  const std::size_t tools = u.invenToolItems.size();
  for (int i = 0; i < kDraws; ++i) Draw(5);
  ASSERT_EQ(u.invenToolItems.size(), tools + 11 * kDraws);
  std::map<std::string, int> drawn;
  for (std::size_t i = tools; i < u.invenToolItems.size(); ++i)
    ++drawn[u.invenToolItems[i].itemcode];
  // Grouped by percent (the rows of one grade share theirs): each group's share of the picks.
  std::map<float, std::pair<int, double>> groups;  // percent -> rows, picks
  double total = 0;
  for (const GachaItemRate& row : pool) {
    auto& g = groups[row.percent];
    g.first += 1;
    g.second += drawn[row.itemCode];
    total += row.percent;
  }
  const double picks = 11.0 * kDraws;
  for (const auto& [percent, g] : groups) {
    SCOPED_TRACE(percent);
    const double expected =
        Server() ? g.first * percent / total : static_cast<double>(g.first) / pool.size();
    EXPECT_NEAR(g.second / picks, expected, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, GachaDrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
