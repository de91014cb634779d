#pragma once
// What the bodies page and the wheels page share: one grid of complete parts and part cards,
// selection, the next step's cost, making, upgrading, equipping, the brand pop-up and the
// machine's total combat power. Written once; `PartKind` is the table of what differs between
// the two pages (inventory, rows, card cell, grid, texts, counters, the rows they write), and
// the few typed steps (stat rows, the card class, the tool area) are the derived page's hooks.
//
// Both pages keep the fields their scenes reference in this base, in the pages' own order; the
// kind's own fields (card templates, stat rows, tool slots, pop-ups) live on the derived page.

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
#include "foundation/records/equip_data.h"
#include "foundation/records/first_example.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/mecha_data.h"
#include "foundation/records/user_data.h"
#include "foundation/text/localized_text.h"
#include "lobby/first_pop_up.h"
#include "lobby/lobby_page.h"
#include "lobby/tutorial_links.h"
#include "state/e_table_name.h"

class ItemBase;
class LobbyUI;
class StateManager;

/// What differs between the bodies page and the wheels page, as data.
struct PartKind {
  /// The page's key in the lobby's page list.
  const char* pageKey;
  /// The pages that take this page's `nowCP` after a display (keys in the lobby's page list).
  const char* otherPages[2];
  std::vector<InvenItem> UserData::*inventory;
  EquipData MechaData::*assembly;
  /// Tool ids an equip copies into the assembly: four for a body, entry 0 for a wheel.
  std::size_t equipToolSlots;
  /// The row the new-card sync and make/upgrade write.
  ETableName itemTable;
  /// Icon folder of the cards ("Body\\", "Wheel\\").
  const char* iconFolder;
  /// The card template's own cell, for its fitting to the grid's.
  float cardWidth;
  float cardHeight;
  int cellsPerRow;
  /// Cell height = cell width × this.
  float cellHeightRatio;
  kx::Ref<kx::GameObject> LobbyUI::*tabDot;
  /// The assembly's entry refreshed from the equipped inventory entry.
  void (StateManager::*updateEquipData)();
  /// The quest counter of a make or an upgrade.
  void (StateManager::*addUpCount)();
  /// The first-time explainer of a part card, and the flag that says it was ticked away.
  const char* firstPopPiece;
  bool FirstExample::*firstPiece;
  /// Whether the total CP is written with group separators ("12,450") or plain ("12450").
  bool groupedTotal;
  /// Whether selecting a complete part at the account level or its cap hides the action frame
  /// (bodies); wheels keep it and refuse on the press.
  bool hideFrameAtLimit;
};

/// Writes `total` into `nowCP` of each of those pages of the lobby's page list (weapons, bodies
/// or wheels page), so that a change shown on one page floats no second number on another.
void HandOnNowCP(const char* const* pageKeys, std::size_t count, int total);

class PartPage : public LobbyPage {
 public:
  // --- scene references and state, shared, in the pages' order ----------------------------------
  kx::Ref<kx::GameObject> contentsLayout;
  kx::Ref<kx::GameObject> objLimitFrame;
  /// The tweens under the page, gathered at each opening: 0 brings the tool-link frame in, 1
  /// takes it away.
  std::vector<kx::Ref<kx::TweenAnimation>> tweenList;
  kx::Ref<kx::GameObject> objMaterialFrame;
  kx::Ref<kx::GameObject> objActionBtn;
  kx::Ref<LocalizedText> upgradeText;
  kx::Ref<kx::Text> uiPriceNut;
  kx::Ref<kx::Text> uiPriceStone;
  kx::Ref<kx::Text> uiPricePiece;
  kx::Ref<kx::Text> uiLimitLevel;
  kx::Ref<kx::Text> uiNameText;
  kx::Ref<kx::Image> uiStoneSprite;
  kx::Ref<kx::Image> uiButton;
  /// The cards now in the grid, by inventory id.
  std::map<std::int64_t, kx::Ref<ItemBase>> dicItems;
  kx::Ref<kx::GameObject> objPlayerPoint;
  /// The selected card; empty after every grid build.
  kx::Ref<ItemBase> selectItem;
  kx::Ref<kx::Text> uiTotalCP;
  kx::Ref<kx::GameObject> objToolEquipPage;
  kx::Ref<kx::GameObject> objBrandPopup;
  kx::Ref<LocalizedText> brandText;
  kx::Ref<kx::Image> brandImage;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  kx::Ref<FirstPopUp> firstPopUp;
  /// The total combat power last shown; 0 until the first display.
  int nowCP = 0;
  int needNutCost = 0;
  int needStoneCost = 0;
  int needPieceCost = 0;
  int nextLevel = 0;

  explicit PartPage(const PartKind& kind) : kind_(kind) {}

  // --- opening and grid --------------------------------------------------------------------------
  /// Tweens, label, tab dot, grid, panel, the kind's panels, the preview rebuilt.
  void OpenPage() override;
  /// Rebuilds the grid: the equipped part first, then the inventory in its order.
  void MakeAllScroll();
  /// Rebuilds the grid with complete parts only and lights the selected id's new card.
  void MakeCompleteScroll();
  /// Index in the inventory of the equipped entry; -1 when none.
  int SelectEquipItem();
  void AddScrollItem(const InvenItem& info, bool equip, bool isCompleteItem);
  /// Re-fills `item` from its own copy: frame, level label, CP with its tools.
  void RefreshItem(ItemBase* item);
  /// Equip marks follow the assembly, the selected card's mark is lit, then the total CP.
  void RefreshScroll();
  bool IsEquip(std::int64_t id);

  // --- selection and info panel ------------------------------------------------------------------
  /// Marks the selected part as seen, in the record and on the server, then saves.
  void NewCardSync();
  void FirstInfoPop(ItemBase* item);
  void SetInfo(ItemBase* item, bool view);
  void ClearInfo();
  void SetActionFrame(bool set);

  // --- actions -----------------------------------------------------------------------------------
  void MakingItemPop();
  void StatusReaction();
  void StatusBtnClick();
  /// The total combat power, with its floating difference; handed to the other two pages.
  void UpdateTotalCP();
  /// For the level-up panel: the complete grid, then the selected copy takes the entry's
  /// exp and level. The code is not used.
  void UpdateSelectItem(std::int64_t id, std::string itemcode);
  void CloseToolEquipPage();
  /// `txt` shows value × addValue ("{0:0.#}") when addValue is not 0; left alone otherwise.
  void MakeMultiplyText(kx::Text* txt, float value, float addValue);
  void BrandDataPop();
  void BrandDataClose();
  /// The selected card, or none.
  ItemBase* GetSelectItem();
  /// Whether a card is selected (the card itself may be gone after a rebuild).
  bool HasSelection() const { return hasSelection_; }
  /// The selected part's entry as it was at the selection, kept through rebuilds.
  const InvenItem& SelectedEntry() const { return selectedEntry_; }

  const PartKind& kind() const { return kind_; }

 protected:
  void Awake() override;
  void OnEnable() override;

  // The shared operations under the kind's names (BodyBtnClick, UpgradeBody, EquipBody ...).
  // Each answers how it went: Busy during another operation, Refused when there was nothing to
  // act on or too little in hand (the warning then shows), Done otherwise.
  ETutoResult ItemBtnClick(std::int64_t id);
  ETutoResult UpgradeItem();
  kx::Routine UpgradeItemReaction();
  ETutoResult EquipItem();
  /// Brand text and emblem (a brand outside the table leaves the emblem).
  void UpdateBrand(const std::string& brand);
  void PlayTween(std::size_t index);

  // --- the kind's typed steps ----------------------------------------------------------------
  /// The card template of a complete part or a part card.
  virtual kx::GameObject* CardTemplate(bool complete) = 0;
  /// The card component of a created card object (nullptr when it has none).
  virtual ItemBase* CardOf(kx::GameObject* object) = 0;
  /// Card CP of the entry's stats at its level with its linked tools; false without rows.
  virtual bool CardCP(const InvenItem& entry, int* cp) = 0;
  /// The card's frame (brand, or "" for a part card), CP, pieces, fitting and level label.
  virtual void FillCard(ItemBase* card, const InvenItem& entry, bool complete, int cp) = 0;
  virtual void SetCardUpIcon(ItemBase* card, bool set) = 0;
  virtual void SetCardNewFrame(ItemBase* card, bool set) = 0;
  virtual void SetCardStatusView(ItemBase* card, bool view, float a, float b) = 0;
  virtual kx::GameObject* CardSetButton(ItemBase* card) = 0;
  virtual kx::GameObject* CardStatusButton(ItemBase* card) = 0;
  virtual kx::GameObject* CardUpgradeParticle(ItemBase* card) = 0;
  /// Sets clickData and levelUpdata from the entry; gives the two status-face values.
  virtual bool LevelStats(const InvenItem& entry, float* first, float* second) = 0;
  /// The tool area of the info panel for the selected part (its card may be gone: then only
  /// the page's own objects).
  virtual void ShowToolArea(ItemBase* card, const InvenItem& entry, bool complete) = 0;
  /// The kind's panels at the opening.
  virtual void OpenPanels() = 0;
  /// The brand update on selection (the wheels page also sets the wheel-type area).
  virtual void SelectBrand(ItemBase* card) = 0;
  /// The display name of the code ("" without a row).
  virtual std::string ItemName(const std::string& code) = 0;

  bool IsComplete(std::int64_t id) const;
  std::vector<InvenItem>* Inventory();
  EquipData* Assembly();

  /// What the current selection is about, read by the actions (the card may be gone by then).
  InvenItem selectedEntry_;
  bool selectedComplete_ = false;
  bool hasSelection_ = false;
  /// Whether the selected card's next step has a level row (none: no step is offered).
  bool nextRowFound_ = false;

 private:
  void BuildGrid(bool completeOnly);
  /// The info panel for that entry; the status face and the card's stat texts when `item`.
  void ShowInfo(const InvenItem& entry, bool complete, ItemBase* item, bool view);
  /// Whether the up arrow belongs on the card of complete `entry`.
  bool UpgradeArrow(const InvenItem& entry) const;
  void ClearSelection();

  const PartKind& kind_;
  bool cellSizeSet_ = false;
  /// Per card id: a complete part (else a part card).
  std::map<std::int64_t, bool> completeCards_;
};
