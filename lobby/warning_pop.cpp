/*
 * Maps a warning's number to a pair of text keys and shows them in one shared pop-up. Init
 * publishes the component through the static instance. OpenWarningPop gets the pair from Keys and
 * hands it to the two labels before it activates the object, and CloseWarningPop deactivates that
 * same object.
 */
#include "lobby/warning_pop.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/persistent_call.h"

KX_COMPONENT(WarningPop, titleText, descriptionText);
KX_UI_METHOD(WarningPop, CloseWarningPop);

kx::Ref<WarningPop> WarningPop::instance;

namespace {

struct WarningKeys {
  const char* title;
  const char* description;
};

// Indexed by the warning's value, 0 (Equip) to 20 (AdventureTap).
constexpr std::array<WarningKeys, 21> kWarnings{{
    {"WarningTitle_Sell", "WarningDesc_Equip"},
    {"WarningTitle_Sell", "WarningDesc_Material"},
    {"WarningTitle_Upgrade", "WarningDesc_Upgrade"},
    {"WarningTitle_Make", "WarningDesc_Make"},
    {"WarningTitle_Shop", "WarningDesc_StarCandy"},
    {"WarningTitle_Shop", "WarningDesc_Nut"},
    {"WarningTitle_Shop", "WarningDesc_Mileage"},
    {"WarningTitle_Stage", "WarningDesc_Chapter"},
    {"WarningTitle_Stage", "WarningDesc_Stage"},
    {"WarningTitle_Shop", "WarningDesc_Limit"},
    {"WarningTitle_Sell", "WarningDesc_ToolEquip"},
    {"WarningTitle_Ads", "WarningDesc_Ads"},
    {"WarningTitle_Read", "WarningDesc_WeaponTap"},
    {"WarningTitle_Read", "WarningDesc_BodyTap"},
    {"WarningTitle_Read", "WarningDesc_WheelTap"},
    {"WarningTitle_Read", "WarningDesc_ToolTap"},
    {"WarningTitle_Read", "WarningDesc_GeneralTap"},
    {"WarningTitle_Read", "WarningDesc_ShopTap"},
    {"WarningTitle_Read", "WarningDesc_PostTap"},
    {"WarningTitle_Read", "WarningDesc_EventTap"},
    {"WarningTitle_Read", "WarningDesc_AdventureTap"},
}};

}  // namespace

void WarningPop::Init() {
  if (!instance) instance = this;
}

std::optional<std::pair<std::string, std::string>> WarningPop::Keys(EWarningType type) {
  // GachaFailed has its own pair outside the table, so it is answered before the range check.
  if (type == EWarningType::GachaFailed)
    return std::pair<std::string, std::string>{"WarningTitle_Gacha", "WarningDesc_GachaFailed"};
  const int value = static_cast<int>(type);
  // The table has 21 rows, so 0 to 20 pass while -1 or 21 yields nothing; without this check the
  // lookup below would read outside the array.
  if (value < 0 || value >= static_cast<int>(kWarnings.size())) return std::nullopt;
  return std::pair<std::string, std::string>{kWarnings[value].title, kWarnings[value].description};
}

void WarningPop::OpenWarningPop(EWarningType type) {
  if (const auto keys = Keys(type)) {
    // The labels are tested separately, so one left unassigned does not keep the other from being
    // updated.
    if (titleText) titleText->UpdateText(keys->first);
    if (descriptionText) descriptionText->UpdateText(keys->second);
  }
  gameObject()->SetActive(true);
}

void WarningPop::CloseWarningPop() {
  gameObject()->SetActive(false);
}
