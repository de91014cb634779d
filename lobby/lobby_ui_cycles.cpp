#include "lobby/lobby_ui.h"

#include <algorithm>
#include <cstdint>

#include "foundation/boot/core.h"
#include "lobby/lobby_links.h"
#include "lobby/lobby_periods.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"

// The day, week and month cycles of the main page. Each operation takes today afresh from the
// player state's rule (the server's time while logged in, else the device's UTC time plus 9
// hours), compares it with its stamp in the time record and, when the period has turned, resets
// the stock and writes the stamp. The player file is left to the next save point.

namespace {

/// Star candy the subscription gives once a day.
constexpr std::int32_t kWarhornDailyStars = 30;
/// Challenge and purchase tokens after a day's reset, whatever the player held.
constexpr std::int32_t kDailyTokens = 3;

/// One interval's quests (0 daily, 1 weekly): every entry open again, every counter 0, both sent,
/// the quest page redrawn.
template <std::size_t N>
void ResetQuests(StateManager& state, std::array<MainQuestData, N>& quests,
                 std::array<std::int32_t, N>& counts, int intervalType) {
  for (std::size_t i = 0; i < N; ++i) {
    quests[i].isClear = false;
    state.PushQuest(quests[i], intervalType, static_cast<int>(i));
  }
  counts.fill(0);
  state.PushQuestCount();
  LobbyLinks::Current().QuestReset();
}

}  // namespace

void LobbyUI::GameDateSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::DateTime today = state->GetGameTime();
  if (SameDayOfMonth(state->timeRecord.tokenUtcTime, today)) return;
  state->SetTimeRecordToken(today);
  state->user.challengerToken = kDailyTokens;
  state->user.purchaseTokenCount = kDailyTokens;
  state->PushAsset();
  // The money bar was written before the cycles ran.
  UpdateToken();
}

void LobbyUI::AttendanceCycleSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::DateTime today = state->GetGameTime();
  if (SameDayOfMonth(state->timeRecord.attendanceTime, today)) return;
  // No upper bound here: the attendance board resets the count.
  state->user.attendanceCount += 1;
  state->PushAsset();
  state->SetTimeRecordAttendance(today);
}

void LobbyUI::PackageCycleSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::DateTime today = state->GetGameTime();
  UserData& user = state->user;
  const TimeRecord& stamps = state->timeRecord;
  // The stamps are written by the purchase and the advert, never here.
  if (user.needPackBuy && WeeklyDue(stamps.needPackTime, today)) {
    user.needPackBuy = false;
    state->PushAsset();
  }
  if (user.hurryPackBuy && !SameMonth(stamps.hurryPackTime, today)) {
    user.hurryPackBuy = false;
    state->PushAsset();
  }
  if (user.canAdsview && !SameDayOfMonth(stamps.canAdsTime, today)) {
    user.canAdsview = false;
    state->PushAsset();
  }
}

void LobbyUI::QuestCycleSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::DateTime today = state->GetGameTime();
  MainQuest& quests = state->user.mainQuest;
  if (!SameDayOfMonth(state->timeRecord.dayQuestTime, today)) {
    ResetQuests(*state, quests.dailyQuest, quests.dailyCount, 0);
    state->SetTimeRecordDayQuest(today);
  }
  // Tested whether or not the daily part ran.
  if (WeeklyDue(state->timeRecord.weekQuestTime, today)) {
    ResetQuests(*state, quests.weeklyQuest, quests.weeklyCount, 1);
    state->SetTimeRecordWeekQuest(today);
  }
}

void LobbyUI::WarhornCycleSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::DateTime today = state->GetGameTime();
  const InAppManager* iap = Core::IAP();
  if (iap == nullptr || !iap->warhornSubscribe) return;
  if (SameDayOfMonth(state->timeRecord.warhornTime, today)) return;
  state->AddStar(kWarhornDailyStars);
  // Its button refreshes the star-candy text and closes it.
  if (objWarhornPop) objWarhornPop->SetActive(true);
  state->SetTimeRecordWarhorn(today);
}
