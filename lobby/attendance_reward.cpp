/*
 * Builds a reward cell from the player record and pays its reward out once. Init works out whether
 * the cell is collected and reached; RewardBtn checks that again with the live day count, then
 * calls Grant, marks the cell and stores the flag. CollectedFlag maps the cell number to its entry
 * in one of two arrays, so reading and writing use the same place. Flag changes go out as a whole
 * array through PushFlags, and only while logged in.
 */
#include "lobby/attendance_reward.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(AttendanceReward, objCheck, attendanceNumber, dateText, toolCode, rewardCount,
             eRewardType);

KX_UI_METHOD(AttendanceReward, RewardBtn);

namespace {

template <std::size_t N>
std::vector<bool> AsVector(const std::array<bool, N>& flags) {
  return std::vector<bool>(flags.begin(), flags.end());
}

// The whole flag array a cell belongs to, sent while logged in.
void PushFlags(const StateManager& state, const std::string& column, const std::vector<bool>& v) {
  if (!state.serverSync().IsLoggedIn()) return;
  if (BackEndManager* bm = Core::BM()) bm->UpdatetUserState(column, v);
}

}  // namespace

// Points into the live player record, so a write through it changes the record itself. Cell 13
// maps to attendanceCheck[13], cell 14 to attendanceCheck2[0].
bool* AttendanceReward::CollectedFlag() const {
  StateManager* state = Core::STATE();
  if (state == nullptr || attendanceNumber < 0 || attendanceNumber >= kCells) return nullptr;
  FirstExample& flags = state->user.firstExample;
  return attendanceNumber < kFirstHalf ? &flags.attendanceCheck[attendanceNumber]
                                       : &flags.attendanceCheck2[attendanceNumber - kFirstHalf];
}

void AttendanceReward::Init() {
  if (dateText) dateText->text = std::to_string(attendanceNumber + 1);
  if (objCheck) objCheck->SetActive(false);
  isRewardOn = false;
  if (const bool* flag = CollectedFlag(); flag != nullptr && *flag) {
    if (objCheck) objCheck->SetActive(true);
    isRewardOn = true;
  }
  const StateManager* state = Core::STATE();
  // The count is compared with the zero-based number: a count of 0 reaches cell 0, shown as day 1.
  isGetItemOn = state != nullptr && state->user.attendanceCount >= attendanceNumber;
  isReady = true;
}

void AttendanceReward::RewardBtn() {
  StateManager* state = Core::STATE();
  bool* flag = CollectedFlag();
  if (state == nullptr || flag == nullptr) return;
  // Reached when the board was built and still reached now: a day counted during this visit
  // waits for the next load, and a board that just ended offers nothing more.
  if (!isReady || isRewardOn || !isGetItemOn || state->user.attendanceCount < attendanceNumber)
    return;
  // Set before the reward is paid, so a further tap stops at the check above and pays nothing.
  isRewardOn = true;
  Grant();
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    lobby->UpdateNut();
    lobby->UpdateStar();
  }
  // Comes before the end-of-board check below, which reads attendanceCount as this call leaves it.
  state->AddAttendanceCount();
  if (objCheck) objCheck->SetActive(true);

  FirstExample& flags = state->user.firstExample;
  *flag = true;
  if (attendanceNumber < kFirstHalf)
    PushFlags(*state, "attendanceCheck", AsVector(flags.attendanceCheck));
  else
    PushFlags(*state, "attendanceCheck2", AsVector(flags.attendanceCheck2));

  // The board ends with its last cell; the next day's count of 0 reaches day 1 again.
  if (attendanceNumber == kCells - 1 && state->user.attendanceCount >= kCells - 1) {
    // -1 lies below every cell number, so RewardBtn refuses the cells of this board whose
    // isGetItemOn is still set.
    state->user.attendanceCount = -1;
    flags.attendanceCheck.fill(false);
    flags.attendanceCheck2.fill(false);
    state->SaveUserData();
    state->PushAsset();
    // Both arrays were cleared, so both are sent, after the set flag that went out above.
    PushFlags(*state, "attendanceCheck", AsVector(flags.attendanceCheck));
    PushFlags(*state, "attendanceCheck2", AsVector(flags.attendanceCheck2));
  }
}

void AttendanceReward::Grant() {
  // Dereferenced without a check because RewardBtn, which calls this, returns early when there is
  // no state.
  StateManager& state = *Core::STATE();
  switch (eRewardType) {
    case EShopItemType::StarCandy:
      state.AddStar(rewardCount);
      break;
    case EShopItemType::Nut:
      state.AddNut(rewardCount);
      break;
    case EShopItemType::GreenStone:
      state.AddUpstone_KMD(rewardCount);
      break;
    case EShopItemType::RedStone:
      state.AddUpstone_IMT(rewardCount);
      break;
    case EShopItemType::YellowStone:
      state.AddUpstone_288(rewardCount);
      break;
    case EShopItemType::PurpleStone:
      state.AddUpstone_SVH(rewardCount);
      break;
    case EShopItemType::Tool:
      // Each pass takes its own id from NewItemId, so a rewardCount of 3 adds three separate
      // items; 0 adds none.
      for (int i = 0; i < rewardCount; ++i) state.AddToolItem(toolCode, state.NewItemId());
      break;
    case EShopItemType::Can:
    case EShopItemType::Mileage:
    case EShopItemType::Pack:
    case EShopItemType::None:
      break;
  }
}
