#pragma once
// The tools page: every owned tool as a card, the linked ones first; the selected tool's name and
// up to three stat factors; the sort by grade or by type (it reorders the player's stored list);
// the ids of the unlinked tools of each grade for the combine panel's auto-fill; and the pop-up
// that shows what a combine produced. A touch on a card also puts its tool into, or takes it out
// of, the combine panel (ToolsUpPage) that sits on the page.

#include <cstddef>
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

class CardGrid;
class ItemBase;
class ToolItem;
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
  /// The built cards (those in view, and a row above and below), by tool id.
  std::map<std::int64_t, kx::Ref<ItemBase>> dicItems;
  /// The selected card while it is built; none after every rebuild (the info panel keeps its
  /// texts).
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
  /// A card's touch (and the auto-fill's): select, then fill or empty a combine slot; a tool
  /// whose card is out of view is scrolled into it. Ignored while a combine runs, for a linked
  /// tool and for an id without a grid place.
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
  /// One place of the grid: what its card shows, whether or not the card is built.
  struct GridRow {
    InvenItem entry;
    bool equip = false;
    int grade = 0;
    EToolType type = EToolType::None;
  };

  CardGrid* Grid();
  /// Once per card clone: its touch bound to the entry it shows at the time.
  void SetUpCard(kx::GameObject* object);
  /// Fills `object` for grid place `row`, resetting all a clone carries from its last entry.
  void FillCard(kx::GameObject* object, std::size_t row);
  void ReleaseCard(kx::GameObject* object);
  /// The grid rows shown again from rows_ (the selection cleared).
  void BuildGrid();
  /// The card of tool id `id`, scrolled into view when the id has a grid place; nullptr for
  /// an id without one.
  ToolItem* CardOf(std::int64_t id);
  /// The grid place of tool id `id`, or rows_.size().
  std::size_t RowOf(std::int64_t id) const;
  /// Whether tool `id` sits in a filled combine slot.
  bool InFilledSlot(std::int64_t id) const;
  void Select(ToolItem* card);
  void ClearSelection();
  /// The sort marks and arrows after a sort button, then the rebuild.
  void Resort();

  bool firstEnable_ = true;
  /// The grid's places in order: the linked tools, then the others (or one grade's).
  std::vector<GridRow> rows_;
  /// The selected tool, kept while its card scrolls out (the card is reused for another).
  std::int64_t selectedId_ = 0;
  bool hasSelection_ = false;
  /// The template's frame sprite: a reused card starts from it before its type's frame.
  std::string blankFrame_;
  bool blankFrameRead_ = false;
};
