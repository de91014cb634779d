#pragma once
// What the lobby tutorial asks of the pages it drives. The tutorial overlay lives in the lobby
// layer, the pages (weapons, bodies, wheels, generals, tool links, tools, shop) and the making
// pop-up live in the equipment and shop layers above it, so the overlay reaches them only
// through these links. Every operation answers how it went so a step can follow it: Done moves
// the highlight on, Busy keeps it for another touch, Refused ends the chain. This base has no
// pages and refuses everything; the shop layer installs the links that reach each page through
// its static instance.

#include <cstdint>
#include <string>

#include "foundation/boot/links.h"

/// How a driven page operation went.
enum class ETutoResult {
  /// It did what it was asked: selected, made, upgraded, equipped, linked, opened, drawn.
  Done,
  /// The page is in the middle of another operation; the same touch may work a moment later.
  Busy,
  /// Anything else: too few nuts, pieces or stones, no card selected or nothing to act on, or
  /// the page is not there.
  Refused,
};

/// "Done", "Busy" or "Refused", for log lines.
inline const char* TutoResultName(ETutoResult result) {
  switch (result) {
    case ETutoResult::Done:
      return "Done";
    case ETutoResult::Busy:
      return "Busy";
    case ETutoResult::Refused:
      return "Refused";
  }
  return "Refused";
}

class TutorialLinks : public Links<TutorialLinks> {
 public:
  /// The id the pickers answer when the inventory holds no such entry.
  static constexpr std::int64_t kNoItem = 0;

  // --- the cards a chain means (kNoItem when there is none) -----------------------------------
  /// A weapon-parts entry that can be made now (pieces, nuts and stones in hand); else the first
  /// weapon-parts entry.
  virtual std::int64_t PickWeaponPartsId() { return kNoItem; }
  /// The weapon the last successful making on the weapons page produced; else the second entry
  /// of the weapon inventory.
  virtual std::int64_t PickMadeWeaponId() { return kNoItem; }
  /// The first owned body (made or still in pieces) whose code is `code`.
  virtual std::int64_t PickBodyId(const std::string& /*code*/) { return kNoItem; }
  /// The first entry of the wheel inventory.
  virtual std::int64_t PickWheelId() { return kNoItem; }
  /// The first owned general (made or still in pieces) whose code is `code`; else the second
  /// entry of the general inventory.
  virtual std::int64_t PickGeneralId(const std::string& /*code*/) { return kNoItem; }

  // --- where a card lies -----------------------------------------------------------------------
  // The pages' card grids, by page key: "WeaponsPage", "BodiesPage", "WheelsPage", "GeneralPage",
  // and "WeaponToolPage" for the tool-link page's list.
  /// CardIndex's answer when the page lists no card for the id.
  static constexpr int kNoPlace = -1;
  /// The place of card `id` in the card grid of page `pageKey`, in the page's order (0 the
  /// grid's first card; the grids name their cards so). kNoPlace when the page is not open or
  /// lists no card of that id.
  virtual int CardIndex(const std::string& /*pageKey*/, std::int64_t /*id*/) { return kNoPlace; }
  /// Scrolls the card grid of page `pageKey` so that `depth` (canvas units down from the top of
  /// its cards) is at the top of its view, as far as the grid scrolls, and builds the cards now
  /// in view. Answers the depth it scrolled to; negative when the page is not open.
  virtual float ScrollCardGrid(const std::string& /*pageKey*/, float /*depth*/) { return -1.0f; }

  // --- weapons page ----------------------------------------------------------------------------
  /// WeaponsPage.WeaponBtnClick(id): selects the card of that weapon or weapon-parts entry.
  virtual ETutoResult WeaponBtnClick(std::int64_t /*id*/) { return ETutoResult::Refused; }
  /// WeaponsPage.UpgradeWeapon(): makes the selected parts entry (the making pop-up opens) or
  /// raises the selected weapon one level.
  virtual ETutoResult UpgradeWeapon() { return ETutoResult::Refused; }
  /// WeaponsPage.EquipWeapon(): opens the slot choice for the selected weapon.
  virtual ETutoResult EquipWeapon() { return ETutoResult::Refused; }
  /// EquipSelecterGroup.EquipCheckRoutine(slot) on the weapons page's slot group: mounts the
  /// selected weapon on `slot`.
  virtual ETutoResult EquipWeaponSlot(const std::string& /*slot*/) { return ETutoResult::Refused; }
  /// WeaponsPage.FirstSelectEquipItemID(): the first equipped weapon; kNoItem when none is.
  virtual std::int64_t FirstSelectEquipItemID() { return kNoItem; }
  /// WeaponsPage.OpenToolEquipPage(): the selected weapon's tool-link page.
  virtual ETutoResult OpenWeaponToolPage() { return ETutoResult::Refused; }
  /// WeaponToolPage.firstId: the first listed tool; kNoItem when the list is empty.
  virtual std::int64_t WeaponToolFirstId() { return kNoItem; }
  /// WeaponToolPage.ToolBtnClick(id): selects a listed tool.
  virtual ETutoResult WeaponToolBtnClick(std::int64_t /*id*/) { return ETutoResult::Refused; }
  /// WeaponToolPage.EquipTool(): links the selected tool to the weapon.
  virtual ETutoResult WeaponEquipTool() { return ETutoResult::Refused; }

  // --- bodies page -----------------------------------------------------------------------------
  virtual ETutoResult BodyBtnClick(std::int64_t /*id*/) { return ETutoResult::Refused; }
  /// BodiesPage.UpgradeBody(): makes or raises the selected body.
  virtual ETutoResult UpgradeBody() { return ETutoResult::Refused; }
  virtual ETutoResult EquipBody() { return ETutoResult::Refused; }

  // --- wheels page -----------------------------------------------------------------------------
  virtual ETutoResult WheelBtnClick(std::int64_t /*id*/) { return ETutoResult::Refused; }
  /// WheelsPage.UpgradeWheel(): makes or raises the selected wheel.
  virtual ETutoResult UpgradeWheel() { return ETutoResult::Refused; }

  // --- general page ----------------------------------------------------------------------------
  virtual ETutoResult GeneralBtnClick(std::int64_t /*id*/) { return ETutoResult::Refused; }
  /// GeneralPage.UpgradeGeneral(): makes or raises the selected general.
  virtual ETutoResult UpgradeGeneral() { return ETutoResult::Refused; }
  /// GeneralPage.EquipGeneral(): opens the slot choice for the selected general.
  virtual ETutoResult EquipGeneral() { return ETutoResult::Refused; }
  /// GeneralPage.EquipCheck(slot): puts the selected general into slot 0 (left) or 1 (right).
  virtual ETutoResult GeneralEquipCheck(int /*slot*/) { return ETutoResult::Refused; }

  // --- tools page ------------------------------------------------------------------------------
  /// ToolsUpPage.AutoRegistItem(): fills the combine slots.
  virtual ETutoResult ToolsAutoRegist() { return ETutoResult::Refused; }
  /// ToolsUpPage.UpgradeTool(): combines the tools in the slots.
  virtual ETutoResult ToolsCombine() { return ETutoResult::Refused; }

  // --- shop page -------------------------------------------------------------------------------
  /// ShopPage.SetListButtonValue(num): the shop's tab (2 is the gacha tab).
  virtual ETutoResult ShopSetListButtonValue(int /*num*/) { return ETutoResult::Refused; }
  /// Switches the shop's first gacha toggle off and its second on (ShopPage.gachaToggleList),
  /// then ShopPage.SetGachaToggleValue().
  virtual ETutoResult ShopSwitchGachaToggle() { return ETutoResult::Refused; }
  /// ShopPage.Click_Gacha(type): starts a draw (4: one tool, free before the first tool draw).
  virtual ETutoResult ShopClickGacha(int /*type*/) { return ETutoResult::Refused; }

  // --- pop-ups ---------------------------------------------------------------------------------
  /// MakingPop.CloseMakingPop(); Refused when the pop-up is not open.
  virtual ETutoResult CloseMakingPop() { return ETutoResult::Refused; }
  /// FirstPopUp.ClosePopUp() on the page's own first-time pop-up, closed or not, with no
  /// do-not-show-again flag set; Refused when the page `pageKey` (WeaponsPage, BodiesPage,
  /// WheelsPage, GeneralPage) has none. A tidy-up after a selection: nothing to follow.
  virtual ETutoResult ClosePageFirstPopUp(const std::string& /*pageKey*/) {
    return ETutoResult::Refused;
  }
};
