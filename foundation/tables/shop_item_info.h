/*
 * Loads the shop rows from a table into a list plus a dictionary of row pointers by key, then
 * answers look-ups from the dictionary, so InitData must come before GetShopItems.
 */
#pragma once
// Texts of the shop products, by product key.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class ShopItemInfo final {
 public:
  std::vector<ShopItemData> shopItemLists;
  std::unordered_map<std::string, const ShopItemData*> dicShopItemLists;

  ShopItemInfo() = default;
  // The dictionary holds pointers, so a copied object would hand out rows of the object it was
  // copied from.
  ShopItemInfo(const ShopItemInfo&) = delete;
  ShopItemInfo& operator=(const ShopItemInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "shopItemLists", shopItemLists, dicShopItemLists, kReadRow,
        [](const ShopItemData& r) { return r.key; }, "key");
  }
  /// The row, or nullptr when absent.
  const ShopItemData* GetShopItems(const std::string& key) const {
    return FindRow(dicShopItemLists, key);
  }
};
