/*
 * Fills the weapon cost and factor lists through the shared level loader and answers look-ups from
 * the dictionaries it builds. InitData has to run first: the rows handed out live in the lists it
 * fills, and a repeated load rewrites them.
 */
#include "foundation/tables/level_weapon_info.h"

#include <array>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_table_load.h"

void LevelWeaponInfo::InitData(const TableNode& root) {
  LoadLevelTable(
      root, "weaponExpList", weaponExpList, dicWeaponExpList,
      std::array<LevelClassList<LevelWPInfo>, 4>{
          LevelClassList<LevelWPInfo>{"wp_Melee_lvList", &wp_Melee_lvList, &dicWP_Melee_lvList},
          LevelClassList<LevelWPInfo>{"wp_Missile_lvList", &wp_Missile_lvList,
                                      &dicWP_Missile_lvList},
          LevelClassList<LevelWPInfo>{"wp_Bullet_lvList", &wp_Bullet_lvList, &dicWP_Bullet_lvList},
          LevelClassList<LevelWPInfo>{"wp_Laser_lvList", &wp_Laser_lvList, &dicWP_Laser_lvList}});
}

const LevelWPInfo* LevelWeaponInfo::GetWeaponLevelData(int level, const std::string& brand) const {
  if (brand == "Melee") return FindRow(dicWP_Melee_lvList, level);
  if (brand == "Missile") return FindRow(dicWP_Missile_lvList, level);
  if (brand == "Bullet") return FindRow(dicWP_Bullet_lvList, level);
  if (brand == "Laser") return FindRow(dicWP_Laser_lvList, level);
  // Static because its address leaves the function, so callers share this one row. "melee" in
  // lower case also ends here and gets factors of 0, whatever the level.
  static const LevelWPInfo kZero{};
  return &kZero;
}

const LevelWpExp* LevelWeaponInfo::GetLevelExpData(int level) const {
  return FindRow(dicWeaponExpList, level);
}
