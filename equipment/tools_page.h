#pragma once
// The tools page: every owned tool as a card, the linked ones first; the selected tool's name and
// up to three stat factors; the sort by grade or by type (it reorders the player's stored list);
// the ids of the unlinked tools of each grade for the combine panel's auto-fill; and the pop-up
// that shows what a combine produced. A touch on a card also puts its tool into, or takes it out
// of, the combine panel (ToolsUpPage) that sits on the page.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"
#include "lobby/lobby_page.h"

class ItemBase;
class ToolsUpPage;

/// One tool slot; nothing fills or reads it (kept with the page's records).
struct ToolSlot {
  std::string key;
  std::int64_t id = 0;
  EToolType eToolType = EToolType::None;
  bool isEquip = false;
};

class ToolsPage : public LobbyPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<ToolsPage> instance;

  // --- scene parts ------------------------------------------------------------------------------
  kx::Ref<kx::GameObject> contentsLayout;
  /// The card template (a ToolItem).
  kx::Ref<kx::GameObject> objToolItem;
  kx::Ref<kx::Text> uiName;
  kx::Ref<kx::Text> uiTitle1;
  kx::Ref<kx::Text> uiTitle2;
  kx::Ref<kx::Text> uiTitle3;
  kx::Ref<kx::Text> uiValue1;
  kx::Ref<kx::Text> uiValue2;
  kx::Ref<kx::Text> uiValue3;
  /// Carries the combine panel.
  kx::Ref<kx::GameObject> objToolUpPage;
  kx::Ref<kx::GameObject> getItemPop;
  kx::Ref<kx::Text> toolName;
  kx::Ref<kx::Image> toolImage;
  /// Five star objects each.
  std::vector<kx::Ref<kx::GameObject>> objGetPurpleGrade;
  std::vector<kx::Ref<kx::GameObject>> objGetYellowGrade;
  kx::Ref<kx::GameObject> gradeCheck;
  kx::Ref<kx::GameObject> typeCheck;
  kx::Ref<kx::GameObject> gradeUpArrow;
  kx::Ref<kx::GameObject> gradeDownArrow;
  kx::Ref<kx::GameObject> typeUpArrow;
  kx::Ref<kx::GameObject> typeDownArrow;
  /// The combine effects the panel switches: one particle per combine slot, the line, the flash.
  std::vector<kx::Ref<kx::GameObject>> objSlotPtc;
  kx::Ref<kx::GameObject> objLinePtc;
  kx::Ref<kx::GameObject> objEffectPtc;

  // --- state ------------------------------------------------------------------------------------
  /// Exactly the cards on screen, by tool id.
  std::map<std::int64_t, kx::Ref<ItemBase>> dicItems;
  /// The selected card; none after every rebuild (the info panel keeps its texts).
  kx::Ref<ItemBase> selectItem;
  ToolData clickData;
  /// The grade of the last touched card; the panel narrows the list to it.
  int selectGrade = 1;
  /// The linked tools' ids, in inventory order.
  std::vector<std::int64_t> equipTools;
  /// The unlinked tools of grades 1 to 6, in inventory order (rebuilt by MakeNormalScroll only).
  std::vector<std::int64_t> grade1List;
  std::vector<std::int64_t> grade2List;
  std::vector<std::int64_t> grade3List;
  std::vector<std::int64_t> grade4List;
  std::vector<std::int64_t> grade5List;
  std::vector<std::int64_t> grade6List;
  bool gradeSortDown = false;
  bool typeSortDown = false;

  // --- operations -------------------------------------------------------------------------------
  /// Effects and the tab dot hidden, the info panel blanked, the list sorted and rebuilt.
  void OpenPage() override;
  /// Refused while a combine slot is filled; otherwise flips the grade order and rebuilds.
  void GradeSortBtn();
  void TypeSortBtn();
  /// Sorts the player's stored tool list in place by the shown mark and the flags (stable);
  /// any other combination leaves it as it is.
  void ToolItemsSort(bool grade, bool type);
  void MakeEquipList();
  /// Every tool, the linked ones first; the six grade lists rebuilt.
  void MakeNormalScroll();
  /// Only the unlinked tools of `selectGrade`.
  void MakeGradeScroll();
  void AddScrollItem(const InvenItem& info, bool equip);
  /// The material mark on every card whose tool sits in a filled combine slot.
  void SyncMaterial();
  /// A card's touch (and the auto-fill's): select, then fill or empty a combine slot. Ignored
  /// while a combine runs, for a linked tool and for an id without a card.
  void ToolBtnClick(std::int64_t id);
  /// The selected tool is seen: its card, the record and its row; a save point.
  void NewCardSync();
  void SetInfo(std::string itemCode);
  void ClearInfo();
  void SetTitleText(EToolType type);
  void SetValueText(const ToolData& data);
  /// The got-item pop-up with the picture (a path below images/) and `num` stars.
  void ToolGetItemPop(std::string name, std::string sprite, int num);
  void CloseGetItemPop();

  /// The panel on objToolUpPage (nullptr without one).
  ToolsUpPage* UpPage() const;
  /// The unlinked tools of grade 1..6 (nullptr for another grade).
  std::vector<std::int64_t>* GradeList(int grade);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void DestroyCards();
  /// The sort marks and arrows after a sort button, then the rebuild.
  void Resort();

  bool firstEnable_ = true;
};
