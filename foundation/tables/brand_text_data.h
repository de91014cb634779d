#pragma once
// Brand texts of the collection page; read through the dictionary (a direct look-up).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class BrandTextData final {
 public:
  std::vector<BrandText> brandTexts;
  std::unordered_map<std::string, const BrandText*> dicBrandText;

  BrandTextData() = default;
  BrandTextData(const BrandTextData&) = delete;
  BrandTextData& operator=(const BrandTextData&) = delete;

  /// Reads `brandTexts` from the table document and indexes it by `key`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "brandTexts", brandTexts, dicBrandText, kReadRow,
        [](const BrandText& r) { return r.key; }, "key");
  }
};
