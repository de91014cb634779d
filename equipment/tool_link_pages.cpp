// The three tool-link sub-pages: what each says of its owner, its slot and its parent page.

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "equipment/bodies_page.h"
#include "equipment/body_item.h"
#include "equipment/item_base.h"
#include "equipment/release_tool_btn.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/wheel_item.h"
#include "equipment/wheels_page.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

// The scene sets these; the rest is the sub-page's own state.
KX_COMPONENT(WeaponToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1,
             uiTitle2, uiTitle3, uiValue1, uiValue2, uiValue3, parentPage);
// checkList is bound by the scene only for the body sub-page, whose tabs each have a mark; weapons
// and wheels show a single slot.
KX_COMPONENT(BodyToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1, uiTitle2,
             uiTitle3, uiValue1, uiValue2, uiValue3, checkList, parentPage);
KX_COMPONENT(WheelToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1, uiTitle2,
             uiTitle3, uiValue1, uiValue2, uiValue3, parentPage);
KX_UI_METHOD(WeaponToolPage, ReleaseBtnClick);
KX_UI_METHOD(WeaponToolPage, EquipTool);
KX_UI_METHOD(BodyToolPage, ReleaseBtnClick);
KX_UI_METHOD(BodyToolPage, EquipTool);
KX_UI_METHOD_ARG(BodyToolPage, OpenSetToggleValue, int);
KX_UI_METHOD(WheelToolPage, ReleaseBtnClick);
KX_UI_METHOD(WheelToolPage, EquipTool);

kx::Ref<WeaponToolPage> WeaponToolPage::instance;

namespace {

// The member pointer picks which inventory of the player to hand out. The result points into the
// live user state, so edits made through it change the player's own record; it is nullptr when
// there is no state.
std::vector<InvenItem>* PlayerList(std::vector<InvenItem> UserData::*list) {
  StateManager* state = Core::STATE();
  return state != nullptr ? &(state->user.*list) : nullptr;
}

/// Whether the id stands in any of the four entries of a card's copy of its owner.
bool InCardSlots(const ItemBase* card, std::int64_t toolId) {
  if (card == nullptr) return false;
  // All four entries are compared although a weapon or wheel uses just the first. An emptied slot
  // holds 0, so a toolId of 0 would match it; callers pass the id of an existing tool.
  for (const std::int64_t linked : card->item.linkTools)
    if (linked == toolId) return true;
  return false;
}

}  // namespace

// --- weapons -------------------------------------------------------------------------------------

void WeaponToolPage::Awake() {
  // A later instance leaves the registered one in place.
  if (!instance) instance = this;
}

// The owner fields are set before ListForOwner because building the list asks InShownSlot, which
// reads weaponItem, and the calls to the parent page use weaponId.
void WeaponToolPage::InitPage(ItemBase* item, std::int64_t id) {
  ClearInfo();
  // A null item or a card of another kind gives an empty weaponItem; InShownSlot then answers
  // false for each tool.
  weaponItem = dynamic_cast<WeaponItem*>(item);
  weaponId = id;
  // Blanked first, so that a code without a row does not leave the stats of the weapon opened
  // before.
  weaponData = WeaponData();
  // The callback does two jobs: it stores the row for the page and returns the tool type to list.
  // If the lookup throws, the assignment does not happen and weaponData stays blank.
  ListForOwner(item, [this](const ResourceManager& rss, const std::string& code) {
    weaponData = rss.GetWeaponData(code);
    return weaponData.eToolType;
  });
}

std::vector<InvenItem>* WeaponToolPage::OwnerList() {
  return PlayerList(&UserData::invenWeaponItems);
}

// Tests the card's copy of the weapon, not the entry in OwnerList; the body sub-page reads the
// player's entry instead.
bool WeaponToolPage::InShownSlot(std::int64_t toolId) {
  return InCardSlots(weaponItem.Get(), toolId);
}

void WeaponToolPage::CardListed(std::int64_t toolId) {
  // 0 stands for "none yet", so rebuilding the list for another weapon keeps the id noted first.
  if (firstId == 0) firstId = toolId;
}

void WeaponToolPage::ParentRebuild() {
  if (WeaponsPage* page = parentPage.Get()) page->MakeNormalScroll();
}

void WeaponToolPage::ParentSelectOwner() {
  if (WeaponsPage* page = parentPage.Get()) page->WeaponBtnClick(weaponId);
}

void WeaponToolPage::ParentClose() {
  if (WeaponsPage* page = parentPage.Get()) page->CloseToolEquipPage();
}

void WeaponToolPage::ParentFrameHideAndClear() {
  if (WeaponsPage* page = parentPage.Get()) {
    page->EquipToolFrameHide();
    page->ClearInfo();
  }
}

// --- bodies --------------------------------------------------------------------------------------

EToolType BodyToolPage::SlotToolType(int slot) {
  // OpenSetToggleValue pairs tabs with types through its own switch, so a change to the slot order
  // has to be made in both places.
  switch (slot) {
    case 0:
      return EToolType::Engine;
    case 1:
      return EToolType::Shield;
    case 2:
      return EToolType::Transmission;
    case 3:
      return EToolType::Collector;
    default:
      return EToolType::None;
  }
}

// The owner is set before the tab is opened, because opening the tab builds the list and
// InShownSlot then looks the body up by bodyId.
void BodyToolPage::InitPage(ItemBase* item, std::int64_t id, int num) {
  ClearInfo();
  bodyItem = dynamic_cast<BodyItem*>(item);
  bodyId = id;
  bodyData = BodyData();
  const ResourceManager* rss = Core::RSS();
  if (rss != nullptr && item != nullptr) {
    // A body without a stat row is logged and its list is still built: the tool type comes from
    // the tab, not from the row as it does for weapons and wheels.
    try {
      bodyData = rss->GetBodyData(item->item.itemcode);
    } catch (const KeyNotFound& e) {
      kx::Debug::Log("BodyToolPage: " + std::string(e.what()));
    }
  }
  OpenSetToggleValue(num);
}

// The index is stored first because the in-slot test of the new list and a later ReleaseTool both
// read it. With num 2 the third mark goes on, the other marks go off and the Transmission tools
// are listed; a num outside 0 to 3 builds no list.
void BodyToolPage::OpenSetToggleValue(int num) {
  toolTabIndex = num;
  for (std::size_t i = 0; i < checkList.size(); ++i)
    if (kx::GameObject* mark = checkList[i].Get()) mark->SetActive(static_cast<int>(i) == num);
  if (ReleaseToolBtn* button = releaseToolBtn.Get()) button->OffSelectMark();
  // A pending unlink belongs to the tab it was armed on; carried over, it would be aimed at the
  // slot of the new tab.
  releaseCheck = false;
  switch (num) {
    case 0:
      MakeEngineScroll();
      break;
    case 1:
      MakeShieldScroll();
      break;
    case 2:
      MakeTransmissionScroll();
      break;
    case 3:
      MakeCollectorScroll();
      break;
    default:
      break;
  }
}

void BodyToolPage::MakeEngineScroll() {
  MakeScroll(EToolType::Engine);
}

void BodyToolPage::MakeShieldScroll() {
  MakeScroll(EToolType::Shield);
}

void BodyToolPage::MakeTransmissionScroll() {
  MakeScroll(EToolType::Transmission);
}

void BodyToolPage::MakeCollectorScroll() {
  MakeScroll(EToolType::Collector);
}

void BodyToolPage::ResetLinkTools(std::int64_t id) {
  SetTools(false, id);
}

std::vector<InvenItem>* BodyToolPage::OwnerList() {
  return PlayerList(&UserData::invenBodyItems);
}

// Reads the player's own entry, so a slot emptied by ReleaseTool is seen as empty at once. The
// index is checked before it is used because linkTools has four entries and toolTabIndex takes
// whatever number the tab control sent.
bool BodyToolPage::InShownSlot(std::int64_t toolId) {
  const InvenItem* body = FindOwner(bodyId);
  if (body == nullptr || toolTabIndex < 0 || toolTabIndex >= 4) return false;
  return body->linkTools[static_cast<std::size_t>(toolTabIndex)] == toolId;
}

// The tool id is read from the button's card at the start, since closing the sub-page clears the
// button. Both records are changed before their rows are pushed, so the rows carry the new state.
void BodyToolPage::ReleaseTool() {
  StateManager* state = Core::STATE();
  ReleaseToolBtn* button = releaseToolBtn.Get();
  const std::int64_t toolId = ReleaseTarget();
  // With no tool behind the button nothing is changed or sent, yet the parent is still refreshed
  // and the sub-page closed.
  if (toolId != 0 && state != nullptr) {
    ResetLinkTools(toolId);
    InvenItem* body = FindOwner(bodyId);
    if (body != nullptr && toolTabIndex >= 0 && toolTabIndex < 4) {
      body->linkTools[static_cast<std::size_t>(toolTabIndex)] = 0;
      // The body stays linked while another slot still holds a tool.
      bool any = false;
      for (const std::int64_t linked : body->linkTools) any = any || linked != 0;
      // With slots {11, 0, 12, 0} and tab 0 shown, the release leaves {0, 0, 12, 0} and the flag
      // stays true; releasing 12 afterwards makes it false.
      body->isLinkTool = any;
    }
    if (body != nullptr) state->PushItem(ETableName::BodyItem_table, *body, false);
    SyncTools(toolId);
  }
  if (button != nullptr) button->OffSelectMark();
  // The body is selected again after the rebuild, unlike the one-slot unlink, which leaves its
  // owner unselected.
  ParentRebuild();
  ParentSelectOwner();
  ParentClose();
}

// ReleaseTool has already sent the two rows and closed the page, so just the assembly row and the
// save remain. They come last so that they take in the emptied slot.
void BodyToolPage::Unlink() {
  ReleaseTool();
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  state->PushAssembly();
  state->SaveUserData();
}

void BodyToolPage::ParentRebuild() {
  if (BodiesPage* page = parentPage.Get()) page->MakeAllScroll();
}

void BodyToolPage::ParentSelectOwner() {
  if (BodiesPage* page = parentPage.Get()) page->BodyBtnClick(bodyId);
}

void BodyToolPage::ParentClose() {
  if (BodiesPage* page = parentPage.Get()) page->CloseToolEquipPage();
}

// --- wheels --------------------------------------------------------------------------------------

void WheelToolPage::InitPage(ItemBase* item, std::int64_t id) {
  // Same order as the weapon sub-page: empty the panel, set the owner, blank the old row, then
  // build the list that reads them.
  ClearInfo();
  wheelItem = dynamic_cast<WheelItem*>(item);
  wheelId = id;
  wheelData = WheelData();
  // The wheel's row decides which tool type is listed, so the list cannot be built before this
  // lookup.
  ListForOwner(item, [this](const ResourceManager& rss, const std::string& code) {
    wheelData = rss.GetWheelData(code);
    return wheelData.eToolType;
  });
}

std::vector<InvenItem>* WheelToolPage::OwnerList() {
  return PlayerList(&UserData::invenWheelItems);
}

// Like the weapon sub-page, this answers from the card's copy of the wheel; an empty wheelItem
// gives false.
bool WheelToolPage::InShownSlot(std::int64_t toolId) {
  return InCardSlots(wheelItem.Get(), toolId);
}

void WheelToolPage::ParentRebuild() {
  if (WheelsPage* page = parentPage.Get()) page->MakeAllScroll();
}

void WheelToolPage::ParentSelectOwner() {
  if (WheelsPage* page = parentPage.Get()) page->WheelBtnClick(wheelId);
}

void WheelToolPage::ParentClose() {
  if (WheelsPage* page = parentPage.Get()) page->CloseToolEquipPage();
}

void WheelToolPage::ParentFrameHideAndClear() {
  // Without a parent page the step is skipped and the unlink itself still stands.
  if (WheelsPage* page = parentPage.Get()) {
    page->EquipToolFrameHide();
    page->ClearInfo();
  }
}
