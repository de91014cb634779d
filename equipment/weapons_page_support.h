#pragma once
// Small helpers the two files of the weapons page share.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "foundation/records/connect_key_data.h"
#include "foundation/records/user_data.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/item_rows.h"

namespace weapons_page {

inline void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

inline void SetText(kx::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

/// The name of the display row's first text pack ("" without one).
std::string ItemName(const ItemInfo& info);
/// The item code of the player's tool with that id ("" when none).
UtilFunction::ToolCodeLookup ToolCodeOfPlayer();
/// The first slot entry of the player's assembly with that slot key, or with that weapon id.
ConnectKeyData* FindSlot(const std::string& slotKey);
ConnectKeyData* FindSlotOf(std::int64_t weaponId);
/// The first part stack of that item code, or nullptr.
const InvenItem* FirstStackOf(const UserData& user, const std::string& code);

}  // namespace weapons_page
