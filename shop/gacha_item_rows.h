#pragma once
// What a gacha code shows on a result card and on a rate row: the kind, the grade, the
// first-language name and the icon, read from the display and tool tables. The pools hold
// weapons, bodies, wheels, tools and the seven generals (by their keys).

#include <optional>
#include <string>
#include <string_view>

#include "equipment/equip_rules.h"

class ResourceManager;

namespace gacha {

/// The seven generals' keys a pool may hold, in the order the generals page lists them.
inline constexpr std::string_view kGeneralKeys[] = {"Megi", "Redeemer", "Amber", "Duke",
                                                    "Nino", "Stella",   "Mark"};
/// True for one of the seven keys.
bool IsGeneralKey(std::string_view code);

struct ItemView {
  equip::EItemKind kind = equip::EItemKind::Other;
  /// The display row's grade (weapon, body, wheel) or the tool row's `toolGrade`; 0 for a
  /// general.
  int grade = 0;
  /// The first-language name of the display row (or of the general's `generalName`).
  std::string name;
  /// The icon's GetUIImage name ("Weapon\\WP_KMD\\..", "ToolItem\\.."); "" for a general.
  std::string picture;
};

/// The view of a weapon, body, wheel or tool code, or of a general's key; nothing (with a logged
/// line naming `who`) for another code or one whose rows are missing.
std::optional<ItemView> ViewOf(const ResourceManager& rss, const std::string& code,
                               std::string_view who);

}  // namespace gacha
