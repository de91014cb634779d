#pragma once
// Display rows of wheels; the registry reads the dictionary directly (a direct look-up).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class WheelInfo final {
 public:
  std::vector<ItemInfo> wheelList;
  std::unordered_map<std::string, const ItemInfo*> dicWheelList;

  WheelInfo() = default;
  WheelInfo(const WheelInfo&) = delete;
  WheelInfo& operator=(const WheelInfo&) = delete;

  /// Reads `wheelList` from the table document and indexes it by `itemCode`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "wheelList", wheelList, dicWheelList, kReadRow,
        [](const ItemInfo& r) { return r.itemCode; }, "itemCode");
  }
};
