#pragma once
// General levels: costs and skill values of every level of every general, keyed key + "_" + level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_rows.h"

class LevelGeneralInfo final {
 public:
  std::vector<LevelGeneral> generalLevelList;
  std::unordered_map<std::string, const LevelGeneral*> dicGeneralLevelList;

  LevelGeneralInfo() = default;
  LevelGeneralInfo(const LevelGeneralInfo&) = delete;
  LevelGeneralInfo& operator=(const LevelGeneralInfo&) = delete;

  static std::string MakeKey(const std::string& key, int level) {
    return key + "_" + std::to_string(level);
  }
  /// Indexes each row under its key, "_" and its level; a repeated pair stops the load.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "generalLevelList", generalLevelList, dicGeneralLevelList, kReadRow,
        [](const LevelGeneral& r) { return MakeKey(r.key, r.level); }, "level");
  }
  /// Throws KeyNotFound when the general has no row of that level.
  const LevelGeneral& GetGeneralLevelData(const std::string& key, int level) const {
    return GetRowOrThrow(dicGeneralLevelList, MakeKey(key, level), "LevelGeneralInfo");
  }
};
