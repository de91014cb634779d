#pragma once
// Stat rows of bodies (the player's set or the enemies'). Rows never change after loading:
// levelled and tool-modified stats are new copies (UtilFunction).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/template_loader.h"

class BodyDataInfo final {
 public:
  std::string prefabPath;  // editor value; no look-up uses it
  std::vector<BodyData> bodyDataList;
  std::unordered_map<std::string, const BodyData*> dicBodyDataList;

  BodyDataInfo() = default;
  BodyDataInfo(const BodyDataInfo&) = delete;
  BodyDataInfo& operator=(const BodyDataInfo&) = delete;

  /// Reads `prefabPath` and `bodyDataList` and indexes the rows by `itemCode`.
  void InitData(const TableNode& root) {
    prefabPath = root["prefabPath"].Text();
    LoadKeyedList(
        root, "bodyDataList", bodyDataList, dicBodyDataList, kReadRow,
        [](const BodyData& r) { return r.itemCode; }, "itemCode");
  }
  /// The row; throws KeyNotFound when the code is absent.
  const BodyData& GetBodyData(const std::string& key) const {
    return GetRowOrThrow(dicBodyDataList, key, "BodyDataInfo");
  }
  /// The row's template object; throws KeyNotFound when the code is absent, and is empty
  /// when the row names no template or its document is missing.
  kx::Ref<kx::GameObject> GetPrefabData(const std::string& key) const {
    return TemplateLoader::Load(GetBodyData(key).objPrefab);
  }
};
