#pragma once
// What a currency, stone or ticket item grants.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class ItemDataInfo final {
 public:
  std::vector<ItemData> itemDataList;
  std::unordered_map<std::string, const ItemData*> dicItemDataList;

  ItemDataInfo() = default;
  ItemDataInfo(const ItemDataInfo&) = delete;
  ItemDataInfo& operator=(const ItemDataInfo&) = delete;

  /// Reads `itemDataList` from the table document and indexes it by `key`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "itemDataList", itemDataList, dicItemDataList, kReadRow,
        [](const ItemData& r) { return r.key; }, "key");
  }
  /// The row, or nullptr when the key is absent.
  const ItemData* GetItemData(const std::string& key) const {
    return FindRow(dicItemDataList, key);
  }
};
