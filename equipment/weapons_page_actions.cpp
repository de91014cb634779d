// The weapons page's actions on the selected card: equip, release, upgrade, making and sale.

#include <algorithm>
#include <optional>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "equipment/button_selecter_group.h"
#include "equipment/card_grid.h"
#include "equipment/equip_rules.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/making_pop.h"
#include "equipment/slot_pickers.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "lobby/status_pop.h"
#include "lobby/warning_pop.h"
#include "state/state_manager.h"

using weapons_page::SetShown;
using weapons_page::SetText;

namespace {

/// The reaction's wait with the upgrade particle on.
constexpr float kUpgradeReactionSeconds = 0.7f;

// Does nothing while the warning pop-up has no instance, so callers need no check of their own.
void OpenWarning(EWarningType type) {
  if (WarningPop* pop = WarningPop::instance.Get()) pop->OpenWarningPop(type);
}

void SetSideBar(bool shown) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) SetShown(lobby->objLeftSideBar.Get(), shown);
}

void PlaySound(const char* key) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->SoundEFXPlay(key);
}

/// Takes `need` pieces from the first stack of `code`: a stack holding exactly that is removed
/// (with its row), a larger one loses them (its row updated).
void PayPieces(StateManager& state, const std::string& code, int need) {
  std::vector<InvenItem>& stacks = state.user.invenWeaponPartItems;
  const auto it = std::find_if(stacks.begin(), stacks.end(),
                               [&code](const InvenItem& s) { return s.itemcode == code; });
  // A code without a stack costs nothing here. UpgradeWeapon has already refused that case,
  // because its stack check starts from false.
  if (it == stacks.end()) return;
  // With a need of 30, a stack of 50 keeps 20 and its row is updated, while a stack of 30 is
  // removed. The caller must have checked the amount, since a smaller stack would be removed as
  // well.
  if (it->parts > need) {
    it->parts -= need;
    state.PushItem(ETableName::WeaponPartItem_table, *it, false);
  } else {
    state.RemoveWeaponPartItem(it->id);
  }
}

}  // namespace

// --- equip and release ---------------------------------------------------------------------------

ETutoResult WeaponsPage::EquipWeapon() {
  // Opens the overlay and leaves the slots alone; the slot is written in EquipCheck. The side bar
  // stays hidden until EquipCheck succeeds or EquipCheckCancel runs.
  if (isProceeding) return ETutoResult::Busy;
  if (!hasSelection_) return ETutoResult::Refused;
  if (EquipSelecterGroup* overlay = equipGroup.Get()) overlay->EquipGroupSet(true);
  SetSideBar(false);
  return ETutoResult::Done;
}

ETutoResult WeaponsPage::EquipCheck(std::string slot) {
  StateManager* state = Core::STATE();
  if (state == nullptr || !hasSelection_ || !IsCorrectSlot(slot)) return ETutoResult::Refused;
  PlaySound("Equip_6");
  // A reference into the page's selection, so the slot entry is filled from it before
  // RefreshScroll drops that selection.
  const InvenItem& weapon = selectedEntry_;
  ConnectKeyData entry;
  entry.slotKey = slot;
  entry.weaponData.key = weapon.itemcode;
  entry.weaponData.exp = weapon.exp;
  entry.weaponData.id = weapon.id;
  entry.weaponData.level = weapon.level;
  entry.weaponData.hasTool = weapon.isLinkTool;
  entry.weaponData.linkTool[0] = weapon.linkTools[0];
  std::vector<ConnectKeyData>& slots = state->user.assembleData.weaponKeyList;
  const auto sameSlot = std::find_if(
      slots.begin(), slots.end(), [&slot](const ConnectKeyData& s) { return s.slotKey == slot; });
  // Clears the target slot first, then any slot still holding this weapon, and appends the new
  // entry last. With weapon 7 in slot A and weapon 9 in slot B, putting 7 into B removes both
  // entries and leaves B with 7 and A empty.
  if (sameSlot != slots.end()) slots.erase(sameSlot);
  // A weapon sits in one slot only: the tutorial's equip reaches here for any selection.
  std::erase_if(slots, [&weapon](const ConnectKeyData& s) { return s.weaponData.id == weapon.id; });
  slots.push_back(entry);
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby != nullptr) lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
  state->UpdateUserWeaponEquipData();
  // Must follow the change to the slot list, because the equip marks and the total combat power
  // are taken from the assembly.
  RefreshScroll();
  state->SaveUserData();
  state->PushAssembly();
  if (EquipSelecterGroup* overlay = equipGroup.Get()) overlay->EquipGroupSet(false);
  SetSideBar(true);
  return ETutoResult::Done;
}

// Backs out of the overlay without touching the slots or the selection.
void WeaponsPage::EquipCheckCancel() {
  if (EquipSelecterGroup* overlay = equipGroup.Get()) overlay->EquipGroupSet(false);
  SetSideBar(true);
}

void WeaponsPage::ReleaseWeapon() {
  StateManager* state = Core::STATE();
  if (isProceeding || !hasSelection_ || state == nullptr) return;
  ButtonSelecterGroup* slots = selecterGroup.Get();
  // The lit slot button decides which slot is emptied; the selected card is just a condition for
  // acting. With no button lit, the method goes straight to resetting the buttons.
  const std::string lit = slots != nullptr ? slots->GetSelectKey() : std::string();
  if (!lit.empty()) {
    const std::string slot = equipment::SlotKeyOf(lit);
    if (!IsCorrectSlot(slot)) return;  // the lit button stays lit
    PlaySound("Equip_6");
    std::vector<ConnectKeyData>& list = state->user.assembleData.weaponKeyList;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&slot](const ConnectKeyData& s) { return s.slotKey == slot; });
    // A slot that is already empty is accepted: nothing is erased, but the preview, save and push
    // still run.
    if (it != list.end()) list.erase(it);
    LobbyUI* lobby = LobbyUI::instance.Get();
    if (lobby != nullptr) lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
    RefreshScroll();
    state->SaveUserData();
    state->PushAssembly();
  }
  if (slots != nullptr) slots->AllResetSelecters();
}

// --- upgrade and making --------------------------------------------------------------------------

ETutoResult WeaponsPage::UpgradeWeapon() {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (isProceeding) return ETutoResult::Busy;
  if (!hasSelection_ || state == nullptr || rss == nullptr) return ETutoResult::Refused;
  // No level row for the next step: nothing to buy.
  if (!nextRowFound_) return ETutoResult::Refused;
  // Blocks the page's other guarded actions from here on. Every refusal below has to clear it
  // again; a successful upgrade leaves that to UpgradeWeaponReaction.
  isProceeding = true;
  UserData& user = state->user;
  // A copy, because selectedEntry_ is changed further down while the old id, code and level are
  // still needed. `code` refers into this copy and so stays valid through the grid rebuild.
  const InvenItem entry = selectedEntry_;
  const std::string& code = entry.itemcode;
  const bool complete = selectedComplete_;
  // Starts false, so having no stack of the code is refused even at a piece cost of 0. The loop
  // stops at the first stack that is too small, which guarantees that the first stack, the one
  // PayPieces charges, holds enough.
  bool piecesOk = false;
  for (const InvenItem& stack : user.invenWeaponPartItems) {
    if (stack.itemcode != code) continue;
    piecesOk = stack.parts >= needPieceCost;
    if (!piecesOk) break;
  }
  // A null result means that stones are neither checked nor charged.
  std::int64_t* stones = equip::BrandStones(user, selectedBrand_);
  if (user.gold < needNutCost || !piecesOk || (stones != nullptr && *stones < needStoneCost)) {
    OpenWarning(complete ? EWarningType::Upgrade : EWarningType::Making);
    isProceeding = false;
    return ETutoResult::Refused;
  }
  if (complete) {
    // Checked before anything is paid, and refused without a warning pop-up.
    if (!equip::CanRaise(*rss, code, entry.level, user.level)) {
      isProceeding = false;
      return ETutoResult::Refused;
    }
    InvenItem* owned = nullptr;
    for (InvenItem& weapon : user.invenWeaponItems)
      if (weapon.id == entry.id) {
        owned = &weapon;
        break;
      }
    if (owned != nullptr) owned->level += 1;
    PayPieces(*state, code, needPieceCost);
    user.gold -= needNutCost;
    // The level is held in the owned record, this copy and the card, and all must move together:
    // from 4, each becomes 5. The reaction reads this copy for the status pop-up.
    selectedEntry_.level += 1;
    if (WeaponItem* card = selectItem.Get()) card->item.level += 1;
    if (stones != nullptr) *stones -= needStoneCost;
    state->AddWeaponUpCount();
    state->PushAsset();
    // The owned entry, after the change (the card's copy carries no value and may be stale).
    for (const InvenItem& weapon : user.invenWeaponItems)
      if (weapon.id == entry.id) {
        state->PushItem(ETableName::WeaponItem_table, weapon, false);
        break;
      }
    state->UpdateUserWeaponEquipData();
    // The routine now owns isProceeding and clears it once its waits are over.
    StartRoutine(UpgradeWeaponReaction());
    state->AddSpendNutCount(needNutCost);
    state->SaveUserData();
    return ETutoResult::Done;
  }
  // A stack of level 10 needs a player of level 10 or more; at 9 the making is refused with
  // nothing paid.
  if (user.level < entry.level) {
    isProceeding = false;
    return ETutoResult::Refused;
  }
  user.gold -= needNutCost;
  if (stones != nullptr) *stones -= needStoneCost;
  selectedEntry_.parts -= needPieceCost;
  if (WeaponItem* card = selectItem.Get()) card->item.parts -= needPieceCost;
  PayPieces(*state, code, needPieceCost);
  state->AddWeaponItem_level(code, state->NewItemId(), equip::StartLevel(*rss, code), 0);
  state->PushAsset();
  MakeNormalScroll();
  // The pop-up takes its code from selectedEntry_, so that copy must keep its itemcode through the
  // rebuild above.
  MakingItemPop();
  ClearInfo();
  SetActionFrame(false);
  state->AddSpendNutCount(needNutCost);
  state->SaveUserData();
  isProceeding = false;
  return ETutoResult::Done;
}

kx::Routine WeaponsPage::UpgradeWeaponReaction() {
  if (WeaponItem* card = selectItem.Get()) SetShown(card->objUpgradeParticle.Get(), true);
  co_await kx::WaitSeconds{kUpgradeReactionSeconds};
  // The card is looked up again after the wait, as it may have gone in the meantime.
  if (WeaponItem* card = selectItem.Get()) SetShown(card->objUpgradeParticle.Get(), false);
  // Copied before the rebuild, which drops the selected card, so the status pop-up still has the
  // code and the new level.
  const InvenItem upgraded = selectedEntry_;
  MakeNormalScroll();
  SetActionFrame(false);
  if (StatusPop* pop = StatusPop::instance.Get()) {
    pop->SetParticle(true);
    pop->OpenStatusPop(upgraded.itemcode, upgraded.level);
  }
  co_await kx::NextFrame{};
  isProceeding = false;
}

void WeaponsPage::MakingItemPop() {
  if (MakingPop* pop = MakingPop::instance.Get()) pop->OpenMakingPop(selectedEntry_.itemcode);
}

// --- sale ----------------------------------------------------------------------------------------

void WeaponsPage::SellPopUpBtn() {
  const ResourceManager* rss = Core::RSS();
  if (isProceeding || !hasSelection_ || rss == nullptr) return;
  const InvenItem& entry = selectedEntry_;
  // The first matching reason decides the warning: equipped, then part stack, then linked tool.
  if (IsEquip(entry.id)) return OpenWarning(EWarningType::Equip);
  if (!selectedComplete_) return OpenWarning(EWarningType::Material);
  if (entry.isLinkTool) return OpenWarning(EWarningType::ToolEquip);
  const std::optional<equip::LevelCost> row = equip::LevelRow(*rss, entry.itemcode, entry.level);
  // A row price of 100 at grade 3 gives 300; without a level row the price is 0. It is stored so
  // that SellBtn pays the amount shown.
  sellPrice_ = row ? row->sellPrice * equip::GradeOf(*rss, entry.itemcode) : 0;
  SetText(uiSellPrice.Get(), equip::FormatAmount(sellPrice_));
  if (kx::Image* image = uiSellItemImage.Get()) {
    const std::optional<std::string> name = lobby::ItemPictureName(*rss, entry.itemcode);
    const auto sprite = name ? rss->GetUIImage(*name) : std::nullopt;
    image->sprite = sprite ? sprite->path : std::string();
  }
  // A code missing from the weapon table leaves the name blank, and the pop-up still opens.
  try {
    SetText(uiSellItemName.Get(), weapons_page::ItemName(rss->GetWeaponInfo(entry.itemcode)));
  } catch (const KeyNotFound&) {
    SetText(uiSellItemName.Get(), "");
  }
  SetShown(objSellPop.Get(), true);
}

void WeaponsPage::SellBtn() {
  StateManager* state = Core::STATE();
  if (state == nullptr || !hasSelection_) return;
  // Kept apart because ClearSelection ends the selection before the method is done.
  const std::int64_t id = selectedEntry_.id;
  state->AddNut(static_cast<std::int32_t>(sellPrice_));
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->UpdateNut();
  // RowOf answers the number of places for an unknown id, so the comparison prevents erasing past
  // the end. In a grid of 5, selling place 2 moves places 3 and 4 to 2 and 3.
  if (const std::size_t row = RowOf(id); row < rows_.size())
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  completeCards_.erase(id);
  state->RemoveWeaponItem(id);
  ClearSelection();
  // The places after it move up; their cards are filled again (and renamed by place).
  if (CardGrid* grid = Grid()) grid->Build(rows_.size());
  SetShown(objSellPop.Get(), false);
}

void WeaponsPage::SellClosePop() {
  SetShown(objSellPop.Get(), false);
}
