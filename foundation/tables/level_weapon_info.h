#pragma once
// Weapon level costs and the per-class stat factors of every level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/level_rows.h"

class TableNode;

class LevelWeaponInfo final {
 public:
  std::vector<LevelWpExp> weaponExpList;
  std::vector<LevelWPInfo> wp_Melee_lvList;
  std::vector<LevelWPInfo> wp_Missile_lvList;
  std::vector<LevelWPInfo> wp_Bullet_lvList;
  std::vector<LevelWPInfo> wp_Laser_lvList;
  std::unordered_map<int, const LevelWpExp*> dicWeaponExpList;
  std::unordered_map<int, const LevelWPInfo*> dicWP_Melee_lvList;
  std::unordered_map<int, const LevelWPInfo*> dicWP_Missile_lvList;
  std::unordered_map<int, const LevelWPInfo*> dicWP_Bullet_lvList;
  std::unordered_map<int, const LevelWPInfo*> dicWP_Laser_lvList;

  LevelWeaponInfo() = default;
  LevelWeaponInfo(const LevelWeaponInfo&) = delete;
  LevelWeaponInfo& operator=(const LevelWeaponInfo&) = delete;

  /// Loads the cost list and, in step with it, the class lists ("Melee", "Missile", "Bullet",
  /// "Laser"). A class list shorter than the cost list throws TableDataError.
  void InitData(const TableNode& root);
  /// The factors of `level` in the list named exactly (case-sensitively) by `brand`; for a name
  /// that is none of the lists, an all-zero row; nullptr when the list lacks the level.
  const LevelWPInfo* GetWeaponLevelData(int level, const std::string& brand) const;
  /// The cost row of `level`, or nullptr.
  const LevelWpExp* GetLevelExpData(int level) const;
  /// The number of rows in the cost dictionary.
  int GetMaxLevel() const { return static_cast<int>(dicWeaponExpList.size()); }
};
