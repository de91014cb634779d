#pragma once
// Stat factors of tools.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class ToolDataInfo final {
 public:
  std::vector<ToolData> toolDataList;
  std::unordered_map<std::string, const ToolData*> dicToolDataList;

  ToolDataInfo() = default;
  ToolDataInfo(const ToolDataInfo&) = delete;
  ToolDataInfo& operator=(const ToolDataInfo&) = delete;

  /// Reads `toolDataList` from the table document and indexes it by `itemCode`; a repeated key
  /// throws TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "toolDataList", toolDataList, dicToolDataList, kReadRow,
        [](const ToolData& r) { return r.itemCode; }, "itemCode");
  }
  /// The row; throws KeyNotFound when the key is absent.
  const ToolData& GetToolData(const std::string& key) const {
    return GetRowOrThrow(dicToolDataList, key, "ToolDataInfo");
  }
};
