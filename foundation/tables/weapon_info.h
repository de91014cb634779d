#pragma once
// Display rows of weapons; the registry reads the dictionary directly (a direct look-up).

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/keyed_rows.h"

class WeaponInfo final {
 public:
  std::vector<ItemInfo> weaponList;
  std::unordered_map<std::string, const ItemInfo*> dicWeaponList;

  WeaponInfo() = default;
  WeaponInfo(const WeaponInfo&) = delete;
  WeaponInfo& operator=(const WeaponInfo&) = delete;

  /// Reads `weaponList` from the table document and indexes it by `itemCode`; a repeated key throws
  /// TableDataError naming the file and the row.
  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "weaponList", weaponList, dicWeaponList, kReadRow,
        [](const ItemInfo& r) { return r.itemCode; }, "itemCode");
  }
};
