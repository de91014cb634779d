/*
 * Loads the wheel costs and the factors of three wheel classes in step, then serves single rows by
 * level.
 */
#include "foundation/tables/level_wheel_info.h"

#include <array>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_table_load.h"

void LevelWheelInfo::InitData(const TableNode& root) {
  // With 3 cost rows and only 2 rows in wh_Rail_lvList, the load stops at i = 2: the third cost
  // row and the third Tire row are indexed by then, the third Leg row is not.
  LoadLevelTable(
      root, "wheelExpList", wheelExpList, dicWheelExpList,
      std::array<LevelClassList<LevelWHInfo>, 3>{
          LevelClassList<LevelWHInfo>{"wh_Tire_lvList", &wh_Tire_lvList, &dicWH_Tire_lvList},
          LevelClassList<LevelWHInfo>{"wh_Rail_lvList", &wh_Rail_lvList, &dicWH_Rail_lvList},
          LevelClassList<LevelWHInfo>{"wh_Leg_lvList", &wh_Leg_lvList, &dicWH_Leg_lvList}});
}

const LevelWHInfo* LevelWheelInfo::GetWheelLevelData(int level, const std::string& brand) const {
  if (brand == "Tire") return FindRow(dicWH_Tire_lvList, level);
  if (brand == "Rail") return FindRow(dicWH_Rail_lvList, level);
  if (brand == "Leg") return FindRow(dicWH_Leg_lvList, level);
  static const LevelWHInfo kZero{};
  return &kZero;
}

const LevelExp* LevelWheelInfo::GetLevelExpData(int level) const {
  return FindRow(dicWheelExpList, level);
}
