/*
 * Builds the name, grade and icon shown for a gacha code from the loaded tables. ViewOf settles
 * generals first, then weapons, bodies, wheels and tools, and sends each failed lookup through one
 * logging exit that returns nothing.
 */
#include "shop/gacha_item_rows.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"

namespace gacha {

bool IsGeneralKey(std::string_view code) {
  return std::find(std::begin(kGeneralKeys), std::end(kGeneralKeys), code) !=
         std::end(kGeneralKeys);
}

std::optional<ItemView> ViewOf(const ResourceManager& rss, const std::string& code,
                               std::string_view who) {
  const auto missing = [&]() -> std::optional<ItemView> {
    kx::Debug::Log(std::string(who) + ": no rows for " + code);
    return std::nullopt;
  };
  ItemView view;
  view.kind = equip::KindOf(code);
  // Generals leave before the item checks, with grade and picture at their defaults.
  if (IsGeneralKey(code)) {
    const GeneralData* general = rss.GetGeneralInfo(code);
    if (general == nullptr) return missing();
    view.name = general->generalName.front();
    return view;
  }
  if (!equip::HasGradeLevels(view.kind) && view.kind != equip::EItemKind::Tool) return missing();
  const ItemInfo* row = lobby::ItemDisplayRow(rss, code);
  if (row == nullptr) return missing();
  // A row without texts is not a failure; the name just stays empty.
  if (!row->itemTexts.empty()) view.name = row->itemTexts.front().itemName;
  view.picture = *lobby::ItemPictureName(rss, code);
  if (view.kind == equip::EItemKind::Tool) {
    // GetToolData reports an absent row by throwing, which is turned into the same empty result as
    // the other lookups.
    try {
      view.grade = rss.GetToolData(code).toolGrade;
    } catch (const KeyNotFound&) {
      return missing();
    }
  } else {
    view.grade = row->itemGrade;
  }
  return view;
}

}  // namespace gacha
