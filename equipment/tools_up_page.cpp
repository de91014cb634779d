/*
 * Fills and empties the combine slots, and turns two or four filled ones into a random tool. The
 * slots' isEuqip flags are the shared state: counts, the grade and the materials are read from
 * them. The page's list narrows to one grade when the first slot fills and returns in full when
 * the last one is emptied. UpgradeTool changes and saves the player's record first, then
 * CombineRoutine plays the effects and opens the pop-up. Meanwhile page->isProceeding makes
 * UpgradeTool, AutoRegistItem and AllClearSlot refuse, until the routine or OnDisable releases it.
 */
#include "equipment/tools_up_page.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "equipment/equip_rules.h"
#include "equipment/item_base.h"
#include "equipment/tools_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "state/state_manager.h"

KX_COMPONENT(ToolsUpPage, slotList, parentPage, frameSprites);
KX_UI_METHOD(ToolsUpPage, UpgradeTool);
KX_UI_METHOD(ToolsUpPage, AutoRegistItem);
KX_UI_METHOD_ARG(ToolsUpPage, ClickClearSlot, int);

kx::Ref<ToolsUpPage> ToolsUpPage::instance;

using weapons_page::SetShown;

namespace {

/// Materials a combine takes: four give the next grade, two their own.
constexpr int kFourMaterials = 4;
constexpr int kTwoMaterials = 2;
/// The grades auto-fill takes, lowest first (grade-6 tools pair by hand only).
constexpr int kAutoFillTopGrade = 5;

/// The picture of a tool's display row ("" without one).
std::string ToolPicture(const ResourceManager& rss, const ItemInfo& info) {
  const std::optional<Sprite> sprite = rss.GetUIImage("ToolItem\\" + info.itemImage);
  // A lookup without a sprite gives an empty path, so the slot's image is blanked rather than left
  // with the previous tool's picture.
  return sprite ? sprite->path : std::string();
}

}  // namespace

void ToolsUpPage::Awake() {
  if (!instance) instance = this;
}

int ToolsUpPage::FilledCount() const {
  int n = 0;
  for (const ToolUpPageSlot& slot : slotList) n += slot.isEuqip ? 1 : 0;
  return n;
}

bool ToolsUpPage::IsFirstEquip() {
  return FilledCount() == 0;
}

int ToolsUpPage::GetGrade() {
  for (const ToolUpPageSlot& slot : slotList)
    if (slot.isEuqip) return slot.grade;
  return 0;
}

// The result points into the player's stored list, so use it before tools are added or removed.
InvenItem* ToolsUpPage::GetToolItem(std::int64_t id) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return nullptr;
  for (InvenItem& tool : state->user.invenToolItems)
    if (tool.id == id) return &tool;
  return nullptr;
}

std::string ToolsUpPage::FrameSet(EToolType type) {
  // Type 1 reads entry 0. Hydraulic itself passes the bound, since its index is one below its
  // value; a shorter frameSprites is caught by the second bound.
  const int index = static_cast<int>(type) - 1;
  if (index < 0 || index >= static_cast<int>(EToolType::Hydraulic) ||
      index >= static_cast<int>(frameSprites.size()))
    return "";
  return frameSprites[static_cast<std::size_t>(index)];
}

// --- filling and emptying ------------------------------------------------------------------------

bool ToolsUpPage::EquipSlot(std::int64_t id, std::string itemCode) {
  ToolsPage* page = parentPage.Get();
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  // Must come before the slot is marked filled: afterwards FilledCount is 1 and the list would not
  // be narrowed. The page's selectGrade has to hold this tool's grade by now.
  if (IsFirstEquip() && page != nullptr) page->MakeGradeScroll();
  // The list's size stands for "no empty slot" until the loop finds one.
  std::size_t index = slotList.size();
  for (std::size_t i = 0; i < slotList.size(); ++i) {
    if (!slotList[i].isEuqip) {
      index = i;
      break;
    }
    if (slotList[i].id == id) return false;
  }
  if (index == slotList.size()) return false;
  ToolUpPageSlot& slot = slotList[index];
  slot.isEuqip = true;
  SetShown(slot.objSlot.Get(), true);
  if (page != nullptr && index < page->objSlotPtc.size())
    SetShown(page->objSlotPtc[index].Get(), true);
  EToolType type = EToolType::None;
  std::string picture;
  try {
    const ToolData& row = rss->GetToolData(itemCode);
    slot.grade = row.toolGrade;
    type = row.eToolType;
    picture = ToolPicture(*rss, rss->GetToolInfo(itemCode));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("ToolsUpPage: no tool rows for " + itemCode + " (" + e.what() + ")");
    // The slot stays filled even without table rows: grade 0 makes targetGrade 1, and the picture
    // stays empty.
    slot.grade = 0;
  }
  // With slots of one grade, any fill gives the same value: grade 3 gives 4, and a two-tool
  // combine takes the 1 off again.
  targetGrade = slot.grade + 1;
  equip::ShowGradeStars(slot.objYellowGrade, slot.objPurpleGrade, slot.grade);
  slot.id = id;
  if (kx::Image* image = slot.uiImage.Get()) image->sprite = picture;
  if (kx::Image* frame = slot.uiFrame.Get()) frame->sprite = FrameSet(type);
  // Runs after the flag and the id are stored, because the page marks cards by the ids in filled
  // slots.
  if (page != nullptr) page->SyncMaterial();
  return true;
}

// The id and grade stay in the slot; ClickClearSlot still needs the id afterwards to find the
// card.
void ToolsUpPage::EmptySlot(std::size_t index) {
  ToolUpPageSlot& slot = slotList[index];
  slot.isEuqip = false;
  SetShown(slot.objSlot.Get(), false);
  if (ToolsPage* page = parentPage.Get(); page != nullptr && index < page->objSlotPtc.size())
    SetShown(page->objSlotPtc[index].Get(), false);
}

void ToolsUpPage::EmptySlots() {
  for (std::size_t i = 0; i < slotList.size(); ++i) EmptySlot(i);
}

void ToolsUpPage::ClearSlot(std::int64_t id) {
  for (std::size_t i = 0; i < slotList.size(); ++i) {
    if (!slotList[i].isEuqip || slotList[i].id != id) continue;
    EmptySlot(i);
    // While other slots are filled, the list stays narrowed to their grade.
    if (IsFirstEquip())
      if (ToolsPage* page = parentPage.Get()) page->MakeNormalScroll();
    return;
  }
}

void ToolsUpPage::ClickClearSlot(int index) {
  if (index < 0 || index >= static_cast<int>(slotList.size())) return;
  const std::size_t at = static_cast<std::size_t>(index);
  if (!slotList[at].isEuqip) return;  // only a filled slot offers a touch
  EmptySlot(at);
  ToolsPage* page = parentPage.Get();
  if (page == nullptr) return;
  // A card scrolled out of view is not in dicItems and has no mark to remove.
  if (const auto it = page->dicItems.find(slotList[at].id); it != page->dicItems.end())
    if (ItemBase* card = it->second.Get()) card->OffMaterialMark();
  if (IsFirstEquip()) page->MakeNormalScroll();
}

// Unlike AllClearSlot this does not test the lock, because CombineRoutine calls it while
// isProceeding is still set.
void ToolsUpPage::CombineSlotClear() {
  EmptySlots();
  if (ToolsPage* page = parentPage.Get()) page->MakeNormalScroll();
}

void ToolsUpPage::AllClearSlot() {
  ToolsPage* page = parentPage.Get();
  if (page != nullptr && page->isProceeding) return;
  EmptySlots();
  if (page != nullptr) page->MakeNormalScroll();
}

ETutoResult ToolsUpPage::AutoRegistItem() {
  ToolsPage* page = parentPage.Get();
  if (page == nullptr) return ETutoResult::Refused;
  if (page->isProceeding) return ETutoResult::Busy;
  // With three unlinked tools of grade 1 and five of grade 2, grade 1 is passed over and the first
  // four of grade 2 are taken.
  for (int grade = 1; grade <= kAutoFillTopGrade; ++grade) {
    const std::vector<std::int64_t>* list = page->GradeList(grade);
    if (list == nullptr || list->size() < static_cast<std::size_t>(kFourMaterials)) continue;
    // A copy of the four: the touches rebuild the lists' cards (the lists stay as they are).
    const std::vector<std::int64_t> picks(list->begin(), list->begin() + kFourMaterials);
    // Drops whatever was chosen by hand, so that the four picks start from an empty panel.
    AllClearSlot();
    for (std::int64_t id : picks) page->ToolBtnClick(id);
    return ETutoResult::Done;
  }
  return ETutoResult::Refused;
}

// --- combining -----------------------------------------------------------------------------------

ETutoResult ToolsUpPage::UpgradeTool() {
  ToolsPage* page = parentPage.Get();
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (page == nullptr || state == nullptr || rss == nullptr) return ETutoResult::Refused;
  if (page->isProceeding) return ETutoResult::Busy;
  // Taken before the checks, so the refusals below must give the lock back before they return.
  page->isProceeding = true;
  const int n = FilledCount();
  if (n != kFourMaterials && n != kTwoMaterials) {
    page->isProceeding = false;
    return ETutoResult::Refused;
  }
  // Four give the next grade, two their own: the candidates follow the grade alone.
  const int wanted = n == kFourMaterials ? targetGrade : targetGrade - 1;
  upgradeList.clear();
  // Two grade-3 tools have targetGrade 4 and draw from grade 3; four draw from grade 4. A pair can
  // therefore give back a code it was made of.
  for (const ToolData& row : rss->toolDataInfo.toolDataList)
    if (row.toolGrade == wanted) upgradeList.push_back(row.itemCode);
  if (upgradeList.empty()) {
    kx::Debug::Log("ToolsUpPage: no tool of grade " + std::to_string(wanted) + " to combine into");
    page->isProceeding = false;
    return ETutoResult::Refused;
  }
  // One step, so that the player file holds either the materials or the result: the materials
  // out, the result picked and granted, the quest counted, the file written.
  for (const ToolUpPageSlot& slot : slotList)
    if (slot.isEuqip) state->RemoveToolItem(slot.id);
  const int count = static_cast<int>(upgradeList.size());
  const int r = kx::Random::Range(0, count * 100);
  // The remainder keeps the index inside the list: with 3 candidates, r = 250 picks entry 1.
  resultCode_ = upgradeList[static_cast<std::size_t>(r % count)];
  state->AddToolItem(resultCode_, state->NewItemId());
  state->AddToolUpCount();
  state->SaveUserData();
  // The count is passed along because the routine empties the slots before it needs it for the
  // stars.
  StartRoutine(CombineRoutine(n));
  return ETutoResult::Done;
}

kx::Routine ToolsUpPage::CombineRoutine(int count) {
  // Tested again after the effect waits, since the page can be unloaded while the routine is
  // suspended.
  const kx::Ref<ToolsPage> page = parentPage;
  if (!page) co_return;
  // Tells OnDisable that there are effects and a lock to clean up.
  combining_ = true;
  SetShown(page->objLinePtc.Get(), true);
  co_await kx::WaitSeconds{kLineSeconds};
  if (!page) co_return;
  SetShown(page->objLinePtc.Get(), false);
  SetShown(page->objEffectPtc.Get(), true);
  co_await kx::WaitSeconds{kFlashSeconds};
  if (!page) co_return;
  SetShown(page->objEffectPtc.Get(), false);
  // Emptying leaves targetGrade alone, so the pop-up below can still work out its stars.
  CombineSlotClear();
  std::string name;
  std::string picture;
  if (const ResourceManager* rss = Core::RSS()) {
    try {
      const ItemInfo& info = rss->GetToolInfo(resultCode_);
      name = weapons_page::ItemName(info);
      picture = ToolPicture(*rss, info);
    } catch (const KeyNotFound& e) {
      // Name and picture stay empty, but the pop-up still opens and the lock is still released.
      kx::Debug::Log(std::string("ToolsUpPage: result without a display row: ") + e.what());
    }
  }
  page->ToolGetItemPop(name, picture, count == kFourMaterials ? targetGrade : targetGrade - 1);
  // The page stays locked through the frame in which the pop-up opens.
  co_await kx::NextFrame{};
  combining_ = false;
  if (page) page->isProceeding = false;
}

void ToolsUpPage::OnDisable() {
  // A combine cut short (its routine dies with the panel): the result is already granted and
  // saved, so only the page's lock and the slots are left to release.
  if (!combining_) return;
  combining_ = false;
  if (ToolsPage* page = parentPage.Get()) {
    SetShown(page->objLinePtc.Get(), false);
    SetShown(page->objEffectPtc.Get(), false);
    page->isProceeding = false;
  }
  // Clears the slots without rebuilding the list; the page does that when it is next opened.
  EmptySlots();
}
