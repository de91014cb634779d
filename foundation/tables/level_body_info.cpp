/*
 * Loads the body level costs together with four brand lists of stat factors, then answers look-ups
 * by level. Costs share one dictionary across brands, while factors need a brand name too.
 */
#include "foundation/tables/level_body_info.h"

#include <array>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_table_load.h"

void LevelBodyInfo::InitData(const TableNode& root) {
  LoadLevelTable(
      root, "bodyExpList", bodyExpList, dicBodyExpList,
      std::array<LevelClassList<LevelBDInfo>, 4>{
          LevelClassList<LevelBDInfo>{"bd_KMD_lvList", &bd_KMD_lvList, &dicBD_KMD_lvList},
          LevelClassList<LevelBDInfo>{"bd_IMT_lvList", &bd_IMT_lvList, &dicBD_IMT_lvList},
          LevelClassList<LevelBDInfo>{"bd_288_lvList", &bd_288_lvList, &dicBD_288_lvList},
          LevelClassList<LevelBDInfo>{"bd_SVH_lvList", &bd_SVH_lvList, &dicBD_SVH_lvList}});
}

const LevelBDInfo* LevelBodyInfo::GetBodyLevelData(int level, const std::string& brand) const {
  if (brand == "KMD") return FindRow(dicBD_KMD_lvList, level);
  if (brand == "IMT") return FindRow(dicBD_IMT_lvList, level);
  if (brand == "288") return FindRow(dicBD_288_lvList, level);
  if (brand == "SVH") return FindRow(dicBD_SVH_lvList, level);
  // Static, so the returned pointer stays valid after the call. A name such as "kmd" matches no
  // list and ends here with a non-null row, whereas "KMD" with an absent level gives nullptr.
  static const LevelBDInfo kZero{};
  return &kZero;
}

const LevelExp* LevelBodyInfo::GetLevelExpData(int level) const {
  return FindRow(dicBodyExpList, level);
}
