/*
 * Loads the rows from the table document and looks them up by enemy level; before InitData has
 * run, every look-up gives nullptr.
 */
#pragma once
// Experience a destroyed enemy gives, by enemy level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_rows.h"

class EnemyGetExpInfo final {
 public:
  // The leading :: selects the row struct, since inside the class the plain name GetExpInfo means
  // the method below.
  std::vector<::GetExpInfo> getExpInfoList;
  std::unordered_map<int, const ::GetExpInfo*> dicGetExpList;

  EnemyGetExpInfo() = default;
  EnemyGetExpInfo(const EnemyGetExpInfo&) = delete;
  EnemyGetExpInfo& operator=(const EnemyGetExpInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "getExpInfoList", getExpInfoList, dicGetExpList, kReadRow,
        [](const ::GetExpInfo& r) { return r.enemyLevel; }, "enemyLevel");
  }
  /// The row, or nullptr when absent.
  const ::GetExpInfo* GetExpInfo(int level) const { return FindRow(dicGetExpList, level); }
};
