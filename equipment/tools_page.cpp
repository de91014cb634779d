/*
 * Shows the player's tools as a scrolling grid and feeds the touched ones to the combine panel.
 * Opening the page or pressing a sort button notes the linked tools, sorts the player's inventory
 * in place, turns it into rows and has the card grid build the visible ones. The grid calls back
 * to set up, fill and release its clones, so a card stands for a tool just while it is in view.
 * Selection and slots are therefore tracked by tool id, and the rows must be complete before the
 * grid is built.
 */
#include "equipment/tools_page.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "equipment/card_grid.h"
#include "equipment/equip_rules.h"
#include "equipment/tool_item.h"
#include "equipment/tool_stat_lines.h"
#include "equipment/tools_up_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

KX_COMPONENT(ToolsPage, key, canvasGroup, checkMaker, contentsLayout, objToolItem, uiName, uiTitle1,
             uiTitle2, uiTitle3, uiValue1, uiValue2, uiValue3, objToolUpPage, getItemPop, toolName,
             toolImage, objGetPurpleGrade, objGetYellowGrade, gradeCheck, typeCheck, gradeUpArrow,
             gradeDownArrow, typeUpArrow, typeDownArrow, objSlotPtc, objLinePtc, objEffectPtc);
KX_UI_METHOD(ToolsPage, GradeSortBtn);
KX_UI_METHOD(ToolsPage, TypeSortBtn);
KX_UI_METHOD(ToolsPage, CloseGetItemPop);

kx::Ref<ToolsPage> ToolsPage::instance;

using weapons_page::SetShown;
using weapons_page::SetText;

namespace {

constexpr int kCardsPerRow = 5;
/// Room kept free for the scroll bar, in canvas units.
constexpr float kScrollBar = 20.0f;
// MakeNormalScroll clears GradeList(1) up to this grade without a null check, so raising it needs
// a matching case in GradeList.
constexpr int kTopGrade = 6;

bool Shown(const kx::Ref<kx::GameObject>& object) {
  return object && object->activeSelf();
}

void HideAll(const std::vector<kx::Ref<kx::GameObject>>& objects) {
  for (const kx::Ref<kx::GameObject>& object : objects) SetShown(object.Get(), false);
}

bool Contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// The tool's stat row; nullptr (logged) for a code the table lacks.
const ToolData* ToolRow(const ResourceManager& rss, const std::string& code) {
  try {
    // The pointer leads into the resource manager's table; the caller does not own it.
    return &rss.GetToolData(code);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolsPage: no tool row for " + code + " (" + e.what() + ")");
    return nullptr;
  }
}

}  // namespace

// --- set-up and opening --------------------------------------------------------------------------

void ToolsPage::Awake() {
  if (!instance) instance = this;
  PageSetUp();
}

void ToolsPage::OnEnable() {
  // Runs on the first enable alone, so reopening the page keeps the sort direction the player
  // chose.
  if (!firstEnable_) return;
  firstEnable_ = false;
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  if (layout != nullptr && rect != nullptr) {
    // One side length serves both axes, which keeps cards square. Padding and spacing are read
    // from the layout, so changing them in the scene carries through to the cell size.
    const float side = UtilFunction::GetCellSize(
        rect->rect().width, static_cast<float>(layout->padding.left),
        static_cast<float>(layout->padding.right), layout->spacing.x, kCardsPerRow, kScrollBar);
    layout->cellSize = {side, side};
  }
  SetShown(getItemPop.Get(), false);
  HideAll(objGetYellowGrade);
  HideAll(objGetPurpleGrade);
  // Both directions start ascending, and since the buttons flip their flag before sorting, the
  // first press on either one sorts descending.
  gradeSortDown = false;
  typeSortDown = false;
  SetShown(gradeDownArrow.Get(), false);
  SetShown(typeDownArrow.Get(), false);
}

// The order matters: MakeNormalScroll splits tools by equipTools and walks the inventory in its
// stored order, so the linked ids and the sort have to be ready before it.
void ToolsPage::OpenPage() {
  HideAll(objSlotPtc);
  SetShown(objLinePtc.Get(), false);
  SetShown(objEffectPtc.Get(), false);
  if (LobbyUI* lobby = LobbyUI::instance.Get()) SetShown(lobby->objToolDot.Get(), false);
  ClearInfo();
  MakeEquipList();
  ToolItemsSort(gradeSortDown, typeSortDown);
  MakeNormalScroll();
}

// nullptr when the panel is not bound or lacks the component; callers then go on as if no slot
// were filled.
ToolsUpPage* ToolsPage::UpPage() const {
  kx::GameObject* object = objToolUpPage.Get();
  return object != nullptr ? object->GetComponent<ToolsUpPage>() : nullptr;
}

// Any grade outside 1 to 6 gives nullptr. MakeNormalScroll counts on that for tools without a stat
// row, which it looks up as grade 0.
std::vector<std::int64_t>* ToolsPage::GradeList(int grade) {
  switch (grade) {
    case 1:
      return &grade1List;
    case 2:
      return &grade2List;
    case 3:
      return &grade3List;
    case 4:
      return &grade4List;
    case 5:
      return &grade5List;
    case 6:
      return &grade6List;
    default:
      return nullptr;
  }
}

// --- sorting -------------------------------------------------------------------------------------

void ToolsPage::ToolItemsSort(bool grade, bool type) {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  // The sort key comes from the check marks, not from the arguments, which carry the directions.
  // If both marks are shown, grade wins.
  const bool byGrade = Shown(gradeCheck);
  const bool byType = !byGrade && Shown(typeCheck);
  // Sorts only when the direction of the other key is ascending. With the grade mark shown, (true,
  // false) sorts by grade descending, while (true, true) leaves the stored order; so does having
  // neither mark shown.
  if (!(byGrade && !type) && !(byType && !grade)) return;
  const bool down = byGrade ? grade : type;
  // The keys are read once: a tool without a row sorts as grade 0, type None.
  struct Keyed {
    int grade;
    int type;
    InvenItem entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(state->user.invenToolItems.size());
  // The entries are moved out here and moved back by the last loop. In between the inventory holds
  // emptied records, so nothing may return early or read it there.
  for (InvenItem& entry : state->user.invenToolItems) {
    const ToolData* row = ToolRow(*rss, entry.itemcode);
    keyed.push_back({row != nullptr ? row->toolGrade : 0,
                     row != nullptr ? static_cast<int>(row->eToolType) : 0, std::move(entry)});
  }
  // Stable: tools equal in both keys keep their stored order, so a sort repeats exactly.
  std::stable_sort(keyed.begin(), keyed.end(), [byGrade, down](const Keyed& a, const Keyed& b) {
    // The direction applies to the first key; the second is ascending either way. Grade descending
    // turns (grade 5, type 2), (5, 1), (6, 3) into (6, 3), (5, 1), (5, 2).
    const int first = byGrade ? a.grade : a.type;
    const int firstOther = byGrade ? b.grade : b.type;
    if (first != firstOther) return down ? first > firstOther : first < firstOther;
    const int second = byGrade ? a.type : a.grade;
    const int secondOther = byGrade ? b.type : b.grade;
    return second < secondOther;
  });
  std::vector<InvenItem>& tools = state->user.invenToolItems;
  // The player's inventory itself is reordered, so later lists and sorts start from this order.
  // Nothing is sent or saved here.
  for (std::size_t i = 0; i < keyed.size(); ++i) tools[i] = std::move(keyed[i].entry);
}

void ToolsPage::GradeSortBtn() {
  // Refused while a combine slot is filled: Resort rebuilds the full list, which would replace the
  // list of one grade shown for picking the remaining materials.
  if (ToolsUpPage* panel = UpPage(); panel != nullptr && panel->FilledCount() > 0) return;
  // Must be cleared, since ToolItemsSort does not sort by grade while the type direction is
  // descending.
  typeSortDown = false;
  gradeSortDown = !gradeSortDown;
  SetShown(gradeCheck.Get(), true);
  SetShown(typeCheck.Get(), false);
  Resort();
}

// The counterpart of GradeSortBtn with the keys swapped, including the refusal while a slot is
// filled.
void ToolsPage::TypeSortBtn() {
  if (ToolsUpPage* panel = UpPage(); panel != nullptr && panel->FilledCount() > 0) return;
  gradeSortDown = false;
  typeSortDown = !typeSortDown;
  SetShown(typeCheck.Get(), true);
  SetShown(gradeCheck.Get(), false);
  Resort();
}

// The check marks must already be switched, because ToolItemsSort reads its key from them. The key
// not in use shows its up arrow, as its flag was just reset. The rest repeats the order of
// OpenPage.
void ToolsPage::Resort() {
  SetShown(gradeDownArrow.Get(), gradeSortDown);
  SetShown(gradeUpArrow.Get(), !gradeSortDown);
  SetShown(typeDownArrow.Get(), typeSortDown);
  SetShown(typeUpArrow.Get(), !typeSortDown);
  ClearInfo();
  MakeEquipList();
  ToolItemsSort(gradeSortDown, typeSortDown);
  MakeNormalScroll();
}

// --- lists ---------------------------------------------------------------------------------------

void ToolsPage::MakeEquipList() {
  // Cleared before the state check, so without a state no tool counts as linked. The ids are a
  // snapshot: after links change this has to run again before the lists and touches follow.
  equipTools.clear();
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  for (const InvenItem& tool : state->user.invenToolItems)
    if (tool.isLinkTool) equipTools.push_back(tool.id);
}

void ToolsPage::MakeNormalScroll() {
  rows_.clear();
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  // The grade lists are emptied even without state or tables, so they cannot keep ids from an
  // earlier build.
  for (int g = 1; g <= kTopGrade; ++g) GradeList(g)->clear();
  if (state != nullptr && rss != nullptr) {
    const std::vector<InvenItem>& tools = state->user.invenToolItems;
    // Two passes put linked tools in front, each group in stored order: ids 1, 2, 3 with 2 linked
    // are listed as 2, 1, 3. Linked tools stay out of the grade lists.
    for (const InvenItem& tool : tools)
      if (Contains(equipTools, tool.id)) AddScrollItem(tool, true);
    for (const InvenItem& tool : tools) {
      if (Contains(equipTools, tool.id)) continue;
      const ToolData* row = ToolRow(*rss, tool.itemcode);
      if (std::vector<std::int64_t>* list = GradeList(row != nullptr ? row->toolGrade : 0))
        list->push_back(tool.id);
      AddScrollItem(tool, false);
    }
  }
  BuildGrid();
}

void ToolsPage::MakeGradeScroll() {
  // selectGrade has to be set beforehand. Linked tools are left out because a touch on them is
  // refused anyway, and the grade lists keep what the last full build put there.
  rows_.clear();
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state != nullptr && rss != nullptr) {
    for (const InvenItem& tool : state->user.invenToolItems) {
      if (Contains(equipTools, tool.id)) continue;
      const ToolData* row = ToolRow(*rss, tool.itemcode);
      if (row != nullptr && row->toolGrade == selectGrade) AddScrollItem(tool, false);
    }
  }
  BuildGrid();
}

void ToolsPage::AddScrollItem(const InvenItem& info, bool equip) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  const ToolData* row = ToolRow(*rss, info.itemcode);
  bool shown = true;
  try {
    // Called for its exception alone: it tells whether a display row exists.
    rss->GetToolInfo(info.itemcode);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolsPage: no display row for " + info.itemcode + " (" + e.what() + ")");
    shown = false;
  }
  // A tool the tables do not know gets no card: nothing could be shown or combined for it.
  if (row == nullptr || !shown) return;
  // The row holds a copy of the record, so a later change to the inventory shows in the grid only
  // if it is written here too, as NewCardSync does, or after a rebuild.
  rows_.push_back({info, equip, row->toolGrade, row->eToolType});
}

void ToolsPage::BuildGrid() {
  // Dropped before building, because FillCard would otherwise tie the old selection to a new card
  // with the same id.
  ClearSelection();
  // Only the cards in view are built; the others are filled as they scroll in.
  if (CardGrid* grid = Grid()) grid->Build(rows_.size());
}

// Creates the grid component on first use and returns the same one afterwards; nullptr while the
// content object or the card template is unbound.
CardGrid* ToolsPage::Grid() {
  kx::GameObject* content = contentsLayout.Get();
  kx::GameObject* source = objToolItem.Get();
  if (content == nullptr || source == nullptr) return nullptr;
  if (auto* grid = content->GetComponent<CardGrid>()) return grid;
  // The template's frame is kept before any card is filled, as FillCard needs it to reset reused
  // clones.
  if (!blankFrameRead_) {
    blankFrameRead_ = true;
    if (const auto* card = source->GetComponent<ToolItem>(); card != nullptr && card->frame)
      blankFrame_ = card->frame->sprite;
  }
  auto* grid = content->AddComponent<CardGrid>();
  const kx::Ref<ToolsPage> self(this);
  // There is one template, so the chooser answers index 0 for each row. The callbacks hold a Ref
  // to the page and test it on each call instead of relying on a raw pointer.
  grid->SetUp(
      {objToolItem}, [](std::size_t) -> std::size_t { return 0; },
      [self](kx::GameObject* card, std::size_t) {
        if (ToolsPage* page = self.Get()) page->SetUpCard(card);
      },
      [self](kx::GameObject* card, std::size_t row) {
        if (ToolsPage* page = self.Get()) page->FillCard(card, row);
      },
      [self](kx::GameObject* card, std::size_t) {
        if (ToolsPage* page = self.Get()) page->ReleaseCard(card);
      });
  return grid;
}

void ToolsPage::SetUpCard(kx::GameObject* object) {
  // The listener is added here and not in FillCard, which runs again each time a clone is reused;
  // listeners would pile up there and one touch would count several times.
  auto* card = object->GetComponent<ToolItem>();
  if (card == nullptr) return;
  const kx::Ref<ToolsPage> self(this);
  const kx::Ref<ToolItem> shown(card);
  // A clone shows another tool after each scroll: the touch reads the one it shows now.
  if (kx::Button* button = card->uiBtn.Get())
    button->onClick.AddListener([self, shown] {
      ToolsPage* page = self.Get();
      ToolItem* c = shown.Get();
      if (page != nullptr && c != nullptr) page->ToolBtnClick(c->item.id);
    });
}

void ToolsPage::FillCard(kx::GameObject* object, std::size_t row) {
  const ResourceManager* rss = Core::RSS();
  auto* card = object->GetComponent<ToolItem>();
  // The row number comes from the grid, so it is checked against the current rows.
  if (card == nullptr || rss == nullptr || row >= rows_.size()) return;
  const GridRow& place = rows_[row];
  const InvenItem& entry = place.entry;
  card->SetItem(entry);
  SetShown(card->objEquipMark.Get(), place.equip);
  card->SetNewCardFrame(!entry.isNewCheck);
  std::string picture;
  std::string name;
  // If the display row is missing, both texts stay empty, which also wipes what the clone showed
  // before.
  try {
    const ItemInfo& display = rss->GetToolInfo(entry.itemcode);
    picture = "ToolItem\\" + display.itemImage;
    name = weapons_page::ItemName(display);
  } catch (const KeyNotFound&) {
  }
  card->SetItem(picture, name, "none");
  card->SetGrade(place.grade);
  // SetFrameImage keeps the frame for a type it has none for: start from the template's.
  if (kx::Image* frame = card->frame.Get()) frame->sprite = blankFrame_;
  card->SetFrameImage(place.type);
  // Marks follow the tool, not the clone: the select mark is not used on this page, the
  // material mark is whether the tool sits in a filled combine slot.
  card->OffSelectMark();
  if (InFilledSlot(entry.id))
    card->OnMaterialMark();
  else
    card->OffMaterialMark();
  // Registers the clone under its present tool, so dicItems covers built cards, not the whole
  // list. The next line gives a selected tool its card back when it scrolls in.
  dicItems[entry.id] = card;
  if (hasSelection_ && entry.id == selectedId_) selectItem = card;
}

void ToolsPage::ReleaseCard(kx::GameObject* object) {
  auto* card = object->GetComponent<ToolItem>();
  if (card == nullptr) return;
  // The entry is erased only if it still points at this clone. If the tool has meanwhile been
  // filled into another one, the entry belongs to that card and must stay.
  if (const auto it = dicItems.find(card->item.id);
      it != dicItems.end() && it->second.Get() == card)
    dicItems.erase(it);
  // The selection stays with the tool; the card comes back selected when it scrolls in again.
  if (selectItem.Get() == card) selectItem = nullptr;
}

// Returns rows_.size() when no row has the id, so callers compare against the size before
// indexing.
std::size_t ToolsPage::RowOf(std::int64_t id) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (rows_[row].entry.id == id) return row;
  return rows_.size();
}

// Prefers a card that is already built; otherwise the grid is asked to show the tool's row, which
// can build one. An id without a row, such as a tool of another grade after MakeGradeScroll, gives
// nullptr.
ToolItem* ToolsPage::CardOf(std::int64_t id) {
  if (const auto it = dicItems.find(id); it != dicItems.end())
    if (auto* card = dynamic_cast<ToolItem*>(it->second.Get())) return card;
  const std::size_t row = RowOf(id);
  CardGrid* grid = Grid();
  if (row >= rows_.size() || grid == nullptr) return nullptr;
  kx::GameObject* object = grid->ShowRow(row);
  return object != nullptr ? object->GetComponent<ToolItem>() : nullptr;
}

// Both the flag and the id are tested, because an id standing in an unfilled slot does not count.
bool ToolsPage::InFilledSlot(std::int64_t id) const {
  const ToolsUpPage* panel = UpPage();
  if (panel == nullptr) return false;
  for (const ToolUpPageSlot& slot : panel->slotList)
    if (slot.isEuqip && slot.id == id) return true;
  return false;
}

// The card must not be null. Id and flag are kept beside the card reference because the reference
// goes empty when the card scrolls out of view.
void ToolsPage::Select(ToolItem* card) {
  selectItem = card;
  selectedId_ = card->item.id;
  hasSelection_ = true;
}

void ToolsPage::ClearSelection() {
  selectItem = nullptr;
  selectedId_ = 0;
  hasSelection_ = false;
}

// Switches marks on and takes none off; a card whose slot was emptied has to be unmarked
// elsewhere.
void ToolsPage::SyncMaterial() {
  // Only built cards need the mark now; a card filled later reads the slots itself.
  const ToolsUpPage* panel = UpPage();
  if (panel == nullptr) return;
  for (const ToolUpPageSlot& slot : panel->slotList) {
    if (!slot.isEuqip) continue;
    const auto it = dicItems.find(slot.id);
    if (it != dicItems.end())
      if (ItemBase* card = it->second.Get()) card->OnMaterialMark();
  }
}

// --- touches -------------------------------------------------------------------------------------

void ToolsPage::ToolBtnClick(std::int64_t id) {
  // Linked tools cannot be picked as material, and touches are ignored while isProceeding is set.
  if (isProceeding || Contains(equipTools, id)) return;
  ToolItem* card = CardOf(id);
  if (card == nullptr) return;  // no grid place: a stale id (the auto-fill's after a rebuild)
  ToolsUpPage* panel = UpPage();
  // Counted before this touch adds anything, which the limit check further down relies on.
  const int filled = panel != nullptr ? panel->FilledCount() : 0;
  if (hasSelection_ && selectedId_ == id) {
    // Grade 6 keeps its tool in the slot on this touch: the pair is the whole panel.
    if (selectGrade == kTopGrade) {
      ClearSelection();
      ClearInfo();
      return;
    }
    // A second touch on the selected tool takes it out of its slot. The info panel keeps showing
    // it, unlike in the grade 6 case.
    card->OffMaterialMark();
    if (panel != nullptr) panel->ClearSlot(id);
    ClearSelection();
    return;
  }
  // Selecting comes before NewCardSync, which works on selectItem. The grade is stored before the
  // panel is called, since a rebuild by grade reads selectGrade.
  Select(card);
  selectGrade = card->toolGrade;
  SetInfo(card->item.itemcode);
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->SoundEFXPlay("Equip_6");
  if (!card->item.isNewCheck) NewCardSync();
  // Grade 6 fills two slots, the other grades four. At grade 3 with three filled the fourth still
  // goes in; with four filled the touch only selects the tool and shows its info.
  const bool full = selectGrade == kTopGrade ? filled > 1 : filled > 3;
  if (full || card->isSelect) {
    // Covers a card that already reports isSelect although it was not the current selection, as
    // can happen after a rebuild cleared the selection: the touch takes it back out of its slot.
    if (card->isSelect) {
      card->OffMaterialMark();
      if (panel != nullptr) panel->ClearSlot(id);
      ClearSelection();
    }
    return;
  }
  // Marked before the panel is called, because this card pointer must not be used after EquipSlot.
  card->OnMaterialMark();
  // The card may be rebuilt by the panel (the first slot switches to the grade list).
  if (panel != nullptr) panel->EquipSlot(id, card->item.itemcode);
}

// The seen flag lives in three copies: the card, the grid row and the player's inventory. All are
// set, then the inventory entry is sent and the data saved.
void ToolsPage::NewCardSync() {
  StateManager* state = Core::STATE();
  auto* card = dynamic_cast<ToolItem*>(selectItem.Get());
  if (state == nullptr || card == nullptr) return;
  card->item.isNewCheck = true;
  card->SetNewCardFrame(false);
  // The row too: the seen flag outlives this card showing the tool.
  if (const std::size_t row = RowOf(card->item.id); row < rows_.size())
    rows_[row].entry.isNewCheck = true;
  for (InvenItem& tool : state->user.invenToolItems) {
    if (tool.id != card->item.id) continue;
    tool.isNewCheck = true;
    state->PushItem(ETableName::ToolItem_table, tool, false);
    break;
  }
  state->SaveUserData();
}

// --- info panel and pop-up -----------------------------------------------------------------------

void ToolsPage::SetInfo(std::string itemCode) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  const ToolData* row = ToolRow(*rss, itemCode);
  // An unknown code leaves the panel and clickData as they were.
  if (row == nullptr) return;
  // Copied before the titles are written, because SetTitleText passes clickData on.
  clickData = *row;
  try {
    SetText(uiName.Get(), weapons_page::ItemName(rss->GetToolInfo(itemCode)));
  } catch (const KeyNotFound&) {
    // A missing display row blanks the name alone; the stats below are still written.
    SetText(uiName.Get(), "");
  }
  SetTitleText(clickData.eToolType);
  SetValueText(clickData);
}

void ToolsPage::ClearInfo() {
  // Empties the texts only; clickData keeps the last tool.
  for (const kx::Ref<kx::Text>* text :
       {&uiName, &uiTitle1, &uiTitle2, &uiTitle3, &uiValue1, &uiValue2, &uiValue3})
    SetText(text->Get(), "");
}

void ToolsPage::SetTitleText(EToolType type) {
  // Titles depend on the type alone. clickData is passed because the lines are built with their
  // values, which are not used here.
  const auto lines = equip::ToolStatLines(type, clickData);
  if (!lines) return;
  SetText(uiTitle1.Get(), (*lines)[0].title);
  SetText(uiTitle2.Get(), (*lines)[1].title);
  SetText(uiTitle3.Get(), (*lines)[2].title);
}

void ToolsPage::SetValueText(const ToolData& data) {
  // The type is taken from the row itself, so values and fields belong together. An Engine tool
  // has two lines, so its third value is written as an empty text and replaces the one before.
  const auto lines = equip::ToolStatLines(data.eToolType, data);
  if (!lines) return;
  SetText(uiValue1.Get(), (*lines)[0].value);
  SetText(uiValue2.Get(), (*lines)[1].value);
  SetText(uiValue3.Get(), (*lines)[2].value);
}

// Picture, name and stars are set before the pop-up is shown, so it does not appear with the
// previous item's contents. num is the number handed to the star display.
void ToolsPage::ToolGetItemPop(std::string name, std::string sprite, int num) {
  if (kx::Image* image = toolImage.Get()) image->sprite = std::move(sprite);
  SetText(toolName.Get(), std::move(name));
  equip::ShowGradeStars(objGetYellowGrade, objGetPurpleGrade, num);
  SetShown(getItemPop.Get(), true);
}

// The stars are hidden along with the pop-up, so the next one starts with none lit.
void ToolsPage::CloseGetItemPop() {
  HideAll(objGetYellowGrade);
  HideAll(objGetPurpleGrade);
  SetShown(getItemPop.Get(), false);
}
