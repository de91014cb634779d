/*
 * Loads the rows from the table document and finds one by enemy level. InitData has to run first,
 * because an empty dictionary answers nullptr for every level.
 */
#pragma once
// What a destroyed enemy drops, by enemy level.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_rows.h"

class EnemyDropInfo final {
 public:
  std::vector<DropItemInfo> dropItemInfoList;
  // Points into dropItemInfoList, so resizing that vector after the load would leave dangling
  // pointers.
  std::unordered_map<int, const DropItemInfo*> dicDropItemList;

  EnemyDropInfo() = default;
  EnemyDropInfo(const EnemyDropInfo&) = delete;
  EnemyDropInfo& operator=(const EnemyDropInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "dropItemInfoList", dropItemInfoList, dicDropItemList, kReadRow,
        [](const DropItemInfo& r) { return r.enemyLevel; }, "enemyLevel");
  }
  /// The row, or nullptr when absent.
  const DropItemInfo* GetDropItem(int level) const { return FindRow(dicDropItemList, level); }
};
