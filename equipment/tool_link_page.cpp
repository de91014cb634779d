/*
 * Lists the tools of one type as cards for the shown slot, and links the chosen one to an owner
 * part or releases the one in place. ListForOwner finds the owner's tool type and MakeScroll
 * rebuilds dicItems from the inventory. Clicks then only record a choice, in selectItem or
 * releaseCheck, and EquipTool carries it out. A link is stored on both sides, in the owner's
 * linkTools and in the tool's linkTools[0], with isLinkTool on each, so both records have to
 * change together. An id of 0 stands for no link.
 */
#include "equipment/tool_link_page.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "equipment/equip_rules.h"
#include "equipment/graded_card.h"
#include "equipment/item_base.h"
#include "equipment/release_tool_btn.h"
#include "equipment/tool_item.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

namespace {

constexpr int kCardsPerRow = 5;
constexpr float kScrollBar = 20.0f;

void SetText(const kx::Ref<kx::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

/// The three stat lines of a tool type: title and the factor it shows ("" titles mark an empty
/// line).
struct StatLine {
  const char* title;
  // A pointer to member lets one table describe every type's lines. It is null on an empty line,
  // and SetValueText tests for that before reading through it.
  float ToolData::*factor;
};
struct TypeLines {
  EToolType type;
  StatLine lines[3];
};

// The titles are fixed texts of the panel, not localised.
const TypeLines kLines[] = {
    {EToolType::Knife,
     {{"체력", &ToolData::healthPoint},
      {"방어력", &ToolData::defensivePower},
      {"공격력", &ToolData::attackDamage}}},
    {EToolType::Fuel,
     {{"체력", &ToolData::healthPoint},
      {"공격력", &ToolData::attackDamage},
      {"공격속도", &ToolData::fireInterval}}},
    {EToolType::Bomb,
     {{"공격력", &ToolData::attackDamage},
      {"방어관통력", &ToolData::defensePenetration},
      {"발사체속도", &ToolData::projectileSpeed}}},
    {EToolType::Rocket,
     {{"공격력", &ToolData::attackDamage},
      {"발사체속도", &ToolData::projectileSpeed},
      {"공격범위", &ToolData::explosionRange}}},
    {EToolType::Bullet,
     {{"공격력", &ToolData::attackDamage},
      {"방어관통력", &ToolData::defensePenetration},
      {"공격속도", &ToolData::fireInterval}}},
    {EToolType::Energy,
     {{"체력", &ToolData::healthPoint},
      {"공격력", &ToolData::attackDamage},
      {"방어관통력", &ToolData::defensePenetration}}},
    {EToolType::Engine,
     {{"체력", &ToolData::healthPoint}, {"이동속도", &ToolData::moveSpeed}, {"", nullptr}}},
    {EToolType::Shield,
     {{"체력", &ToolData::healthPoint}, {"방어력", &ToolData::defensivePower}, {"", nullptr}}},
    {EToolType::Transmission,
     {{"이동속도", &ToolData::moveSpeed}, {"회전속도", &ToolData::rotationSpeed}, {"", nullptr}}},
    {EToolType::Collector,
     {{"재화증가", &ToolData::getMoney}, {"경험치증가", &ToolData::getExp}, {"", nullptr}}},
    {EToolType::Gear,
     {{"체력", &ToolData::healthPoint},
      {"이동속도", &ToolData::moveSpeed},
      {"회전속도", &ToolData::rotationSpeed}}},
    {EToolType::Roller,
     {{"방어력", &ToolData::defensivePower},
      {"이동속도", &ToolData::moveSpeed},
      {"회전속도", &ToolData::rotationSpeed}}},
    {EToolType::Hydraulic,
     {{"체력", &ToolData::healthPoint},
      {"방어력", &ToolData::defensivePower},
      {"이동속도", &ToolData::moveSpeed}}},
};

// Returns null for None and for a type without an entry; the callers then leave their texts alone.
const TypeLines* LinesOf(EToolType type) {
  for (const TypeLines& entry : kLines)
    if (entry.type == type) return &entry;
  return nullptr;
}

// The check keeps front() from being called on an empty list.
std::string FirstName(const ItemInfo& info) {
  return info.itemTexts.empty() ? std::string() : info.itemTexts.front().itemName;
}

}  // namespace

// --- showing and leaving -------------------------------------------------------------------------

void ToolLinkPage::OnEnable() {
  // The cell size is worked out once per page. The flag is set only after both the layout and its
  // rectangle are found, so an earlier attempt that lacked them is repeated the next time the page
  // is enabled.
  if (cellSizeSet_) return;
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  if (layout == nullptr || rect == nullptr) return;
  cellSizeSet_ = true;
  const float width = UtilFunction::GetCellSize(
      rect->rect().width, static_cast<float>(layout->padding.left),
      static_cast<float>(layout->padding.right), layout->spacing.x, kCardsPerRow, kScrollBar);
  // Cells are square: the width computed for five cards a row is also the height.
  layout->cellSize = {width, width};
}

void ToolLinkPage::OnDisable() {
  ClearList();
}

// The selection and the release button both refer to cards destroyed here, so they are reset along
// with the map. Dropping releaseCheck keeps a release chosen for the old list from being confirmed
// on the next one.
void ToolLinkPage::ClearList() {
  for (auto& [id, card] : dicItems)
    if (ToolItem* c = card.Get()) kx::Object::Destroy(c->gameObject());
  dicItems.clear();
  selectItem = nullptr;
  releaseCheck = false;
  if (ReleaseToolBtn* button = releaseToolBtn.Get()) {
    button->ItemBase = nullptr;
    button->OffSelectMark();
  }
}

// --- the list ------------------------------------------------------------------------------------

std::vector<int> ToolLinkPage::SelectEquipItem() {
  // The results are positions in invenToolItems, not tool ids, so they hold only while that list
  // keeps its order.
  std::vector<int> out;
  const StateManager* state = Core::STATE();
  if (state == nullptr) return out;
  const std::vector<InvenItem>& tools = state->user.invenToolItems;
  for (std::size_t i = 0; i < tools.size(); ++i)
    if (tools[i].isLinkTool) out.push_back(static_cast<int>(i));
  return out;
}

void ToolLinkPage::MakeScroll(EToolType type) {
  ClearList();
  ClearInfo();
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  // A copy: making a card never reaches back into the list it is built from.
  const std::vector<InvenItem> tools = state->user.invenToolItems;
  for (const InvenItem& tool : tools) {
    EToolType toolType = EToolType::None;
    try {
      toolType = rss->GetToolData(tool.itemcode).eToolType;
    } catch (const KeyNotFound& e) {
      kx::Debug::Log("ToolLinkPage: no tool row for " + tool.itemcode + " (" + e.what() + ")");
      // One tool without a data row is left out and the rest of the list is still built.
      continue;
    }
    if (toolType != type) continue;
    const bool linked = tool.isLinkTool;
    // Two cases get past the test below: a flagged tool in this slot, which becomes the equipped
    // card, and an unflagged tool outside it, which becomes a free card.
    const bool here = InShownSlot(tool.id);
    // A tool linked elsewhere, or a slot entry whose tool is not flagged, gets no card.
    if (linked != here) continue;
    if (linked)
      AddEquipItem(tool);
    else
      AddScrollItem(tool, false);
    // MakeCard can return without a card, for example when display data is missing, so the map is
    // checked before CardListed is told.
    if (dicItems.count(tool.id) != 0) CardListed(tool.id);
  }
}

// The caller supplies the lookup, so owners kept in different tables share this path. If the
// owner's row is missing, the function returns before MakeScroll and the previous list stays.
void ToolLinkPage::ListForOwner(
    const ItemBase* item,
    const std::function<EToolType(const ResourceManager&, const std::string&)>& readRow) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr || item == nullptr) return;
  EToolType type = EToolType::None;
  try {
    type = readRow(*rss, item->item.itemcode);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolLinkPage: no owner row for " + item->item.itemcode + " (" + e.what() + ")");
    return;
  }
  MakeScroll(type);
}

void ToolLinkPage::AddScrollItem(const InvenItem& info, bool equip) {
  MakeCard(info, equip);
}

// The release button is given the listed card, and ReleaseTarget later takes the tool's id from
// it. If no card could be made, the button is left as it was.
void ToolLinkPage::AddEquipItem(const InvenItem& info) {
  MakeCard(info, true);
  const auto found = dicItems.find(info.id);
  if (found == dicItems.end()) return;
  if (ReleaseToolBtn* button = releaseToolBtn.Get()) button->ItemBase = found->second.Get();
}

void ToolLinkPage::MakeCard(const InvenItem& info, bool equip) {
  const ResourceManager* rss = Core::RSS();
  kx::GameObject* source = objToolItem.Get();
  kx::GameObject* grid = contentsLayout.Get();
  if (rss == nullptr || source == nullptr || grid == nullptr) return;
  // Both rows are fetched before anything is cloned, so a missing one cannot leave a half-filled
  // card in the grid.
  const ToolData* row = nullptr;
  const ItemInfo* display = nullptr;
  try {
    row = &rss->GetToolData(info.itemcode);
    display = &rss->GetToolInfo(info.itemcode);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolLinkPage: no card for " + info.itemcode + " (" + e.what() + ")");
    return;
  }
  // The number of cards already listed is passed along, so the first card gets 0 and the third
  // gets 2.
  ToolItem* card = equip::card::CloneCard<ToolItem>(source, grid, dicItems.size());
  if (card == nullptr) return;
  card->SetItem(info);
  if (card->objEquipMark) card->objEquipMark->SetActive(equip);
  card->SetItem("ToolItem\\" + display->itemImage, FirstName(*display), "none");
  card->SetGrade(row->toolGrade);
  if (FramesByType()) card->SetFrameImage(row->eToolType);
  // The click carries the id, not the card, which lets ToolBtnClick notice that a card is no
  // longer listed.
  const std::int64_t id = info.id;
  equip::card::OnClick(card->uiBtn.Get(), this, &ToolLinkPage::ToolBtnClick, id);
  dicItems[id] = card;
}

// --- selection and the info panel ----------------------------------------------------------------

ETutoResult ToolLinkPage::ToolBtnClick(std::int64_t id) {
  // Works as a toggle. With nothing selected, clicking tool 7 selects it and fills the info panel,
  // clicking it again clears both, and clicking tool 9 instead moves the selection there.
  const auto found = dicItems.find(id);
  ToolItem* card = found != dicItems.end() ? found->second.Get() : nullptr;
  // Not listed (a stale tutorial pick): the selection stays.
  if (card == nullptr) return ETutoResult::Refused;
  // Picking a card withdraws a pending release; otherwise EquipTool would take the release branch
  // and ignore the card.
  releaseCheck = false;
  if (ReleaseToolBtn* button = releaseToolBtn.Get()) button->OffSelectMark();
  for (auto& [other, ref] : dicItems)
    if (ToolItem* c = ref.Get()) c->OffSelectMark();
  if (selectItem.Get() != card) {
    selectItem = card;
    card->OnSelectMark();
    SetInfo(card->item.itemcode);
    return ETutoResult::Done;
  }
  selectItem = nullptr;
  ClearInfo();
  return ETutoResult::Done;
}

// If either lookup throws, the name, titles and values on screen stay unchanged, because the first
// text is written only after both have succeeded.
void ToolLinkPage::SetInfo(std::string itemCode) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  try {
    clickData = rss->GetToolData(itemCode);
    SetText(uiName, FirstName(rss->GetToolInfo(itemCode)));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolLinkPage: SetInfo: " + std::string(e.what()));
    return;
  }
  SetTitleText(clickData.eToolType);
  SetValueText(clickData);
}

// Titles are cleared as well as values, since SetTitleText does not overwrite them for a type
// without an entry.
void ToolLinkPage::ClearInfo() {
  for (const kx::Ref<kx::Text>* text :
       {&uiName, &uiTitle1, &uiTitle2, &uiTitle3, &uiValue1, &uiValue2, &uiValue3})
    SetText(*text, "");
}

void ToolLinkPage::SetTitleText(EToolType type) {
  const TypeLines* lines = LinesOf(type);
  if (lines == nullptr) return;
  const kx::Ref<kx::Text>* titles[] = {&uiTitle1, &uiTitle2, &uiTitle3};
  for (int i = 0; i < 3; ++i) SetText(*titles[i], lines->lines[i].title);
}

// Value i belongs under title i, as both functions walk the same three lines. An Engine tool fills
// two values and blanks the third, whose factor is null.
void ToolLinkPage::SetValueText(const ToolData& data) {
  const TypeLines* lines = LinesOf(data.eToolType);
  if (lines == nullptr) return;
  const kx::Ref<kx::Text>* values[] = {&uiValue1, &uiValue2, &uiValue3};
  for (int i = 0; i < 3; ++i) {
    const StatLine& line = lines->lines[i];
    SetText(*values[i],
            line.factor == nullptr ? std::string() : equip::FactorText(data.*line.factor));
  }
}

// --- confirm -------------------------------------------------------------------------------------

void ToolLinkPage::ReleaseBtnClick() {
  // Only marks the release as chosen; nothing is unlinked until EquipTool runs. selectItem may
  // still hold a card, which does no harm because EquipTool tests releaseCheck first.
  for (auto& [id, ref] : dicItems)
    if (ToolItem* c = ref.Get()) c->OffSelectMark();
  releaseCheck = true;
  if (ReleaseToolBtn* button = releaseToolBtn.Get()) button->OnSelectMark();
}

ETutoResult ToolLinkPage::EquipTool() {
  if (releaseCheck) {
    Unlink();
    return ETutoResult::Done;
  }
  ToolItem* selected = selectItem.Get();
  StateManager* state = Core::STATE();
  if (selected == nullptr || state == nullptr) return ETutoResult::Refused;
  // The ids are copied out now because they are used again after the parent has been rebuilt and
  // closed, when the card may be gone.
  const std::int64_t toolId = selected->item.id;
  const std::int64_t ownerId = OwnerId();
  const int slot = ShownSlot();
  InvenItem* owner = FindOwner(ownerId);
  // The slot must lie inside the owner's list: with four entries, 0 to 3 pass, while -1 and 4 do
  // not.
  const bool linked =
      owner != nullptr && slot >= 0 && slot < static_cast<int>(owner->linkTools.size());
  if (linked) {
    // The tool that held the slot goes free first (its row before the others), then the slot
    // always takes the new id: an empty slot of a body whose other slots are filled included.
    const std::int64_t old = owner->linkTools[static_cast<std::size_t>(slot)];
    // Suppose the slot holds tool 12 and tool 30 is chosen. Tool 12 loses its flag and owner and
    // is pushed, the slot becomes 30, and SetTools points tool 30 back at the owner. Choosing the
    // tool already in the slot frees it here and links it again below.
    if (old != 0)
      if (InvenItem* tool = FindTool(old)) {
        tool->isLinkTool = false;
        tool->linkTools[0] = 0;
        state->PushItem(ETableName::ToolItem_table, *tool, false);
      }
    owner->linkTools[static_cast<std::size_t>(slot)] = toolId;
    owner->isLinkTool = true;
    SetTools(true, toolId);
  }
  // The parent is rebuilt and closed even when no link was made; the result is then Refused.
  ParentRebuild();
  ParentSelectOwner();
  ParentClose();
  state->PushAssembly();
  SyncTools(toolId);
  // The owner is looked up again by id because the earlier pointer leads into a list that the
  // calls in between may have changed. Saving comes last, after both sides of the link have been
  // updated.
  if (const InvenItem* row = FindOwner(ownerId)) state->PushItem(OwnerTable(), *row, false);
  state->SaveUserData();
  return linked ? ETutoResult::Done : ETutoResult::Refused;
}

// Gives 0 when there is no button or no card behind it, which ReleaseTool takes as nothing to
// release.
std::int64_t ToolLinkPage::ReleaseTarget() const {
  const ReleaseToolBtn* button = releaseToolBtn.Get();
  const ::ItemBase* card = button != nullptr ? button->ItemBase.Get() : nullptr;
  return card != nullptr ? card->item.id : 0;
}

void ToolLinkPage::ReleaseTool() {
  StateManager* state = Core::STATE();
  ReleaseToolBtn* button = releaseToolBtn.Get();
  const std::int64_t toolId = ReleaseTarget();
  std::vector<InvenItem>* owners = OwnerList();
  if (toolId != 0 && state != nullptr && owners != nullptr) {
    for (InvenItem& owner : *owners) {
      // The owner is recognised by its first slot holding the tool, and the search ends at the
      // first match.
      if (!owner.isLinkTool || owner.linkTools[0] != toolId) continue;
      owner.isLinkTool = false;
      owner.linkTools[0] = 0;
      state->PushItem(OwnerTable(), owner, false);
      break;
    }
    // The tool's side is freed and pushed even if no owner matched, so it does not stay flagged as
    // linked.
    SetTools(false, toolId);
    SyncTools(toolId);
  }
  // Reached with nothing to release too, so the mark and the page still close.
  if (button != nullptr) button->OffSelectMark();
  ParentClose();
}

// The release goes first, so the save, the parent's rebuild and the assembly push that follow work
// on records where the link is already gone.
void ToolLinkPage::Unlink() {
  ReleaseTool();
  ParentFrameHideAndClear();
  StateManager* state = Core::STATE();
  if (state != nullptr) state->SaveUserData();
  ParentRebuild();
  if (state != nullptr) state->PushAssembly();
}

// --- both sides of the link ----------------------------------------------------------------------

void ToolLinkPage::SetTools(bool set, std::int64_t id) {
  // Changes the tool's record in memory only; SyncTools has to follow for the change to be pushed.
  // When linking, the owner is whatever OwnerId gives at that moment, and when releasing it
  // becomes 0.
  InvenItem* tool = FindTool(id);
  if (tool == nullptr) return;
  tool->isLinkTool = set;
  tool->linkTools[0] = set ? OwnerId() : 0;
}

// Pushes the record as it stands, so it belongs after SetTools. An id that matches no tool pushes
// nothing.
void ToolLinkPage::SyncTools(std::int64_t id) {
  StateManager* state = Core::STATE();
  if (const InvenItem* tool = FindTool(id); tool != nullptr && state != nullptr)
    state->PushItem(ETableName::ToolItem_table, *tool, false);
}

// The result points into the live list, so writing through it edits the stored record. Do not keep
// it across calls that may add or remove entries.
InvenItem* ToolLinkPage::FindOwner(std::int64_t id) {
  std::vector<InvenItem>* owners = OwnerList();
  if (owners == nullptr) return nullptr;
  const auto found = std::find_if(owners->begin(), owners->end(),
                                  [id](const InvenItem& entry) { return entry.id == id; });
  return found != owners->end() ? &*found : nullptr;
}

// 0 is turned away before the search because it marks an empty slot, not a tool. As with
// FindOwner, the pointer leads into the live inventory.
InvenItem* ToolLinkPage::FindTool(std::int64_t id) {
  StateManager* state = Core::STATE();
  if (state == nullptr || id == 0) return nullptr;
  for (InvenItem& tool : state->user.invenToolItems)
    if (tool.id == id) return &tool;
  return nullptr;
}
