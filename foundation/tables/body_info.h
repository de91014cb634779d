#pragma once
// Display rows of bodies (the player's set or the enemies').

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class BodyInfo final {
 public:
  std::vector<ItemInfo> bodyList;
  std::unordered_map<std::string, const ItemInfo*> dicBodyList;

  BodyInfo() = default;
  BodyInfo(const BodyInfo&) = delete;
  BodyInfo& operator=(const BodyInfo&) = delete;

  /// Reads `bodyList` from the table document and indexes it by `itemCode`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "bodyList", bodyList, dicBodyList, kReadRow,
        [](const ItemInfo& r) { return r.itemCode; }, "itemCode");
  }
  /// The row, or nullptr when the key is absent.
  const ItemInfo* GetBodyInfo(const std::string& key) const { return FindRow(dicBodyList, key); }
};
