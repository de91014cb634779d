#include "equipment/tool_link_page.h"

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "equipment/release_tool_btn.h"
#include "equipment/tool_item.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"

// The scene sets these; the rest is the sub-page's own state.
KX_COMPONENT(WeaponToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1,
             uiTitle2, uiTitle3, uiValue1, uiValue2, uiValue3, parentPage);
KX_COMPONENT(BodyToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1, uiTitle2,
             uiTitle3, uiValue1, uiValue2, uiValue3, checkList);
KX_COMPONENT(WheelToolPage, contentsLayout, objToolItem, releaseToolBtn, uiName, uiTitle1, uiTitle2,
             uiTitle3, uiValue1, uiValue2, uiValue3);
KX_UI_METHOD(WeaponToolPage, ReleaseBtnClick);
KX_UI_METHOD(WeaponToolPage, EquipTool);
KX_UI_METHOD(BodyToolPage, ReleaseBtnClick);
KX_UI_METHOD(BodyToolPage, EquipTool);
KX_UI_METHOD_ARG(BodyToolPage, OpenSetToggleValue, int);
KX_UI_METHOD(WheelToolPage, ReleaseBtnClick);
KX_UI_METHOD(WheelToolPage, EquipTool);

kx::Ref<WeaponToolPage> WeaponToolPage::instance;

// Stubs: the bodies follow.
void ToolLinkPage::ToolBtnClick(std::int64_t) {}
void ToolLinkPage::ReleaseBtnClick() {}
void ToolLinkPage::EquipTool() {}
std::vector<int> ToolLinkPage::SelectEquipItem() {
  return {};
}
void ToolLinkPage::AddScrollItem(const InvenItem&, bool) {}
void ToolLinkPage::AddEquipItem(const InvenItem&) {}
void ToolLinkPage::SetInfo(std::string) {}
void ToolLinkPage::ClearInfo() {}
void ToolLinkPage::SetTitleText(EToolType) {}
void ToolLinkPage::SetValueText(const ToolData&) {}
void ToolLinkPage::ReleaseTool() {}
void ToolLinkPage::SetTools(bool, std::int64_t) {}
void ToolLinkPage::SyncTools(std::int64_t) {}
void ToolLinkPage::OnEnable() {}
void ToolLinkPage::OnDisable() {}
void ToolLinkPage::MakeScroll() {}
void ToolLinkPage::ClearList() {}
bool ToolLinkPage::ReleaseSingleSlot() {
  return false;
}
InvenItem* ToolLinkPage::FindOwner(std::int64_t) {
  return nullptr;
}
void ToolLinkPage::MakeCard(const InvenItem&, bool, bool) {}

void WeaponToolPage::InitPage(ItemBase*, std::int64_t) {}
void WeaponToolPage::Awake() {
  if (!instance) instance = this;
}
std::vector<InvenItem>* WeaponToolPage::OwnerList() {
  return nullptr;
}
bool WeaponToolPage::InShownSlot(std::int64_t) {
  return false;
}
void WeaponToolPage::CardListed(std::int64_t) {}
void WeaponToolPage::ParentAfterLink() {}
void WeaponToolPage::Unlink() {}

void BodyToolPage::InitPage(ItemBase*, std::int64_t, int) {}
void BodyToolPage::OpenSetToggleValue(int) {}
void BodyToolPage::ResetLinkTools(std::int64_t) {}
void BodyToolPage::MakeEngineScroll() {}
void BodyToolPage::MakeShieldScroll() {}
void BodyToolPage::MakeTransmissionScroll() {}
void BodyToolPage::MakeCollectorScroll() {}
void BodyToolPage::ReleaseTool() {}
EToolType BodyToolPage::SlotToolType(int) {
  return EToolType::None;
}
std::vector<InvenItem>* BodyToolPage::OwnerList() {
  return nullptr;
}
bool BodyToolPage::InShownSlot(std::int64_t) {
  return false;
}
void BodyToolPage::ParentAfterLink() {}
void BodyToolPage::Unlink() {}

void WheelToolPage::InitPage(ItemBase*, std::int64_t) {}
std::vector<InvenItem>* WheelToolPage::OwnerList() {
  return nullptr;
}
bool WheelToolPage::InShownSlot(std::int64_t) {
  return false;
}
void WheelToolPage::ParentAfterLink() {}
void WheelToolPage::Unlink() {}

namespace tool_links {
BodyFactors BodyToolFactors(const ResourceManager&, const std::array<std::int64_t, 4>&) {
  return {};
}
}  // namespace tool_links
