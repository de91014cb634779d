/*
 * Reads a slot key from a button's name and finds the weapons page's busy flag through the lobby.
 */
#include "equipment/slot_pickers.h"

#include "lobby/lobby_page.h"
#include "lobby/lobby_ui.h"
#include "stage_ui/name_parts.h"

namespace equipment {

std::string SlotKeyOf(const std::string& name) {
  return stage_ui::NamePart(name, 1);
}

bool WeaponsPageBusy() {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return false;
  const auto it = lobby->dicPageList.find("WeaponsPage");
  // A listed page that no longer exists counts as absent.
  const LobbyPage* page = it != lobby->dicPageList.end() ? it->second.Get() : nullptr;
  return page != nullptr && page->isProceeding;
}

}  // namespace equipment
