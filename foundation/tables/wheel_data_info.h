#pragma once
// Stat rows of wheels (the player's set or the enemies'). Rows never change after loading:
// levelled and tool-modified stats are new copies (UtilFunction).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/template_loader.h"

class WheelDataInfo final {
 public:
  std::string prefabPath;  // editor value; no look-up uses it
  std::vector<WheelData> wheelDataList;
  std::unordered_map<std::string, const WheelData*> dicWheelDataList;

  WheelDataInfo() = default;
  WheelDataInfo(const WheelDataInfo&) = delete;
  WheelDataInfo& operator=(const WheelDataInfo&) = delete;

  /// Reads `prefabPath` and `wheelDataList` and indexes the rows by `itemCode`.
  void InitData(const TableNode& root) {
    prefabPath = root["prefabPath"].Text();
    LoadKeyedList(
        root, "wheelDataList", wheelDataList, dicWheelDataList, kReadRow,
        [](const WheelData& r) { return r.itemCode; }, "itemCode");
  }
  /// The row; throws KeyNotFound when the code is absent.
  const WheelData& GetWheelData(const std::string& key) const {
    return GetRowOrThrow(dicWheelDataList, key, "WheelDataInfo");
  }
  /// The row's template object; throws KeyNotFound when the code is absent, and is empty
  /// when the row names no template or its document is missing.
  kx::Ref<kx::GameObject> GetPrefabData(const std::string& key) const {
    return TemplateLoader::Load(GetWheelData(key).objPrefab);
  }
};
