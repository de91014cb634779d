// The quests page of the shipped lobby: the rows of the three tabs as their counters and taken
// flags put them, claims with their grants and server writes, receive-all judged by the last
// sync, the reward slots a quest leaves empty, the tab and lobby dots, the tabs and the back
// button, and the daily and weekly cycles seen from the page (kx::Clock pinned, moved by days).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/clock.h"
#include "engine/text/format.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_ui.h"
#include "lobby/quest_get_item_pop.h"
#include "lobby/quest_item.h"
#include "lobby/quest_page.h"
#include "state/state_manager.h"
#include "tests/lobby/lobby_clock_fixture.h"
#include "tests/support/input_script.h"

namespace {

const std::string kPage = "Lobby/Pages/QuestPage";
const std::string kContent = kPage + "/Content";

/// A game server that writes down what the player-state holder sends.
class QuestSends final : public NullStateServerSync {
 public:
  // The line list is borrowed, not owned: each override appends to the vector the fixture holds as
  // `sent`, so a test can read it or clear it between steps. The login answer is fixed for the
  // life of the object, and a test that wants the other answer installs a new one.
  QuestSends(std::vector<std::string>* lines, bool loggedIn) : lines_(lines), loggedIn_(loggedIn) {}
  bool IsLoggedIn() const override { return loggedIn_; }
  // The server's time is taken from the state holder's own clock helper, so the server and the
  // device never disagree about the day in these tests.
  std::optional<kx::DateTime> GetBackendServerTime() override {
    return StateManager::DeviceTimePlus9();
  }
  // The line reads "quest key interval index taken" or "... open". The claim test compares the
  // whole string, so a change of wording or order here has to be made there too.
  void UpdateQuestInfo(const MainQuestData& q, int interval, int index) override {
    lines_->push_back("quest " + q.key + " " + std::to_string(interval) + " " +
                      std::to_string(index) + (q.isClear ? " taken" : " open"));
  }
  void UpdateQuestCount(const MainQuest&) override { lines_->push_back("counts"); }
  // Only gold and exp are written down, as they stand at the moment of the call. An operation that
  // changes another currency, or adds 0, therefore still leaves a line, but one that may equal the
  // line before it.
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back("asset gold=" + std::to_string(u.gold) + " exp=" + std::to_string(u.exp));
  }
  void InsertItem(ETableName, const InvenItem& item) override {
    lines_->push_back("insert " + item.itemcode);
  }
  void UpdateItem(ETableName, const InvenItem& item) override {
    lines_->push_back("update " + item.itemcode);
  }

 private:
  std::vector<std::string>* lines_;
  bool loggedIn_;
};

class QuestPageTest : public LobbyClockTest {
 protected:
  // The order matters. The tutorial flags and the GameEngine object have to be in place before the
  // scene loads, because the lobby looks at them as it starts. The page pointers are read only
  // after the load and three frames, when the scene's objects have registered themselves as
  // instances.
  void SetUp() override {
    LobbyClockTest::SetUp();
    state->user.firstExample.lobby_Tuto0 = true;  // the first visit's gift is behind us
    state->user.firstExample.lobby_Tuto1 = true;  // and the lobby's first-visit tutorial
    // Entered from a running game: the scene's developer boot copy drops itself.
    kx::GameObject* engine = kx::GameObject::Create("GameEngine");
    engine->SetTag("GameEngine");
    // Loading a scene destroys the objects of the one before, so the engine object has to be kept
    // explicitly or it would be gone when the lobby looks for it.
    kx::Object::DontDestroyOnLoad(engine);
    touch = std::make_unique<kx::test::TouchDriver>(*h);
    ASSERT_TRUE(h->LoadScene("Lobby"));
    h->Step(3);
    lobby = LobbyUI::instance.Get();
    page = QuestPage::instance.Get();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(lobby->CurrentPageName(), "MainLobby");
  }

  MainQuest& Quests() { return state->user.mainQuest; }
  const ResourceManager& Tables() { return *services.rss; }
  // The key has to exist in the quest table. The check is an EXPECT because gtest's fatal ASSERT
  // macros do not compile in a function that returns a value; the key is printed to tell which
  // lookup failed.
  const QuestData& Data(const std::string& key) {
    const QuestData* row = Tables().GetQuestData(key);
    EXPECT_NE(row, nullptr) << key;
    return *row;
  }

  /// Row `i` of tab 0 daily, 1 weekly, 2 main.
  QuestItem* Row(int tab, int i) {
    // Any tab other than 0 or 1 means the main list. The index goes through at(), so a row that
    // does not exist throws instead of reading past the list.
    const auto& rows = tab == 0 ? page->dailyLists : tab == 1 ? page->weeklyLists : page->mainLists;
    return rows.at(static_cast<std::size_t>(i)).Get();
  }
  // This reads the button's own flag, not whether it is visible on screen, so a row can be checked
  // while its list or the whole page is hidden.
  static bool ButtonShown(const QuestItem* row) { return row->objGetBtn->activeSelf(); }
  static float TitleAlpha(const QuestItem* row) { return row->questTitleText->color.a; }

  void Open() {
    lobby->OpenPage("QuestPage");
    h->Step();
  }
  // Goes through a real tap, so the page must already be open. The frame after it lets the chosen
  // list appear and its rows sync. A failed tap leaves only this helper, not the test that called
  // it.
  void ShowTab(const char* tab) {
    ASSERT_TRUE(touch->TapObject(kContent + "/Tabs/" + tab));
    h->Step();
  }
  // The state holder takes ownership of the new server. Lines already in `sent` stay there, so
  // call this after any setup whose writes should not be recorded.
  void SendTo(bool loggedIn) {
    state->SetServerSync(std::make_unique<QuestSends>(&sent, loggedIn));
  }
  /// Every daily slot's counter at its quest's target (the complete quest's too when `all`).
  void DailyAtTargets(bool all) {
    // Only the record is written; the rows do not know of it until they sync, so callers open the
    // page or sync afterwards. Slot 5, the complete quest, is left alone without `all` because its
    // counter is meant to rise through the claims of the other five.
    for (std::size_t i = 0; i < Quests().dailyCount.size(); ++i)
      if (all || i < 5) Quests().dailyCount[i] = Data(Quests().dailyQuest[i].key).targetValue;
  }

  std::unique_ptr<kx::test::TouchDriver> touch;
  LobbyUI* lobby = nullptr;
  QuestPage* page = nullptr;
  std::vector<std::string> sent;
};

// --- the content -------------------------------------------------------------------------------

TEST_F(QuestPageTest, EveryRowNamesItsQuestAndHasRoomForItsRewards) {
  ASSERT_EQ(page->dailyLists.size(), Quests().dailyQuest.size());
  ASSERT_EQ(page->weeklyLists.size(), Quests().weeklyQuest.size());
  ASSERT_EQ(page->mainLists.size(), 19u);
  for (int tab = 0; tab < 2; ++tab) {
    const auto& rows = tab == 0 ? page->dailyLists : page->weeklyLists;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const QuestItem* row = rows[i].Get();
      SCOPED_TRACE(row->key);
      // In the daily and weekly tabs `count` is the row's fixed slot number. In the main tab the
      // same field is the position inside the quest chain and moves with each claim.
      EXPECT_EQ(row->count, static_cast<int>(i));
      EXPECT_EQ(row->eQuestType, EQuestType::None);
      const std::string& slotKey =
          tab == 0 ? Quests().dailyQuest[i].key : Quests().weeklyQuest[i].key;
      EXPECT_EQ(row->key, slotKey) << "the row shows its slot's quest";
      ASSERT_NE(Tables().GetQuestData(row->key), nullptr);
      EXPECT_NE(Tables().GetQuestText(Data(row->key).eQuestType), nullptr);
    }
  }
  // A main row's index equals the numeric value of its quest type, which is what lets other tests
  // find a row by casting the enum.
  for (int kind = 0; kind < 19; ++kind) {
    const QuestItem* row = Row(2, kind);
    EXPECT_EQ(static_cast<int>(row->eQuestType), kind);
    EXPECT_NE(Tables().GetQuestText(row->eQuestType), nullptr) << kind;
    EXPECT_NE(Tables().GetQuestData(row->key), nullptr) << kind;
    EXPECT_FALSE(row->questTitleText->text.empty()) << "kind " << kind << " has quests";
    EXPECT_TRUE(std::any_of(
        Tables().questInfo.mainQuestData.begin(), Tables().questInfo.mainQuestData.end(),
        [&](const QuestData& q) { return static_cast<int>(q.eQuestType) == kind; }))
        << "kind " << kind << " has a non-empty list";
  }
  // No quest has more rewards than a row shows.
  const QuestInfo& info = Tables().questInfo;
  for (const auto* list : {&info.dailyQuestData, &info.weeklyQuestData, &info.mainQuestData})
    for (const QuestData& q : *list) {
      // Counts the slots a quest needs. A currency or exp of 0 takes no slot, but an item takes
      // one as soon as its key is set, even with amount 0. A quest with exp, star candy and one
      // item key needs 3.
      std::size_t n = 0;
      for (std::int32_t v : {q.playerExpValue, q.nutValue, q.starValue, q.brandValue_KMD,
                             q.brandValue_IMT, q.brandValue_288, q.brandValue_SVH})
        n += v != 0 ? 1 : 0;
      for (const std::string& k : q.itemKeys) n += k.empty() ? 0 : 1;
      EXPECT_LE(n, Row(0, 0)->itemImages.size()) << q.key;
    }
  // Every reward code a row can show has its display row.
  for (const char* code : {"IT_Exp_001", "IT_NUT_001", "IT_StarCandy_001", "IT_GreenStone_001",
                           "IT_RedStone_001", "IT_YellowStone_001", "IT_PurpleStone_001"})
    EXPECT_NE(Tables().GetItemDescInfo(code), nullptr) << code;
}

// --- rows ----------------------------------------------------------------------------------------

TEST_F(QuestPageTest, ADailyRowShowsItsCounterItsTakenLookAndItsButton) {
  // The button needs both conditions: the counter at its target and the reward not yet taken. The
  // cases vary them separately. Slot 0 has a target of 1, so its first case reads "( 1/1 )" with a
  // button and its third reads the same without one.
  const struct {
    const char* what;
    int slot;
    int counterFromTarget;  // the counter, as target + this
    bool taken;
    bool button;
  } cases[] = {
      {"counter at target", 0, 0, false, true},
      {"counter one below", 3, -1, false, false},
      {"taken, counter at target", 0, 0, true, false},
      {"taken, counter above", 3, 4, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto slot = static_cast<std::size_t>(c.slot);
    const int target = Data(Quests().dailyQuest[slot].key).targetValue;
    Quests().dailyCount[slot] = target + c.counterFromTarget;
    Quests().dailyQuest[slot].isClear = c.taken;
    QuestItem* row = Row(0, c.slot);
    // The counter and flag were written straight into the record, so the row has to be synced by
    // hand before its texts and button mean anything.
    row->SyncText();
    EXPECT_EQ(ButtonShown(row), c.button);
    EXPECT_EQ(row->isValueClear, c.button);
    // The counter is shown as it is, not capped: four above the target is printed as target + 4.
    EXPECT_EQ(row->questDetailCountText->text, "( " + std::to_string(target + c.counterFromTarget) +
                                                   "/" + std::to_string(target) + " )");
    const float alpha = c.taken ? 0.5f : 1.0f;
    EXPECT_EQ(TitleAlpha(row), alpha);
    EXPECT_EQ(row->questDetailText->color.a, alpha);
    EXPECT_EQ(row->questDetailCountText->color.a, alpha);
    EXPECT_EQ(row->itemImages[0]->color.a, alpha);
  }
}

TEST_F(QuestPageTest, RowsDrawTheirTextsAndRewardsFromTheQuestTable) {
  // Daily slot 5 (the complete quest): exp, star candy and one item, in the table's order.
  QuestItem* row = Row(0, 5);
  const QuestData& q = Data(row->key);
  const QuestText* text = Tables().GetQuestText(q.eQuestType);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(row->questTitleText->text, text->titleText[0]);
  EXPECT_EQ(row->questDetailText->text,
            text->firstText[0] + " " + std::to_string(q.targetValue) + text->lastText[0]);
  // The expected icon name below is built directly from the item key. This check pins down the
  // kind of key for which that holds.
  ASSERT_EQ(q.itemKeys[0].substr(0, 3), "IT_");
  const std::vector<std::string> codes = {"IT_Exp_001", "IT_StarCandy_001", q.itemKeys[0]};
  const std::vector<std::string> icons = {"RewardItem\\UI_Icon_EXP", "RewardItem\\IT_StarCandy_001",
                                          "RewardItem\\" + q.itemKeys[0]};
  const std::vector<std::int32_t> amounts = {q.playerExpValue, q.starValue, q.itemValues[0]};
  for (std::size_t s = 0; s < codes.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(row->itemCodes[s], codes[s]);
    EXPECT_EQ(row->itemCounts[s]->text, "x" + std::to_string(amounts[s]));
    const auto sprite = Tables().GetUIImage(icons[s]);
    ASSERT_TRUE(sprite.has_value()) << icons[s];
    EXPECT_EQ(row->itemImages[s]->sprite, sprite->path);
  }
  // The nut's code differs from its icon name.
  QuestItem* nutRow = Row(0, 0);
  // Slot 0 of this row is exp, so the nut sits in slot 1. Its code is spelled with NUT and its
  // icon with Nut, so an icon name built from the code would not find the picture.
  EXPECT_EQ(nutRow->itemCodes[1], "IT_NUT_001");
  EXPECT_EQ(nutRow->itemImages[1]->sprite, Tables().GetUIImage("RewardItem\\IT_Nut_001")->path);
}

TEST_F(QuestPageTest, MainChainsWalkToTheirFirstOpenEntry) {
  Open();
  ShowTab("MainTab");
  // A reference to the live chain, not a copy, so the flags read further down are the ones the
  // claims have just set.
  const std::vector<MainQuestData>& weapon = Quests().weaponUpQuest;
  ASSERT_GE(weapon.size(), 3u);
  const int second = Data(weapon[1].key).targetValue;
  const int last = Data(weapon.back().key).targetValue;

  // A total past the next entry's target: one claim moves on to a claimable entry, which a
  // receive-all takes only on its second press.
  Quests().nowWpUpCount = second;
  QuestItem* row = Row(2, 0);
  row->SyncText();
  // Although the total already covers the second entry, the row stays on the first one that is not
  // taken. Entries are claimed one by one and completed ones are never skipped.
  EXPECT_EQ(row->count, 0);
  ASSERT_TRUE(row->isValueClear);
  row->QuestClearBtn();
  EXPECT_TRUE(weapon[0].isClear);
  EXPECT_EQ(row->count, 1);
  EXPECT_EQ(row->key, weapon[1].key);
  EXPECT_TRUE(row->isValueClear) << "the next entry is complete at once";
  Quests().nowWpUpCount = last;  // every entry complete
  row->SyncText();
  page->AllRewardReceive();
  EXPECT_TRUE(weapon[1].isClear);
  EXPECT_FALSE(weapon[2].isClear) << "one entry per press";
  EXPECT_EQ(row->count, 2);
  EXPECT_TRUE(ButtonShown(row));

  // Every entry taken: the last one in the taken look, the total still counting.
  for (const MainQuestData& q : weapon) const_cast<MainQuestData&>(q).isClear = true;
  // With nothing left to claim, the index stays on the last entry and does not run past the end of
  // the chain. The total is 7 above the last target and is shown uncapped beside it.
  Quests().nowWpUpCount = last + 7;
  row->SyncText();
  EXPECT_EQ(row->count, static_cast<int>(weapon.size()) - 1);
  EXPECT_FALSE(ButtonShown(row));
  EXPECT_FALSE(row->isValueClear);
  EXPECT_EQ(TitleAlpha(row), 0.5f);
  EXPECT_EQ(row->questDetailCountText->text,
            "( " + std::to_string(last + 7) + "/" + std::to_string(last) + " )");
}

TEST_F(QuestPageTest, TheMapClearDetailNamesChaptersAndItsProgressStages) {
  std::vector<MainQuestData>& chain = Quests().mapClearQuest;
  const auto at30 = std::find_if(chain.begin(), chain.end(), [&](const MainQuestData& q) {
    return Data(q.key).targetValue == 30;
  });
  ASSERT_NE(at30, chain.end());
  // Taking every entry before the one with target 30 makes that entry the first open one, so the
  // sync below lands on it.
  for (auto it = chain.begin(); it != at30; ++it) it->isClear = true;
  Quests().nowMapClearCount = 12;
  QuestItem* row = Row(2, static_cast<int>(EQuestType::MapClear));
  row->SyncText();
  const QuestText* text = Tables().GetQuestText(EQuestType::MapClear);
  // The detail counts chapters, the progress counts stages: a target of 30 appears as "3" in the
  // sentence, while the counter text keeps the raw "12/30".
  EXPECT_EQ(row->questDetailText->text, text->firstText[0] + " 3" + text->lastText[0]);
  EXPECT_EQ(row->questDetailCountText->text, "( 12/30 )");
  EXPECT_FALSE(ButtonShown(row));
}

// --- claims --------------------------------------------------------------------------------------

TEST_F(QuestPageTest, AClaimGrantsItsRewardsAndSendsTheTakenFlagWhileLoggedIn) {
  Open();
  // Installed after the page is open, so that the first recorded line can only come from the
  // claim.
  SendTo(true);
  UserData& user = state->user;
  const std::int64_t gold = user.gold, kmd = user.brandValue_KMD;
  const std::int32_t exp = user.exp;
  Quests().dailyCount[0] = 1;
  QuestItem* row = Row(0, 0);
  row->SyncText();
  const QuestData& q = Data(row->key);
  ASSERT_TRUE(touch->TapObject(kContent + "/DailyList/Rows/Row_0/GetBtn"));
  h->Step();
  EXPECT_TRUE(Quests().dailyQuest[0].isClear);
  EXPECT_EQ(Quests().dailyCount[5], 1) << "the complete quest counts the claim";
  EXPECT_EQ(user.exp, exp + q.playerExpValue);
  // The nut reward is paid into the account's gold, which is also the amount the lobby's gold
  // label shows.
  EXPECT_EQ(user.gold, gold + q.nutValue);
  EXPECT_EQ(user.brandValue_KMD, kmd + q.brandValue_KMD);
  EXPECT_EQ(lobby->uiGold->text, kx::Format("{0:#,###}", user.gold));
  EXPECT_FALSE(ButtonShown(row));
  EXPECT_EQ(TitleAlpha(row), 0.5f);
  // The taken flag of that slot, then one asset row per currency operation (nut, star candy
  // and the four stones, those of amount 0 included), each carrying the exp added first.
  ASSERT_FALSE(sent.empty());
  // The two numbers are the interval, 0 for daily, and the slot index, also 0 here. The flag goes
  // out before any of the asset rows.
  EXPECT_EQ(sent.front(), "quest " + q.key + " 0 0 taken");
  const std::string asset =
      "asset gold=" + std::to_string(user.gold) + " exp=" + std::to_string(exp + q.playerExpValue);
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& l) { return l.rfind("asset", 0) == 0; }),
            6);
  // Only the last asset row is compared, because it is the one that must match the account as it
  // stands after the whole claim.
  EXPECT_EQ(sent.back(), asset);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "counts"), 0) << "the counters wait";

  // A second press (the button is gone, but a script may still call it) grants nothing.
  sent.clear();
  row->QuestClearBtn();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(user.gold, gold + q.nutValue);
}

TEST_F(QuestPageTest, AClaimWhileNotLoggedInSendsNothing) {
  SendTo(false);
  DailyAtTargets(false);
  Quests().weeklyCount[0] = Data(Quests().weeklyQuest[0].key).targetValue;
  Quests().nowWpUpCount = 1;
  // The counters were written directly and the page was never opened, so this call brings all
  // three lists up to date. It keeps the counters, otherwise the claims below would find nothing
  // complete.
  page->QuestReset();
  Row(0, 0)->QuestClearBtn();
  Row(1, 0)->QuestClearBtn();
  Row(2, 0)->QuestClearBtn();
  // The claims still take effect in the local record; being logged out only stops the sending.
  EXPECT_TRUE(Quests().dailyQuest[0].isClear);
  EXPECT_TRUE(Quests().weeklyQuest[0].isClear);
  EXPECT_TRUE(Quests().weaponUpQuest[0].isClear);
  EXPECT_TRUE(sent.empty());
}

TEST_F(QuestPageTest, ItemRewardsOfAmountZeroShowXZeroAndGrantNothing) {
  // The weekly tool quest's item made a tool of amount 0 and a second item of amount 3.
  QuestData& q = services.rss->questInfo.weeklyQuestData[3];
  ASSERT_EQ(q.key, Quests().weeklyQuest[3].key);
  q.itemKeys = {"TO_WP_001", "IT_ToolGacha_001", ""};
  q.itemValues = {0, 3, 0};
  const std::size_t tools = state->user.invenToolItems.size();
  Quests().weeklyCount[3] = q.targetValue;
  Open();
  ShowTab("WeeklyTab");
  QuestItem* row = Row(1, 3);
  ASSERT_TRUE(row->isValueClear);
  // The first item follows two other rewards, hence slot 2. Its key alone earns it a slot, which
  // shows "x0".
  EXPECT_EQ(row->itemCodes[2], "TO_WP_001");
  EXPECT_EQ(row->itemCounts[2]->text, "x0");
  EXPECT_EQ(row->itemCodes[3], "IT_ToolGacha_001");
  page->AllRewardReceive();
  EXPECT_EQ(state->user.invenToolItems.size(), tools) << "no tool for amount 0";
  // An amount of 0 is shown in the row but never gathered, so it does not reach the list the
  // pop-up is filled from.
  EXPECT_EQ(std::count(page->getItemCodes.begin(), page->getItemCodes.end(), "TO_WP_001"), 0);
  EXPECT_EQ(page->dicGetItems["IT_ToolGacha_001"], 3);

  // A tool of amount 2 is two tools.
  q.itemValues = {2, 3, 0};
  Quests().weeklyQuest[3].isClear = false;
  // Clearing the flag alone is not enough: a claim is judged by what the last sync stored, and
  // that still says taken.
  row->SyncText();
  row->QuestClearBtn();
  // Tools do not stack. Each one is its own inventory entry, so an amount of 2 adds two entries.
  EXPECT_EQ(state->user.invenToolItems.size(), tools + 2);
}

TEST_F(QuestPageTest, ReceiveAllJudgesEachRowByItsLastSyncAndSumsTheRewards) {
  // Done before opening, so the daily rows pick up the new counters as they appear and need no
  // separate sync.
  DailyAtTargets(false);
  Open();
  QuestGetItemPop* pop = page->questGetItemPop.Get();
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(touch->TapObject(kContent + "/AllBtn"));
  h->Step();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Quests().dailyQuest[i].isClear) << i;
  EXPECT_FALSE(Quests().dailyQuest[5].isClear) << "its counter reached the target in this press";
  // Each of the five claims adds 1 here. Row 5 had last synced at 0 when the press began, so it
  // was passed over, and it is claimable only now, for the next press.
  EXPECT_EQ(Quests().dailyCount[5], 5);
  EXPECT_TRUE(Row(0, 5)->isValueClear);
  EXPECT_TRUE(page->objDailyDot->activeSelf());
  ASSERT_TRUE(pop->objPopUp->activeSelf());

  // The pop-up lists each code once with the sum of the claims, in first-gathered order.
  std::vector<std::string> codes;
  std::int64_t nuts = 0;
  for (int i = 0; i < 5; ++i) nuts += Data(Quests().dailyQuest[i].key).nutValue;
  // Slots that are not used stay in the list, null or inactive, so they are filtered out before
  // the order is compared.
  for (const auto& slot : pop->questItems)
    if (slot && slot->gameObject()->activeSelf()) codes.push_back(slot->itemCode);
  EXPECT_EQ(codes, page->getItemCodes);
  EXPECT_EQ(codes.front(), "IT_Exp_001");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "IT_NUT_001"), 1);
  const auto nutSlot = std::find(codes.begin(), codes.end(), "IT_NUT_001") - codes.begin();
  EXPECT_EQ(pop->questItems[static_cast<std::size_t>(nutSlot)]->itemCount->text,
            "x" + std::to_string(nuts));
  pop->CloseQuestGetItemPop();

  // The second press takes the complete quest; then nothing is left, and a press that finds
  // nothing opens nothing.
  page->AllRewardReceive();
  EXPECT_TRUE(Quests().dailyQuest[5].isClear);
  EXPECT_FALSE(page->objDailyDot->activeSelf());
  EXPECT_EQ(page->getItemCodes.front(), "IT_Exp_001");
  // Closed by hand so that the last check proves the empty press opened nothing, rather than
  // finding the pop-up of this press still on screen.
  pop->CloseQuestGetItemPop();
  page->AllRewardReceive();
  // The gathered codes are cleared even by a press that claims nothing, so results of an earlier
  // press do not linger.
  EXPECT_TRUE(page->getItemCodes.empty());
  EXPECT_FALSE(pop->objPopUp->activeSelf());
}

TEST_F(QuestPageTest, TwoStarCandyQuestsOfOneReceiveAllShowOneSlotWithTheSum) {
  Open();
  ShowTab("WeeklyTab");
  std::int32_t stars = 0;
  for (std::size_t i = 0; i < Quests().weeklyQuest.size(); ++i) {
    const QuestData& q = Data(Quests().weeklyQuest[i].key);
    // A skipped slot gets neither a full counter nor a share in the sum, which keeps the expected
    // total equal to what can be claimed.
    if (q.starValue == 0 || i == 10) continue;
    Quests().weeklyCount[i] = q.targetValue;
    stars += q.starValue;
  }
  // The weekly rows already synced when the tab appeared, before the counters were raised. Without
  // another sync the receive-all would judge them by the old values.
  page->ResetSyncQuestList();
  page->AllRewardReceive();
  // Guards the test itself: if slot 5 were the only giver of star candy, a single entry would
  // prove nothing about merging.
  ASSERT_GT(stars, Data(Quests().weeklyQuest[5].key).starValue) << "two quests give star candy";
  EXPECT_EQ(std::count(page->getItemCodes.begin(), page->getItemCodes.end(), "IT_StarCandy_001"),
            1);
  EXPECT_EQ(page->dicGetItems["IT_StarCandy_001"], stars);
}

// --- the reward slots a quest leaves empty -------------------------------------------------------

TEST_F(QuestPageTest, SlotsAfterTheLastRewardAreHiddenAndAnswerNoPress) {
  Open();
  ShowTab("MainTab");
  // The weapon chain's third entry has five rewards, the fourth fewer.
  const std::vector<MainQuestData>& weapon = Quests().weaponUpQuest;
  Quests().weaponUpQuest[0].isClear = Quests().weaponUpQuest[1].isClear = true;
  Quests().nowWpUpCount = Data(weapon[2].key).targetValue;
  QuestItem* row = Row(2, 0);
  row->SyncText();
  ASSERT_EQ(row->count, 2);
  const std::size_t slots = row->itemImages.size();
  // Rewards fill the slots from the front, so a code in the last slot means all are in use. The
  // claim then moves to an entry with fewer, and leftovers of this one would show.
  ASSERT_FALSE(row->itemCodes[slots - 1].empty()) << "every slot filled";
  row->QuestClearBtn();
  ASSERT_EQ(row->count, 3);
  std::size_t filled = 0;
  while (filled < slots && !row->itemCodes[filled].empty()) ++filled;
  ASSERT_LT(filled, slots);
  for (std::size_t s = 0; s < slots; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(row->itemImages[s]->gameObject()->activeSelf(), s < filled);
    // The amount label is checked through its parents as well, because it may be hidden by the
    // slot around it and not by its own flag.
    EXPECT_EQ(row->itemCounts[s]->gameObject()->activeInHierarchy(), s < filled);
    EXPECT_EQ(row->itemCodes[s].empty(), s >= filled);
  }
  InfoPop* info = InfoPop::instance.Get();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(touch->TapObject(kContent + "/MainList/Rows/Row_0/Rewards/Reward_0"));
  h->Step();
  EXPECT_TRUE(info->gameObject()->activeSelf()) << "a filled slot opens the information";
  info->CloseInfoPop();
  // A hidden slot cannot be tapped, so its handler is called directly. The pop-up was closed just
  // before, which gives the next check its meaning.
  row->InfoBtnClick(static_cast<int>(slots) - 1);
  EXPECT_FALSE(info->gameObject()->activeSelf()) << "an empty slot opens nothing";
}

// --- dots, tabs and the way back -----------------------------------------------------------------

TEST_F(QuestPageTest, DotsLightForClaimableRowsAndOpeningThePageClearsTheLobbyDot) {
  Quests().nowCombatPointCount = 0;  // the starter machine's power completes a main quest
  Quests().weeklyCount[0] = Data(Quests().weeklyQuest[0].key).targetValue;
  page->QuestReset();
  lobby->RedDotCheck();
  EXPECT_TRUE(lobby->objQuestDot->activeSelf());
  EXPECT_FALSE(page->objDailyDot->activeSelf());
  EXPECT_TRUE(page->objWeeklyDot->activeSelf());
  EXPECT_FALSE(page->objMainDot->activeSelf());

  ASSERT_TRUE(touch->TapObject("Lobby/LeftSideBar/QuestTap"));
  h->Step();
  EXPECT_EQ(lobby->CurrentPageName(), "QuestPage");
  // Opening the page puts out the lobby's dot although the weekly reward is still unclaimed. The
  // dots on the tabs follow the claims instead.
  EXPECT_FALSE(lobby->objQuestDot->activeSelf());
  EXPECT_TRUE(h->Find("Lobby/Pages/MainLobby")->activeSelf()) << "kept under the quests page";

  // A claim on the weekly tab puts its dot out.
  ShowTab("WeeklyTab");
  EXPECT_EQ(page->questTapIndex, 1);
  ASSERT_TRUE(touch->TapObject(kContent + "/WeeklyList/Rows/Row_0/GetBtn"));
  h->Step();
  EXPECT_TRUE(Quests().weeklyQuest[0].isClear);
  EXPECT_FALSE(page->objWeeklyDot->activeSelf());
}

TEST_F(QuestPageTest, TabsShowOneListWhoseRowsSyncAsTheyAppearAndBackLeavesForTheMainPage) {
  Open();
  const struct {
    const char* tab;
    int index;
  } tabs[] = {{"WeeklyTab", 1}, {"MainTab", 2}, {"DailyTab", 0}};
  // The page opens on the daily list, so the daily tab comes last: that way every tap in the loop
  // is a real change of tab.
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    // A counter moved while the list was hidden shows once the tab is chosen.
    Quests().dailyCount[0] = 1;
    Quests().weeklyCount[0] = Data(Quests().weeklyQuest[0].key).targetValue;
    Quests().nowWpUpCount = 1;
    ShowTab(t.tab);
    EXPECT_EQ(page->questTapIndex, t.index);
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(page->objQuestList[static_cast<std::size_t>(j)]->activeSelf(), j == t.index);
    EXPECT_TRUE(ButtonShown(Row(t.index, 0)));
    // Back to zero, so the next round's counters are written only after this tab was chosen and
    // before the next one is. The button can then come only from the sync on appearing.
    Quests().dailyCount[0] = 0;
    Quests().weeklyCount[0] = 0;
    Quests().nowWpUpCount = 0;
  }
  ASSERT_TRUE(touch->TapObject(kPage + "/Back"));
  h->Step();
  EXPECT_EQ(lobby->CurrentPageName(), "MainLobby");
  EXPECT_TRUE(h->Find("Lobby/Pages/MainLobby")->activeSelf());
  EXPECT_FALSE(h->Find(kPage)->activeSelf());
}

// --- the cycles seen from the page ---------------------------------------------------------------

TEST_F(QuestPageTest, DailyRowsOpenAgainAfterADayAndWeeklyRowsAfterAWednesday) {
  // Monday: daily slot 0 and weekly slot 0 claimed.
  Quests().dailyCount[0] = 1;
  Quests().weeklyCount[0] = Data(Quests().weeklyQuest[0].key).targetValue;
  Open();
  Row(0, 0)->SyncText();
  Row(0, 0)->QuestClearBtn();
  // Opening the page shows the daily list only, so the hidden weekly row has not synced and must
  // be told to before it can be claimed.
  Row(1, 0)->SyncText();
  Row(1, 0)->QuestClearBtn();
  ASSERT_TRUE(Quests().dailyQuest[0].isClear);
  ASSERT_TRUE(Quests().weeklyQuest[0].isClear);

  // The weekly slot reopens only on Wednesday. Thursday shows that the reset happens once: the
  // slot claimed again on Wednesday stays taken the day after.
  const struct {
    const char* day;
    bool dailyOpen;
    bool weeklyOpen;
  } days[] = {{"Tuesday", true, false}, {"Wednesday", true, true}, {"Thursday", true, false}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    // The arguments are days, hours, minutes and seconds, so this moves the pinned clock by
    // exactly one day.
    kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
    page->SyncMainLobby();  // the main page's entry runs the cycles
    h->Step(2);
    ASSERT_EQ(lobby->CurrentPageName(), "MainLobby");
    EXPECT_EQ(!Quests().dailyQuest[0].isClear, d.dailyOpen);
    EXPECT_EQ(!Quests().weeklyQuest[0].isClear, d.weeklyOpen);
    // The rows were redrawn by the reset, not only the record.
    EXPECT_EQ(TitleAlpha(Row(0, 0)), d.dailyOpen ? 1.0f : 0.5f);
    // The cycle sets the counter back as well as the flag: it stood at 1 after the claim and reads
    // 0 of 1 the next day.
    EXPECT_EQ(Row(0, 0)->questDetailCountText->text, "( 0/1 )");
    EXPECT_EQ(TitleAlpha(Row(1, 0)), d.weeklyOpen ? 1.0f : 0.5f);
    // Claim both again for the next day.
    Open();
    Quests().dailyCount[0] = 1;
    // On Tuesday the weekly slot is still taken, so its claim below changes nothing. From
    // Wednesday on it takes the reopened slot again.
    Quests().weeklyCount[0] = Data(Quests().weeklyQuest[0].key).targetValue;
    Row(0, 0)->SyncText();
    Row(0, 0)->QuestClearBtn();
    Row(1, 0)->SyncText();
    Row(1, 0)->QuestClearBtn();
  }
}

}  // namespace
