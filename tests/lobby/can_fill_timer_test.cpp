// The lobby's can timer on a headless engine with a pinned clock: cans earned while away, the
// countdown, spending from a full and from a partial stock, rewards past the maximum, and the
// faults of two clocks, a stamp from the future and a retry that skipped the spend's rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/clock.h"
#include "engine/ui/text.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/can_fill_timer.h"
#include "state/state_manager.h"
#include "tests/stage_ui/end_flow_fixture.h"
#include "tests/state/state_test_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

/// Monday noon on the game's clock (03:00 UTC).
const kx::DateTime kStart(2026, 12, 28, 3, 0, 0, 0, kx::DateTimeKind::Utc);

class CanFillTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::Clock::SetNow(kStart);
    h = std::make_unique<kx::test::Harness>();
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    state->FirstRunUserSetting();
    state->user.maxCan = 10;
  }
  void TearDown() override {
    h.reset();
    kx::Clock::UseRealTime();
  }

  static kx::DateTime Now() { return StateManager::DeviceTimePlus9(); }

  /// The stock and its stored stamp as a lobby visit finds them.
  void Stock(int can, bool full, kx::DateTime stamp) {
    state->user.can = can;
    state->user.canFull = full;
    state->SetTimeRecordCan(stamp);
  }

  /// A new lobby's timer (the old one goes with its lobby), stepped until it is ready.
  CanFillTimer* StartTimer() {
    if (timer != nullptr) {
      kx::Object::Destroy(timer->gameObject());
      h->Step();
    }
    kx::GameObject* obj = kx::GameObject::Create("CanFillTimer");
    timer = obj->AddComponent<CanFillTimer>();
    timer->uiCan = kx::GameObject::Create("UICan")->AddComponent<kx::Text>();
    timer->uiCanTimer = kx::GameObject::Create("UICanTimer")->AddComponent<kx::Text>();
    EXPECT_TRUE(h->RunUntil([this] { return timer->isReady; }, 10));
    h->Step(2);
    return timer;
  }
  /// Moves the clock on and lets the fixed steps check it.
  void Away(kx::TimeSpan span) {
    kx::Clock::Advance(span);
    h->Step(3);
  }
  std::string CanText() const { return timer->uiCan->text; }
  std::string CountdownText() const { return timer->uiCanTimer->text; }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
  CanFillTimer* timer = nullptr;
  std::vector<std::string> calls;
};

TEST_F(CanFillTimerTest, ComingBackBringsTheCansEarnedAwayAndCountsTheRestOfTheInterval) {
  struct Case {
    const char* name;
    int can;
    kx::TimeSpan away;
    const char* canText;
    const char* countdown;
    bool full;
  };
  const std::vector<Case> cases = {
      {"17 minutes with 3 of 10", 3, kx::TimeSpan(0, 17, 0), "6 / 10", "03:00", false},
      {"a day with 3 of 10", 3, kx::TimeSpan(24, 0, 0), "10 / 10", "FULL", true},
      {"one interval with 9 of 10", 9, kx::TimeSpan(0, 5, 0), "10 / 10", "FULL", true},
      {"four seconds with 3 of 10", 3, kx::TimeSpan(0, 0, 4), "3 / 10", "04:56", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kx::DateTime stamp = Now();
    Stock(c.can, false, stamp);
    kx::Clock::Advance(c.away);
    StartTimer();
    EXPECT_EQ(CanText(), c.canText);
    EXPECT_EQ(CountdownText(), c.countdown);
    EXPECT_EQ(state->user.canFull, c.full);
    EXPECT_EQ(timer->canFillCheck, !c.full);
    if (!c.full) {
      // The stored stamp moved on by the whole intervals only.
      const int intervals = static_cast<int>(c.away.TotalSeconds()) / 300;
      EXPECT_EQ(state->timeRecord.canUtcTime, stamp + kx::TimeSpan(0, 5 * intervals, 0));
      EXPECT_EQ(SaveLoadData::LoadTimeRecord().record->canUtcTime, state->timeRecord.canUtcTime);
    }
  }
}

TEST_F(CanFillTimerTest, NothingRefillsBeforeTheServicesAreReady) {
  services.core->isCoreReady = false;
  Stock(3, false, Now());
  kx::GameObject* obj = kx::GameObject::Create("CanFillTimer");
  timer = obj->AddComponent<CanFillTimer>();
  timer->uiCan = kx::GameObject::Create("UICan")->AddComponent<kx::Text>();
  timer->uiCanTimer = kx::GameObject::Create("UICanTimer")->AddComponent<kx::Text>();
  Away(kx::TimeSpan(1, 0, 0, 0));
  EXPECT_FALSE(timer->isReady);
  EXPECT_EQ(state->user.can, 3);
  services.core->isCoreReady = true;
  h->Step(3);
  EXPECT_EQ(CanText(), "10 / 10");
  EXPECT_EQ(CountdownText(), "FULL");
}

TEST_F(CanFillTimerTest, ASpendFromAFullStockRestartsTheClockAndOneFromAPartialStockKeepsIt) {
  struct Case {
    const char* name;
    int can;
    bool full;
    kx::TimeSpan stampAge;
    bool restarted;
    const char* countdown;
  };
  const std::vector<Case> cases = {
      {"2 of 10 full cans", 10, true, kx::TimeSpan(2, 0, 0, 0), true, "05:00"},
      {"2 of 11 after a reward", 11, true, kx::TimeSpan(2, 0, 0, 0), true, "05:00"},
      {"2 of 8", 8, false, kx::TimeSpan(0, 2, 0), false, "03:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kx::DateTime stamp = Now() - c.stampAge;
    Stock(c.can, c.full, stamp);
    StartTimer();
    const int adventures = state->user.mainQuest.nowAdventureCount;
    const kx::DateTime spentAt = Now();
    timer->UseCan(2);
    EXPECT_EQ(CanText(), std::to_string(c.can - 2) + " / 10");
    EXPECT_EQ(state->user.mainQuest.nowAdventureCount, adventures + 2);
    EXPECT_FALSE(state->user.canFull);
    EXPECT_EQ(state->timeRecord.canUtcTime, c.restarted ? spentAt : stamp);
    EXPECT_TRUE(timer->canFillCheck);
    h->Step(2);
    EXPECT_EQ(CountdownText(), c.countdown);
    EXPECT_EQ(state->user.can, c.can - 2);  // nothing came back at once
  }
}

TEST_F(CanFillTimerTest, TheStampOfASpendAndTheCheckAreOnTheSameClockWhateverTheServerSays) {
  // Logged in, the server's time an hour ahead of the device's: a stamp from the server's clock
  // would freeze the cans for an hour, one an hour behind would refill them at once.
  for (const int offsetHours : {1, -1}) {
    SCOPED_TRACE(offsetHours);
    auto sync = std::make_unique<RecordingSync>(&calls);
    sync->serverTime = Now().AddHours(offsetHours);
    state->SetServerSync(std::move(sync));
    Stock(10, true, Now() - kx::TimeSpan(1, 0, 0, 0));
    StartTimer();
    timer->UseCan(2);
    EXPECT_EQ(state->timeRecord.canUtcTime, Now());
    Away(kx::TimeSpan(0, 4, 59));
    EXPECT_EQ(CanText(), "8 / 10");
    EXPECT_EQ(CountdownText(), "00:01");
    Away(kx::TimeSpan(0, 0, 1));
    EXPECT_EQ(CanText(), "9 / 10");
  }
}

TEST_F(CanFillTimerTest, ARewardPastTheMaximumShowsFullAndTheCountdownStaysAway) {
  Stock(9, false, Now());
  StartTimer();
  EXPECT_EQ(CountdownText(), "05:00");
  state->user.can = 24;  // the advert's 15 cans; its grant sets canFull
  state->user.canFull = true;
  timer->SyncCanTimer();
  EXPECT_EQ(CanText(), "24 / 10");
  EXPECT_EQ(CountdownText(), "FULL");
  Away(kx::TimeSpan(0, 20, 0));
  EXPECT_EQ(CountdownText(), "FULL");
  EXPECT_EQ(state->user.can, 24);
  EXPECT_FALSE(timer->canFillCheck);
}

TEST_F(CanFillTimerTest, ARefillSendsTheAssetRowWhileLoggedIn) {
  auto sync = std::make_unique<RecordingSync>(&calls);
  state->SetServerSync(std::move(sync));
  Stock(3, false, Now());
  StartTimer();
  calls.clear();
  Away(kx::TimeSpan(0, 10, 0));
  EXPECT_EQ(state->user.can, 5);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("UpdateUserAsset", 0) == 0; }),
            1);
}

TEST_F(CanFillTimerTest, AStampFromTheFutureCountsFromNowInsteadOfHoldingTheCansBack) {
  // Written before the device's clock was set back three hours.
  Stock(3, false, Now() + kx::TimeSpan(3, 0, 0));
  StartTimer();
  EXPECT_EQ(CountdownText(), "05:00");
  EXPECT_EQ(state->timeRecord.canUtcTime.Ticks(), timer->canFillTime.Ticks());
  EXPECT_LE(state->timeRecord.canUtcTime, Now());
  EXPECT_EQ(SaveLoadData::LoadTimeRecord().record->canUtcTime, state->timeRecord.canUtcTime);
  Away(kx::TimeSpan(0, 5, 0));
  EXPECT_EQ(CanText(), "4 / 10");
}

TEST_F(CanFillTimerTest, ASpendThatLeavesAStockAboveTheMaximumKeepsItFull) {
  Stock(24, true, Now() - kx::TimeSpan(1, 0, 0, 0));
  StartTimer();
  const kx::DateTime stamp = state->timeRecord.canUtcTime;
  timer->UseCan(4);
  EXPECT_EQ(CanText(), "20 / 10");
  EXPECT_TRUE(state->user.canFull);
  EXPECT_EQ(state->timeRecord.canUtcTime, stamp);
  EXPECT_FALSE(timer->canFillCheck);
  h->Step(2);
  EXPECT_EQ(CountdownText(), "FULL");
}

// --- the stage's retry and next spend the same way ---------------------------------------------

class StageSpendTest : public end_flow_test::EndFlowTest {
 protected:
  void SetUp() override {
    kx::Clock::SetNow(kStart);
    EndFlowTest::SetUp();
  }
  void TearDown() override {
    EndFlowTest::TearDown();
    kx::Clock::UseRealTime();
  }
};

TEST_F(StageSpendTest, RetryAndNextFromAFullStockRestartTheCanClockSoTheLobbyRefillsNothingAtOnce) {
  for (const bool next : {false, true}) {
    SCOPED_TRACE(next ? "next" : "retry");
    ui->clickStageEnd = false;
    state->user.maxCan = 10;
    state->user.can = 11;  // full, above the maximum after a reward
    state->user.canFull = true;
    state->nowUseCan = 4;
    const kx::DateTime old = StateManager::DeviceTimePlus9() - kx::TimeSpan(2, 0, 0, 0);
    state->SetTimeRecordCan(old);
    const int adventures = state->user.mainQuest.nowAdventureCount;
    if (next)
      ui->NextToStage();
    else
      ui->RetryToStage();
    EXPECT_EQ(state->user.can, 7);
    EXPECT_FALSE(state->user.canFull);
    EXPECT_EQ(state->user.mainQuest.nowAdventureCount, adventures + 4);
    EXPECT_EQ(state->timeRecord.canUtcTime, StateManager::DeviceTimePlus9());
    // The lobby's refill starts from the spend, not from two days back.
    const CanRefill back =
        CheckCanRefill(state->user.can, state->user.maxCan, state->timeRecord.canUtcTime,
                       StateManager::DeviceTimePlus9(), 300.0);
    EXPECT_EQ(back.check, CanCheck::Counting);
    EXPECT_EQ(back.can, 7);
  }
}

}  // namespace
