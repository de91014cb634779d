#pragma once
// Account levels 2 to 60: the experience to reach each and its level-up rewards.

#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_rows.h"

class LevelAccountInfo final {
 public:
  std::vector<LevelAccount> accountExpList;
  std::unordered_map<int, const LevelAccount*> dicAccountExpList;

  LevelAccountInfo() = default;
  LevelAccountInfo(const LevelAccountInfo&) = delete;
  LevelAccountInfo& operator=(const LevelAccountInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "accountExpList", accountExpList, dicAccountExpList, kReadRow,
        [](const LevelAccount& r) { return r.level; }, "level");
  }
  /// The row of `level`; throws KeyNotFound when absent.
  const LevelAccount& GetLevelExpData(int level) const {
    return GetRowOrThrow(dicAccountExpList, level, "LevelAccountInfo");
  }
};
