#pragma once
// Body level costs and the per-brand stat factors of every level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/level_rows.h"

class TableNode;

class LevelBodyInfo final {
 public:
  std::vector<LevelExp> bodyExpList;
  std::vector<LevelBDInfo> bd_KMD_lvList;
  std::vector<LevelBDInfo> bd_IMT_lvList;
  std::vector<LevelBDInfo> bd_288_lvList;
  std::vector<LevelBDInfo> bd_SVH_lvList;
  std::unordered_map<int, const LevelExp*> dicBodyExpList;
  std::unordered_map<int, const LevelBDInfo*> dicBD_KMD_lvList;
  std::unordered_map<int, const LevelBDInfo*> dicBD_IMT_lvList;
  std::unordered_map<int, const LevelBDInfo*> dicBD_288_lvList;
  std::unordered_map<int, const LevelBDInfo*> dicBD_SVH_lvList;

  LevelBodyInfo() = default;
  LevelBodyInfo(const LevelBodyInfo&) = delete;
  LevelBodyInfo& operator=(const LevelBodyInfo&) = delete;

  /// Loads the cost list and, in step with it, the brand lists ("KMD", "IMT", "288", "SVH"). A
  /// brand list shorter than the cost list throws TableDataError.
  void InitData(const TableNode& root);
  /// The factors of `level` in the list named exactly (case-sensitively) by `brand`; for a name
  /// that is none of the lists, an all-zero row; nullptr when the list lacks the level.
  const LevelBDInfo* GetBodyLevelData(int level, const std::string& brand) const;
  /// The cost row of `level`, or nullptr.
  const LevelExp* GetLevelExpData(int level) const;
  /// The number of rows in the cost dictionary.
  int GetMaxLevel() const { return static_cast<int>(dicBodyExpList.size()); }
};
