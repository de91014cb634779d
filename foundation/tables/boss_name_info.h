#pragma once
// Names shown on the boss health bar.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class BossNameInfo final {
 public:
  std::vector<BossNameData> bossNameList;
  std::unordered_map<std::string, const BossNameData*> dicBossNameList;

  BossNameInfo() = default;
  BossNameInfo(const BossNameInfo&) = delete;
  BossNameInfo& operator=(const BossNameInfo&) = delete;

  /// Reads `bossNameList` from the table document and indexes it by `key`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "bossNameList", bossNameList, dicBossNameList, kReadRow,
        [](const BossNameData& r) { return r.key; }, "key");
  }
  /// The row, or nullptr when the key is absent.
  const BossNameData* GetBossName(const std::string& key) const {
    return FindRow(dicBossNameList, key);
  }
};
