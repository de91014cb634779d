#pragma once
// How lobby lists show an item code: its display row and its picture below the item-image
// folder. The code's first "_" part chooses the table ("WP", "WH", "BD", "IT", "TO") and its
// second part, as written, is the brand folder of equipment pictures.

#include <optional>
#include <string>

#include "foundation/tables/item_rows.h"

class ResourceManager;

namespace lobby {

/// The display row of `code`; nullptr for a kind outside the five or a code its table lacks.
const ItemInfo* ItemDisplayRow(const ResourceManager& rss, const std::string& code);

/// The picture name of `code` for ResourceManager::GetUIImage ("Weapon\\WP_" + brand + "\\" +
/// the row's itemImage, ..., "RewardItem\\" + itemImage, "ToolItem\\" + itemImage); nothing when
/// there is no display row.
std::optional<std::string> ItemPictureName(const ResourceManager& rss, const std::string& code);

}  // namespace lobby
