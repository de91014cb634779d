#pragma once
// The generals' images and texts.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class GeneralInfo final {
 public:
  std::vector<GeneralData> generalDataList;
  std::unordered_map<std::string, const GeneralData*> dicGeneralDataList;

  GeneralInfo() = default;
  GeneralInfo(const GeneralInfo&) = delete;
  GeneralInfo& operator=(const GeneralInfo&) = delete;

  /// Reads `generalDataList` from the table document and indexes it by `key`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "generalDataList", generalDataList, dicGeneralDataList, kReadRow,
        [](const GeneralData& r) { return r.key; }, "key");
  }
  /// The row, or nullptr when the key is absent.
  const GeneralData* GetGeneralData(const std::string& key) const {
    return FindRow(dicGeneralDataList, key);
  }
};
