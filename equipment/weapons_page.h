#pragma once
// The weapons page: every owned weapon and weapon-part stack as a card, the selected card's next
// step with its price, the machine's total combat power, and the actions on the selected card
// (equip into a body slot, release, upgrade, make from parts, sell).
//
// The operations live in two files by concern: weapons_page.cpp (opening, grid, selection, info
// panel, pop-ups, combat power) and weapons_page_actions.cpp (equip, release, upgrade, making,
// sale). The lobby tutorial drives the page through `instance` with the public operations.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"
#include "foundation/tables/item_rows.h"
#include "foundation/text/localized_text.h"
#include "lobby/first_pop_up.h"
#include "lobby/lobby_page.h"
#include "lobby/tutorial_links.h"

class CardGrid;
class ItemBase;
class WeaponItem;
class ButtonSelecterGroup;
class EquipSelecterGroup;

class WeaponsPage : public LobbyPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<WeaponsPage> instance;

  // --- runtime state, in the page's order -------------------------------------------------------
  /// The cards now built in the grid (those in view, plus a margin), by inventory id.
  std::map<std::int64_t, kx::Ref<ItemBase>> dicItems;
  /// The selected card; empty after every grid build.
  kx::Ref<WeaponItem> selectItem;
  WeaponData clickData;
  WeaponData levelUpdata;
  int needNutCost = 0;
  int needStoneCost = 0;
  int needPieceCost = 0;
  int nextLevel = 0;
  /// The total combat power last shown; 0 until the first display.
  int nowCP = 0;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  /// The tweens under the page, collected at each opening: 0 brings the tool-link frame in, 1
  /// takes it out.
  std::vector<kx::Ref<kx::TweenAnimation>> tweenList;

  // --- scene references -------------------------------------------------------------------------
  kx::Ref<kx::GameObject> contentsLayout;
  kx::Ref<kx::GameObject> objWeaponItem;
  kx::Ref<kx::GameObject> objWeaponPartItem;
  kx::Ref<kx::Text> uiItemName;
  kx::Ref<kx::Text> uiPriceNut;
  kx::Ref<kx::Text> uiPriceStone;
  kx::Ref<kx::Text> uiPricePiece;
  kx::Ref<kx::Image> uiStoneSprite;
  kx::Ref<kx::Image> uiPieceSprite;
  kx::Ref<kx::GameObject> objLimitFrame;
  kx::Ref<kx::Text> uiLimitLevel;
  kx::Ref<kx::GameObject> objActionBtn;
  kx::Ref<kx::GameObject> objMaterialFrame;
  kx::Ref<LocalizedText> upgradeText;
  kx::Ref<kx::Image> uiButton;
  kx::Ref<kx::Text> uiTotalCP;
  kx::Ref<kx::GameObject> objPlayerPoint;
  kx::Ref<ButtonSelecterGroup> selecterGroup;
  kx::Ref<EquipSelecterGroup> equipGroup;
  kx::Ref<kx::GameObject> objWeaponEquipPage;
  kx::Ref<kx::GameObject> objToolEquipPage;
  kx::Ref<kx::GameObject> objToolImg;
  kx::Ref<kx::Image> uiToolImg;
  kx::Ref<kx::GameObject> objToolText;
  kx::Ref<kx::GameObject> objBrandPopup;
  kx::Ref<kx::GameObject> objWeaponPopup;
  kx::Ref<LocalizedText> brandText;
  kx::Ref<kx::Image> brandImage;
  kx::Ref<LocalizedText> weaponText;
  kx::Ref<kx::Image> weaponImage;
  std::string imgKnife, imgFuel, imgBomb, imgRocket, imgBullet, imgEnergy;
  std::string imgKMD, imgIMT, img288, imgSVH;
  kx::Ref<kx::GameObject> objSellPop;
  kx::Ref<kx::Text> uiSellPrice;
  kx::Ref<kx::Text> uiSellItemName;
  kx::Ref<kx::Image> uiSellItemImage;
  kx::Ref<FirstPopUp> firstPopUp;

  // --- opening and grid (weapons_page.cpp) -----------------------------------------------------
  /// Tweens, labels, info panel, overlay closed, the grid rebuilt, the preview rebuilt.
  void OpenPage() override;
  /// Sorts both weapon lists of the player by level, highest first (equal levels keep their
  /// order).
  void WeaponsSort();
  /// Rebuilds every card: equipped weapons in slot order, the other weapons, the part stacks.
  void MakeNormalScroll();
  /// Equip marks follow the assembly, the selection is dropped, the total CP refreshed.
  void RefreshScroll();
  /// Re-fills `card` from its own copy: picture, CP and level label.
  void RefreshItem(ItemBase* card);

  // The operations the tutorial drives answer how they went: Busy during another operation,
  // Refused when there was nothing to act on or too little in hand, Done otherwise.

  // --- selection -------------------------------------------------------------------------------
  /// Selects the card of inventory id `id`, or deselects it when selected; an id with no card is
  /// ignored.
  ETutoResult WeaponBtnClick(std::int64_t id);
  /// The slot buttons: selects (`on`) or deselects the weapon sitting in `slot`.
  void ManualSelectWeaponItem(std::string slot, bool on);
  /// The id of the first equipped weapon in slot order; 0 when none is equipped.
  std::int64_t FirstSelectEquipItemID();
  /// Indices into the player's weapons of the equipped ones, in slot order.
  std::vector<int> SelectEquipItem();
  bool IsEquip(std::int64_t id);
  /// The slot key of the first slot entry holding `id`, or "".
  std::string GetEquipSlotKey(std::int64_t id);
  /// Whether the previewed body has weapon slot `slot`.
  bool IsCorrectSlot(std::string slot);
  WeaponItem* GetSelectItem();
  /// The grid place of inventory id `id` (its card is named so once built), or the number of
  /// places when the id has none.
  std::size_t RowOf(std::int64_t id) const;

  // --- info panel ------------------------------------------------------------------------------
  void SetInfo(WeaponItem* card, bool view);
  void ClearInfo();
  void SetActionFrame(bool on);
  /// Marks the selected card as seen, in the record and on the server, then saves.
  void NewCardSync(bool complete);
  /// The total combat power, with its floating difference after a change.
  void UpdateTotalCP();
  /// The slot buttons and overlay buttons follow the slots of the previewed body.
  void IsButtonImageChange();
  void BrandDataUpdate(std::string brand, std::string code);
  void FirstInfoPop(WeaponItem* card);

  // --- buttons ---------------------------------------------------------------------------------
  void BrandDataPop();
  void BrandDataClose();
  void WeaponTypePop();
  void WeaponTypeClose();
  ETutoResult OpenToolEquipPage();
  void CloseToolEquipPage();
  /// Plays tween 1 (the tool-link frame goes out).
  void EquipToolFrameHide();
  void StatusBtnClick();
  void StatusReaction();

  // --- actions (weapons_page_actions.cpp) ------------------------------------------------------
  /// The card's equip button: opens the equip overlay.
  ETutoResult EquipWeapon();
  /// The overlay's choice: the selected weapon goes into `slot`.
  ETutoResult EquipCheck(std::string slot);
  void EquipCheckCancel();
  /// The card's release button: the weapon of the lit slot button leaves its slot.
  void ReleaseWeapon();
  /// The action button: upgrades the selected weapon or makes one from the selected stack.
  ETutoResult UpgradeWeapon();
  /// After an upgrade: the particle for 0.7 s, the rebuilt grid, the status pop-up, one frame.
  kx::Routine UpgradeWeaponReaction();
  void MakingItemPop();
  /// The sell button: a warning, or the sell pop-up with the price.
  void SellPopUpBtn();
  /// The sell pop-up's confirm.
  void SellBtn();
  void SellClosePop();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  /// One place of the grid: what its card shows, whether or not the card is built.
  struct GridRow {
    InvenItem entry;
    bool equipped = false;
    bool complete = false;
  };

  /// Appends the grid's row for `entry` (an entry without its table rows gets none).
  void AddScrollItem(const InvenItem& entry, bool equipped, bool complete);
  CardGrid* Grid();
  /// Once per card clone (made for grid place `row`): fitted to the cell, its buttons bound.
  void SetUpCard(kx::GameObject* object, std::size_t row);
  /// Fills `object` for grid place `row`.
  void FillCard(kx::GameObject* object, std::size_t row);
  void ReleaseCard(kx::GameObject* object, std::size_t row);
  /// The card of inventory id `id`, scrolled into view when the id has a grid place; nullptr
  /// for an id without one.
  WeaponItem* CardOf(std::int64_t id);
  /// Whether the upgrade arrow belongs on the card of complete weapon `entry`.
  bool UpgradeArrow(const InvenItem& entry) const;
  /// Selects `card` (shared by the card and the slot paths).
  void SelectCard(WeaponItem* card, bool bySlot);
  void ClearSelection();
  void PlayTween(std::size_t index);

  bool cellSizeSet_ = false;
  /// What the current selection is about, read by the actions (the card may be gone by then).
  InvenItem selectedEntry_;
  std::string selectedBrand_;
  bool selectedComplete_ = false;
  bool hasSelection_ = false;
  /// Whether the selected card's next step has a level row (none: no step is offered).
  bool nextRowFound_ = false;
  /// Per card id: a complete weapon (else a part stack).
  std::map<std::int64_t, bool> completeCards_;
  /// The grid's places in order: equipped weapons in slot order, the others, the part stacks.
  std::vector<GridRow> rows_;
  /// The price the sell pop-up shows; paid on confirm.
  std::int64_t sellPrice_ = 0;
};
