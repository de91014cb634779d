#pragma once
// One cell of the attendance board: day `attendanceNumber` + 1 and its reward. Built from the
// player record by Init; its button collects the reward once the day count has reached the cell.
// Collecting the last cell with the count at 27 or more ends the board: the count drops to -1
// and every collected flag is cleared (cells never collected lose their rewards).

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"

class AttendanceReward : public kx::Component {
 public:
  static constexpr int kCells = 28;
  /// Cells 0 to 13 keep their flags in attendanceCheck, 14 to 27 in attendanceCheck2.
  static constexpr int kFirstHalf = 14;

  /// The mark of a collected cell.
  kx::Ref<kx::GameObject> objCheck;
  /// Cell number 0 to 27 (scene value); shown as day attendanceNumber + 1.
  std::int32_t attendanceNumber = 0;
  kx::Ref<kx::Text> dateText;
  /// Item code of the tools a Tool reward gives.
  std::string toolCode;
  /// Amount of the reward (star candy, nuts, stones, or number of tools).
  std::int32_t rewardCount = 0;
  EShopItemType eRewardType = EShopItemType::None;
  /// Collected.
  bool isRewardOn = false;
  /// Reached: the day count was at least attendanceNumber when the board was built.
  bool isGetItemOn = false;
  /// The cell has been built.
  bool isReady = false;

  /// Builds the cell from the player record.
  void Init();
  /// The cell's button: grants the reward of a built, uncollected cell that was reached when the
  /// board was built and still is (the day count drops to -1 when a board ends).
  void RewardBtn();

 private:
  void Grant();
  /// The collected flag of this cell in the player record; null outside 0 to 27.
  bool* CollectedFlag() const;
};
