/*
 * Reads the box rows from a table document and finds them by `treasureBoxKey`. The dictionary
 * holds row pointers, not copies, so `boxDataList` has to stay unchanged after InitData.
 */
#pragma once
// Contents of the stage treasure boxes, by box key.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/level_rows.h"

class TreasureBoxInfo final {
 public:
  std::vector<TreasureItems> boxDataList;
  std::unordered_map<std::string, const TreasureItems*> dicBoxDataList;

  TreasureBoxInfo() = default;
  TreasureBoxInfo(const TreasureBoxInfo&) = delete;
  TreasureBoxInfo& operator=(const TreasureBoxInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "boxDataList", boxDataList, dicBoxDataList, kReadRow,
        [](const TreasureItems& r) { return r.treasureBoxKey; }, "treasureBoxKey");
  }
  /// The row, or nullptr when absent.
  const TreasureItems* GetTreasureItems(const std::string& key) const {
    // An unknown key is an ordinary result here, not an exception, so callers must test the
    // pointer before use.
    return FindRow(dicBoxDataList, key);
  }
};
