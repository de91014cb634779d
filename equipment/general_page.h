#pragma once
// The generals page: every owned general and every general of which only pieces are held, as a
// card; the selected card's next step (make from pieces, or one level up) with its price; the
// machine's two general slots (left 0, right 1) with their skill icons; equip, release, the
// illustration and the status pop-up.
//
// The lobby tutorial drives the page through `instance` with the public operations and needs no
// tap between them; the general level-up panel calls UpdateSelectItem after a level-up.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"
#include "foundation/tables/item_rows.h"
#include "foundation/text/localized_text.h"
#include "lobby/first_pop_up.h"
#include "lobby/lobby_page.h"
#include "lobby/tutorial_links.h"

class ItemBase;
class GeneralItem;

class GeneralPage : public LobbyPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<GeneralPage> instance;

  // --- fields, in the page's order --------------------------------------------------------------
  kx::Ref<kx::GameObject> contentsLayout;
  kx::Ref<kx::GameObject> objGeneralItem;
  kx::Ref<kx::GameObject> objLimitFrame;
  /// Shown and hidden together with objActionBtn.
  kx::Ref<kx::GameObject> objMaterialFrame;
  kx::Ref<kx::GameObject> objActionBtn;
  /// The slot chooser.
  kx::Ref<kx::GameObject> objEquipFrame;
  kx::Ref<LocalizedText> upgradeText;
  kx::Ref<kx::Text> uiPriceNut;
  kx::Ref<kx::Text> uiPricePiece;
  kx::Ref<kx::Text> uiLimitLevel;
  kx::Ref<kx::Image> uiButton;
  /// The cards now in the grid, by general id.
  std::map<std::int64_t, kx::Ref<ItemBase>> dicItems;
  /// The selected card; empty after every grid build.
  kx::Ref<ItemBase> selectItem;
  /// The general row last shown in the info panel; no key until then.
  GeneralData clickData;
  /// The slot holding the selected general: 0 left, 1 right, 2 none.
  int selectSide = 2;
  kx::Ref<kx::GameObject> objGeneralSkillL;
  kx::Ref<kx::GameObject> objGeneralSkillR;
  kx::Ref<kx::GameObject> objGeneralSelectL;
  kx::Ref<kx::GameObject> objGeneralSelectR;
  /// Carries an IllustPop.
  kx::Ref<kx::GameObject> objillustPop;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  kx::Ref<FirstPopUp> firstPopUp;
  int needNutCost = 0;
  int needPieceCost = 0;
  /// The level the next step leads to; 0 while the panel is cleared.
  int nextLevel = 0;
  /// cellWidth / 429, handed to the cards.
  float fontRate = 0.0f;

  // --- operations bound in the scene; the tutorial's are public on `instance` and answer how
  // they went (Busy during another operation, Refused with nothing to act on or too little in
  // hand, Done otherwise) ---------------------------------------------------------------------
  /// Resets the page and rebuilds the list; no card is selected afterwards.
  void OpenPage() override;
  /// Selects the card of general id `id`, or deselects it when selected; an unknown id is ignored.
  ETutoResult GeneralBtnClick(std::int64_t id);
  /// The slot icons: selects or deselects the general of slot `select` (0 left, 1 right).
  void SetSelectSide(int select);
  /// Makes the selected piece card into a general, or raises the selected general one level.
  ETutoResult UpgradeGeneral();
  /// The card's equip button: opens the slot chooser for a complete general.
  ETutoResult EquipGeneral();
  /// The chooser's choice: the selected general goes into slot `slot` (0 left, 1 right).
  ETutoResult EquipCheck(int slot);
  void EquipCheckCancel();
  /// The card's release button: empties the slot of the selected general.
  void ReleaseGeneral();
  void IllustPopup();
  void IllustClose();
  void StatusBtnClick();
  /// After a level-up from the panel: the list of complete generals, `id` selected.
  void UpdateSelectItem(std::int64_t id, std::string itemcode);

  // --- inner operations ------------------------------------------------------------------------
  /// Every card rebuilt: equipped generals first, then the rest (the tutorial's order once).
  void MakeNormalScroll();
  /// Every card rebuilt from complete generals only, equipped first.
  void MakeCompleteScroll();
  void AddScrollItem(const InvenItem& info, bool equip);
  /// Indices into the player's generals of the equipped ones, in inventory order, at most two.
  std::vector<int> SelectEquipItem();
  bool IsEquip(std::int64_t id);
  /// Equip marks follow the slots; the selection is dropped.
  void RefreshScroll();
  /// The two slot icons follow the assembly.
  void MakeSlot();
  void ClearLSlot();
  void ClearRSlot();
  void ClearInfo();
  void SetActionFrame(bool set);
  void SetInfo(ItemBase* item, bool view);
  /// Marks the selected card as seen, in the record and on the server, then saves.
  void NewCardSync();
  void FirstInfoPop(ItemBase* item);
  void MakingItemPop();
  /// After an upgrade: the particle for 0.7 s, the rebuilt list, the status pop-up, one frame.
  kx::Routine UpgradeGeneralReaction();
  void StatusReaction();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  GeneralItem* SelectedCard();
  /// Selects `card` as a tap or a slot icon does (mark, seen flag, label, first-time pop-up).
  void SelectCard(GeneralItem* card);
  void ClearSelection();
  /// The owned general with that id, or nullptr.
  InvenItem* FindOwned(std::int64_t id);

  bool cellSizeSet_ = false;
  /// Whether the selected card's next-level row exists (none: no step is offered).
  bool nextRowFound_ = false;
  /// The general the running upgrade reaction is about.
  std::int64_t reactionId_ = 0;
  /// The general just made: the item-made pop-up shows it after the list (and the card) is new.
  std::string madeCode_;
};
