#pragma once
// Wheel level costs and the per-class stat factors of every level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/level_rows.h"

class TableNode;

class LevelWheelInfo final {
 public:
  std::vector<LevelExp> wheelExpList;
  std::vector<LevelWHInfo> wh_Tire_lvList;
  std::vector<LevelWHInfo> wh_Rail_lvList;
  std::vector<LevelWHInfo> wh_Leg_lvList;
  std::unordered_map<int, const LevelExp*> dicWheelExpList;
  std::unordered_map<int, const LevelWHInfo*> dicWH_Tire_lvList;
  std::unordered_map<int, const LevelWHInfo*> dicWH_Rail_lvList;
  std::unordered_map<int, const LevelWHInfo*> dicWH_Leg_lvList;

  LevelWheelInfo() = default;
  LevelWheelInfo(const LevelWheelInfo&) = delete;
  LevelWheelInfo& operator=(const LevelWheelInfo&) = delete;

  /// Loads the cost list and, in step with it, the class lists ("Tire", "Rail", "Leg"). A class
  /// list shorter than the cost list throws TableDataError.
  void InitData(const TableNode& root);
  /// The factors of `level` in the list named exactly (case-sensitively) by `brand`; for a name
  /// that is none of the lists, an all-zero row; nullptr when the list lacks the level.
  const LevelWHInfo* GetWheelLevelData(int level, const std::string& brand) const;
  /// The cost row of `level`, or nullptr.
  const LevelExp* GetLevelExpData(int level) const;
  /// The number of rows in the cost dictionary.
  int GetMaxLevel() const { return static_cast<int>(dicWheelExpList.size()); }
};
