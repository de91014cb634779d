#pragma once
// Stat rows of weapons (the player's set or the enemies'). Rows never change after loading:
// levelled and tool-modified stats are new copies (UtilFunction).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/template_loader.h"

class WeaponDataInfo final {
 public:
  std::string prefabPath;  // editor value; no look-up uses it
  std::vector<WeaponData> weaponDataList;
  std::unordered_map<std::string, const WeaponData*> dicWeaponDataList;

  WeaponDataInfo() = default;
  WeaponDataInfo(const WeaponDataInfo&) = delete;
  WeaponDataInfo& operator=(const WeaponDataInfo&) = delete;

  /// Reads `prefabPath` and `weaponDataList` and indexes the rows by `itemCode`.
  void InitData(const TableNode& root) {
    prefabPath = root["prefabPath"].Text();
    LoadKeyedList(
        root, "weaponDataList", weaponDataList, dicWeaponDataList, kReadRow,
        [](const WeaponData& r) { return r.itemCode; }, "itemCode");
  }
  /// The row; throws KeyNotFound when the code is absent.
  const WeaponData& GetWeaponData(const std::string& key) const {
    return GetRowOrThrow(dicWeaponDataList, key, "WeaponDataInfo");
  }
  /// The row's template object; throws KeyNotFound when the code is absent, and is empty
  /// when the row names no template or its document is missing.
  kx::Ref<kx::GameObject> GetPrefabData(const std::string& key) const {
    return TemplateLoader::Load(GetWeaponData(key).objPrefab);
  }
};
