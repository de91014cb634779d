#pragma once
// The level at which a newly granted body, wheel or weapon starts.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/level_rows.h"
#include "foundation/tables/table_node.h"

class StartLevelDataInfo final {
 public:
  std::vector<StartLevel> startBDLevelLists;
  std::vector<StartLevel> startWHLevelLists;
  std::vector<StartLevel> startWPLevelLists;
  std::unordered_map<std::string, int> dicStartBDLevel;
  std::unordered_map<std::string, int> dicStartWHLevel;
  std::unordered_map<std::string, int> dicStartWPLevel;

  StartLevelDataInfo() = default;
  StartLevelDataInfo(const StartLevelDataInfo&) = delete;
  StartLevelDataInfo& operator=(const StartLevelDataInfo&) = delete;

  /// The body list, then the wheel list, then the weapon list; a code twice in one list stops it.
  void InitData(const TableNode& root);
  /// The body level if the body list holds the code, else the wheel's, else the weapon's, else 0.
  int GetStarLevel(const std::string& itemCode) const;
};
