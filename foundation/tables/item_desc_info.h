#pragma once
// Display rows of currencies, stones, tickets and experience items.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class ItemDescInfo final {
 public:
  std::vector<ItemInfo> itemDescList;
  std::unordered_map<std::string, const ItemInfo*> dicItemDescList;

  ItemDescInfo() = default;
  ItemDescInfo(const ItemDescInfo&) = delete;
  ItemDescInfo& operator=(const ItemDescInfo&) = delete;

  /// Reads `itemDescList` from the table document and indexes it by `itemCode`; a repeated key
  /// throws TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "itemDescList", itemDescList, dicItemDescList, kReadRow,
        [](const ItemInfo& r) { return r.itemCode; }, "itemCode");
  }
  /// The row, or nullptr when the key is absent.
  const ItemInfo* GetItemDescInfo(const std::string& key) const {
    return FindRow(dicItemDescList, key);
  }
};
