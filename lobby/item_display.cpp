/*
 * Resolves an item code to its table row and its picture path. The first part of the code picks
 * the table, and ItemPictureName builds on ItemDisplayRow, so a code without a row has no picture
 * either.
 */
#include "lobby/item_display.h"

#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/name_parts.h"

namespace lobby {

namespace {

/// The row of a direct (throwing) look-up, or nullptr.
template <class Lookup>
const ItemInfo* Guarded(Lookup lookup) {
  // The lambdas passed in spell out a reference return type, because the address must be that of
  // the table's row and not of a copy.
  try {
    return &lookup();
  } catch (const KeyNotFound&) {
    return nullptr;
  }
}

}  // namespace

const ItemInfo* ItemDisplayRow(const ResourceManager& rss, const std::string& code) {
  const std::string kind = stage_ui::NamePart(code, 0);
  if (kind == "WP") return Guarded([&]() -> const ItemInfo& { return rss.GetWeaponInfo(code); });
  if (kind == "WH") return Guarded([&]() -> const ItemInfo& { return rss.GetWheelInfo(code); });
  if (kind == "TO") return Guarded([&]() -> const ItemInfo& { return rss.GetToolInfo(code); });
  // These two look-ups already answer with a pointer and need no guard.
  if (kind == "BD") return rss.GetBodyInfo(code);
  if (kind == "IT") return rss.GetItemDescInfo(code);
  return nullptr;
}

std::optional<std::string> ItemPictureName(const ResourceManager& rss, const std::string& code) {
  const ItemInfo* row = ItemDisplayRow(rss, code);
  if (row == nullptr) return std::nullopt;
  const std::string kind = stage_ui::NamePart(code, 0);
  const std::string brand = stage_ui::NamePart(code, 1);
  if (kind == "WP") return "Weapon\\WP_" + brand + "\\" + row->itemImage;
  if (kind == "WH") return "Wheel\\WH_" + brand + "\\" + row->itemImage;
  if (kind == "BD") return "Body\\BD_" + brand + "\\" + row->itemImage;
  if (kind == "IT") return "RewardItem\\" + row->itemImage;
  // Only "TO" is left here, since any other kind had no row.
  return "ToolItem\\" + row->itemImage;
}

}  // namespace lobby
