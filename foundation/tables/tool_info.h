#pragma once
// Display rows of tools; the registry and the tool combining page read the dictionary directly.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class ToolInfo final {
 public:
  std::vector<ItemInfo> toolList;
  std::unordered_map<std::string, const ItemInfo*> dicToolList;

  ToolInfo() = default;
  ToolInfo(const ToolInfo&) = delete;
  ToolInfo& operator=(const ToolInfo&) = delete;

  /// Reads `toolList` from the table document and indexes it by `itemCode`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "toolList", toolList, dicToolList, kReadRow,
        [](const ItemInfo& r) { return r.itemCode; }, "itemCode");
  }
};
