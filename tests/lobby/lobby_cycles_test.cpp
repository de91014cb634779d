// The lobby's day, week and month cycles on a pinned clock: tokens, attendance, the once-a-period
// offers, the daily and weekly quests and the subscription's star candy, visit by visit. Days,
// weeks and months pass by moving kx::Clock; the server stand-in runs on the same clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/clock.h"
#include "foundation/boot/core.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/lobby_links.h"
#include "lobby/lobby_ui.h"
#include "services/game_server/time_text.h"
#include "services/server_value.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"
#include "tests/state/back_end_fixture.h"
#include "tests/state/state_test_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

/// Counts the quest page's redraws.
class QuestPageLinks final : public LobbyLinks {
 public:
  // The counter belongs to the fixture and is only borrowed here, so the links have to be
  // uninstalled before the fixture goes away.
  explicit QuestPageLinks(int* resets) : resets_(resets) {}
  void QuestReset() override { ++*resets_; }

 private:
  int* resets_;
};

/// The device's clock set so that the game's clock (UTC plus 9 hours) shows this moment.
void GoTo(int year, int month, int day, int hour = 12, int minute = 0) {
  // The nine hours come off so that DeviceTimePlus9 reads the arguments back. GoTo(2026, 12, 29,
  // 8) sets the device to 23:00 UTC on the 28th.
  kx::Clock::SetNow(
      kx::DateTime(year, month, day, hour, minute, 0, 0, kx::DateTimeKind::Utc).AddHours(-9));
}

// Asks whether each quest holds the given value, so a half-cleared list fails for both true and
// false. An empty list passes either way.
bool AllClear(const auto& quests, bool clear) {
  for (const MainQuestData& q : quests)
    if (q.isClear != clear) return false;
  return true;
}

class LobbyCyclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything is stamped, because StampAll below records this moment as the time of
    // the last reset.
    GoTo(2026, 12, 28);  // a Monday
    h = std::make_unique<kx::test::Harness>();
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    state->FirstRunUserSetting();
    // With each stamp at Monday noon no cycle is due yet, so whatever a test sees change comes
    // from the moves of the clock it makes itself.
    StampAll(StateManager::DeviceTimePlus9());
    iap = kx::GameObject::Create("InAppManager")->AddComponent<InAppManager>();
    services.core->managerDic[std::type_index(typeid(InAppManager))] = iap;
    lobby = kx::GameObject::Create("LobbyUI")->AddComponent<LobbyUI>();
    lobby->objWarhornPop = kx::GameObject::Create("WarhornPop");
    // Hidden first, so that finding it active after a visit proves that the visit opened it.
    lobby->objWarhornPop->SetActive(false);
    LobbyLinks::Install(std::make_unique<QuestPageLinks>(&questResets));
  }
  void TearDown() override {
    // Drops the links that point at questResets while the fixture is still alive. The clock goes
    // back to real time last, since it is static and a pinned moment would carry over into the
    // next test.
    LobbyLinks::Install(nullptr);
    h.reset();
    kx::Clock::UseRealTime();
  }

  void StampAll(kx::DateTime t) {
    TimeRecord& r = state->timeRecord;
    r.tokenUtcTime = r.attendanceTime = r.canAdsTime = r.needPackTime = r.hurryPackTime = t;
    r.warhornTime = r.dayQuestTime = r.weekQuestTime = t;
  }
  /// The main page's opening runs the first four; its subscription routine the fifth.
  void Visit() {
    lobby->GameDateSync();
    lobby->AttendanceCycleSync();
    lobby->PackageCycleSync();
    lobby->QuestCycleSync();
    lobby->WarhornCycleSync();
  }
  // Puts the quests into a state no reset leaves behind: every flag set and every counter above
  // zero. Cleared flags and zeroed counters afterwards can then only come from a reset.
  void TakeQuests() {
    for (MainQuestData& q : state->user.mainQuest.dailyQuest) q.isClear = true;
    for (MainQuestData& q : state->user.mainQuest.weeklyQuest) q.isClear = true;
    state->user.mainQuest.dailyCount.fill(2);
    state->user.mainQuest.weeklyCount.fill(5);
  }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
  InAppManager* iap = nullptr;
  LobbyUI* lobby = nullptr;
  int questResets = 0;
  std::vector<std::string> calls;
};

TEST_F(LobbyCyclesTest, TheFirstVisitOfANewDayResetsTheDayAndASecondVisitThatDayChangesNothing) {
  UserData& user = state->user;
  // Seven is above the daily three, which shows that the reset sets the number and does not top it
  // up: the expected value is 3, not 7 or 10.
  user.challengerToken = 7;  // bought ones
  user.purchaseTokenCount = 1;
  user.attendanceCount = 4;
  TakeQuests();
  iap->warhornSubscribe = true;
  const std::int64_t cash = user.cash;

  // Only 20 hours after the Monday noon stamps: the daily cycles go by the calendar day and do not
  // wait for 24 hours to pass.
  GoTo(2026, 12, 29, 8);  // Tuesday morning
  Visit();
  EXPECT_EQ(user.challengerToken, 3);
  EXPECT_EQ(user.purchaseTokenCount, 3);
  EXPECT_EQ(user.attendanceCount, 5);
  EXPECT_TRUE(AllClear(user.mainQuest.dailyQuest, false));
  EXPECT_EQ(user.mainQuest.dailyCount, (std::array<std::int32_t, 6>{}));
  EXPECT_TRUE(AllClear(user.mainQuest.weeklyQuest, true));  // a Tuesday
  // The subscription's 30 star candy go straight into cash. The second visit below expects the
  // same sum, so the day pays once.
  EXPECT_EQ(user.cash, cash + 30);
  EXPECT_TRUE(lobby->objWarhornPop->activeSelf());
  // One redraw, from the daily reset alone; a weekly reset in the same visit would add a second.
  EXPECT_EQ(questResets, 1);
  // The clock stands still between calls, so the stamps can be compared for exact equality with
  // the time read after the visit.
  const kx::DateTime today = StateManager::DeviceTimePlus9();
  const TimeRecord& r = state->timeRecord;
  for (const kx::DateTime stamp : {r.tokenUtcTime, r.attendanceTime, r.dayQuestTime, r.warhornTime})
    EXPECT_EQ(stamp, today);
  // The test never saves by itself, so a file equal to the record in memory shows that the visit
  // wrote its new stamps out.
  EXPECT_EQ(*SaveLoadData::LoadTimeRecord().record, state->timeRecord);

  // Later the same day, after a dungeon run and a quest taken.
  user.challengerToken = 2;
  // A flag set again after the reset acts as a marker: a second daily reset would clear it.
  user.mainQuest.dailyQuest[0].isClear = true;
  lobby->objWarhornPop->SetActive(false);
  GoTo(2026, 12, 29, 23, 59);
  Visit();
  EXPECT_EQ(user.challengerToken, 2);
  EXPECT_EQ(user.attendanceCount, 5);
  EXPECT_TRUE(user.mainQuest.dailyQuest[0].isClear);
  EXPECT_EQ(user.cash, cash + 30);
  EXPECT_FALSE(lobby->objWarhornPop->activeSelf());
  EXPECT_EQ(questResets, 1);
}

TEST_F(LobbyCyclesTest, TheSameDayOfALaterMonthCountsAsTheSameDay) {
  UserData& user = state->user;
  user.challengerToken = 1;
  user.attendanceCount = 4;
  user.canAdsview = true;
  user.hurryPackBuy = true;
  TakeQuests();
  iap->warhornSubscribe = true;
  const std::int64_t cash = user.cash;
  // Both dates are a 28th, and the daily cycles compare only the day of the month, so tokens,
  // attendance, advert, daily quests and candy all stay as they were. Thursday keeps the weekly
  // reset out of the picture.
  GoTo(2027, 1, 28);  // a month later, a Thursday
  Visit();
  EXPECT_EQ(user.challengerToken, 1);
  EXPECT_EQ(user.attendanceCount, 4);
  EXPECT_TRUE(user.canAdsview);
  EXPECT_TRUE(AllClear(user.mainQuest.dailyQuest, true));
  EXPECT_EQ(user.cash, cash);
  EXPECT_FALSE(user.hurryPackBuy);  // a month-long offer does turn
}

TEST_F(LobbyCyclesTest, TheWeeklyQuestsResetOnlyOnAVisitedWednesdayADayAfterTheLastReset) {
  // The record was made on Monday 2026-12-28 at noon.
  struct Visit {
    const char* when;
    int month, day, hour;
    bool reset;
    bool newDay;
  };
  // The rows build on each other and must stay in order, since each visit is judged against the
  // stamps the earlier ones left. Tuesday does not move the weekly stamp, so Wednesday 08:00 is
  // measured from Monday noon, 44 hours back. The last row falls two weeks after the reset of
  // 12-30, because nobody visited on Wednesday 1-6.
  const std::vector<Visit> visits = {
      {"Tuesday", 12, 29, 12, false, true},
      {"Wednesday morning, two days on", 12, 30, 8, true, true},
      {"Wednesday night, the same day", 12, 30, 23, false, false},
      {"Thursday", 12, 31, 12, false, true},
      {"next Tuesday", 1, 5, 12, false, true},
      {"next Thursday: that week's Wednesday had no visit", 1, 7, 12, false, true},
      {"the Wednesday after", 1, 13, 0, true, true},
  };
  int resets = 0;
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.when);
    // Taken afresh before every visit, so the flags afterwards tell what this visit did and not
    // what an earlier one left.
    TakeQuests();
    GoTo(v.month == 12 ? 2026 : 2027, v.month, v.day, v.hour);
    const int before = questResets;
    lobby->QuestCycleSync();
    EXPECT_EQ(AllClear(state->user.mainQuest.weeklyQuest, false), v.reset);
    EXPECT_EQ(state->user.mainQuest.weeklyCount == (std::array<std::int32_t, 11>{}), v.reset);
    resets += v.reset ? 1 : 0;
    // Only a reset moves the weekly stamp to the present, and the next row's one-day gap is
    // counted from there.
    if (v.reset) {
      EXPECT_EQ(state->timeRecord.weekQuestTime, StateManager::DeviceTimePlus9());
    }
    // The daily part runs on each new day and redraws the page too.
    EXPECT_EQ(questResets - before, (v.reset ? 1 : 0) + (v.newDay ? 1 : 0));
    EXPECT_EQ(AllClear(state->user.mainQuest.dailyQuest, false), v.newDay);
  }
  EXPECT_EQ(resets, 2);
}

TEST_F(LobbyCyclesTest, TheOffersComeBackAfterTheirPeriodAndTheHurryPackComparesTheYearToo) {
  UserData& user = state->user;
  TimeRecord& r = state->timeRecord;
  struct Case {
    const char* name;
    kx::DateTime bought;
    int year, month, day, hour;
    bool needBack, hurryBack, canAdBack;
  };
  // Builds a moment directly in the game's clock, without the shift GoTo makes, since the stamps
  // are kept in that clock.
  const auto at = [](int y, int mo, int d, int hour) {
    return kx::DateTime(y, mo, d, hour, 0, 0, 0, kx::DateTimeKind::Utc);
  };
  // Three rules meet in each row. The need pack wants a Wednesday at least 24 hours after the
  // purchase: Tuesday noon to Wednesday 08:00 is 20 hours and fails, 13:00 is 25 and passes. The
  // hurry pack wants another month or year, so December 2026 to December 2027 brings it back. The
  // advert wants another day of the month.
  const std::vector<Case> cases = {
      {"Tuesday noon to Wednesday 08:00", at(2026, 12, 29, 12), 2026, 12, 30, 8, false, false,
       true},
      {"Tuesday noon to Wednesday 13:00", at(2026, 12, 29, 12), 2026, 12, 30, 13, true, false,
       true},
      {"Wednesday to the next day", at(2026, 12, 30, 12), 2026, 12, 31, 12, false, false, true},
      {"December to January, a Saturday", at(2026, 12, 15, 12), 2027, 1, 2, 12, false, true, true},
      {"December to December a year on, a Friday", at(2026, 12, 15, 12), 2027, 12, 10, 12, false,
       true, true},
      {"the same day", at(2026, 12, 30, 9), 2026, 12, 30, 18, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three are marked as used before each row, so a flag that is false afterwards means the
    // offer came back, which is why the expectations below are negated.
    user.needPackBuy = user.hurryPackBuy = user.canAdsview = true;
    r.needPackTime = r.hurryPackTime = r.canAdsTime = c.bought;
    GoTo(c.year, c.month, c.day, c.hour);
    lobby->PackageCycleSync();
    EXPECT_EQ(user.needPackBuy, !c.needBack);
    EXPECT_EQ(user.hurryPackBuy, !c.hurryBack);
    EXPECT_EQ(user.canAdsview, !c.canAdBack);
    // The purchase and the advert write these stamps, never the cycle.
    EXPECT_EQ(r.needPackTime, c.bought);
    EXPECT_EQ(r.hurryPackTime, c.bought);
    EXPECT_EQ(r.canAdsTime, c.bought);
  }
}

TEST_F(LobbyCyclesTest, WhileLoggedInTheResetsAreSentRowByRow) {
  auto sync = std::make_unique<RecordingSync>(&calls);
  // Kept before the move, because the state manager takes ownership and the test still has to set
  // the server's time.
  RecordingSync* server = sync.get();
  state->SetServerSync(std::move(sync));
  TakeQuests();
  GoTo(2026, 12, 30);  // Wednesday: both quest intervals turn
  server->serverTime = StateManager::DeviceTimePlus9();
  lobby->QuestCycleSync();
  // The number after the key is 0 for daily rows and 1 for weekly ones, and the last is the
  // quest's place in its list. Comparing the whole list also fixes the order: 6 daily rows, their
  // counts, 11 weekly rows, their counts, 19 calls in all.
  std::vector<std::string> expected;
  for (int i = 0; i < 6; ++i)
    expected.push_back("UpdateQuestInfo " + state->user.mainQuest.dailyQuest[i].key + " 0 " +
                       std::to_string(i));
  expected.push_back("UpdateQuestCount");
  for (int i = 0; i < 11; ++i)
    expected.push_back("UpdateQuestInfo " + state->user.mainQuest.weeklyQuest[i].key + " 1 " +
                       std::to_string(i));
  expected.push_back("UpdateQuestCount");
  EXPECT_EQ(calls, expected);

  calls.clear();
  lobby->GameDateSync();
  lobby->AttendanceCycleSync();
  ASSERT_EQ(calls.size(), 2u);
  // A search that may only match at position 0 is a test for the prefix; the rest of the line is
  // left open.
  EXPECT_EQ(calls[0].rfind("UpdateUserAsset", 0), 0u);
  EXPECT_EQ(calls[1].rfind("UpdateUserAsset", 0), 0u);
}

// --- on the server stand-in, whose clock is kx::Clock too -------------------------------------

/// The server's clock runs this far ahead of the device's.
constexpr int kServerAheadHours = 12;

class ServerCyclesTest : public BackEndTest {
 protected:
  OnlineServicesOptions Options() override {
    OnlineServicesOptions o = BackEndTest::Options();
    // A function and not a fixed moment, so the server's time follows each later move of the
    // device's clock.
    o.server.now = [] { return kx::svc::DeviceClockNow() + std::chrono::hours(kServerAheadHours); };
    return o;
  }
  void SetUp() override {
    BackEndTest::SetUp();
    FirstLogin();
    // A core made by hand with just the two managers registered and marked ready directly, without
    // running a boot.
    Core* core = kx::GameObject::Create("Core")->AddComponent<Core>();
    core->managerDic[std::type_index(typeid(StateManager))] = state;
    core->managerDic[std::type_index(typeid(BackEndManager))] = bm;
    core->isCoreReady = true;
    lobby = kx::GameObject::Create("LobbyUI")->AddComponent<LobbyUI>();
  }

  LobbyUI* lobby = nullptr;
};

TEST_F(ServerCyclesTest, LoggedInTheDayIsTheServersAndItMovesWithTheDevicesClock) {
  // Sunday 14:00 on the device's clock, Monday 02:00 on the server's.
  const kx::DateTime device = StateManager::DeviceTimePlus9();
  ASSERT_EQ(state->GetGameTime(), device.AddHours(kServerAheadHours));
  // The stamp is the device's own present moment, so by the device's day no reset would be due.
  // The tokens can only rise from 0 to 3 if the cycle goes by the server's Monday.
  state->timeRecord.tokenUtcTime = device;
  state->user.challengerToken = 0;
  lobby->GameDateSync();
  EXPECT_EQ(state->user.challengerToken, 3);
  EXPECT_EQ(state->timeRecord.tokenUtcTime, device.AddHours(kServerAheadHours));
  // Reads the server's copy, to show that the reset was sent and not only made in memory.
  const auto rows = Rows("User_asset");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ServerValue::Int32(rows.front(), "challengerToken"), 3);

  // A day later on the device is a day later on the server.
  state->user.challengerToken = 1;
  // Still the same server day, so the 1 stays. That pins the next reset on the clock's advance
  // alone.
  lobby->GameDateSync();
  EXPECT_EQ(state->user.challengerToken, 1);
  kx::Clock::Advance(kx::TimeSpan(1, 0, 0, 0));
  EXPECT_EQ(state->GetGameTime(), device.AddHours(kServerAheadHours + 24));
  lobby->GameDateSync();
  EXPECT_EQ(state->user.challengerToken, 3);
}

}  // namespace
