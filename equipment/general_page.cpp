#include "equipment/general_page.h"

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "equipment/general_item.h"
#include "equipment/item_base.h"

KX_COMPONENT(GeneralPage, key, canvasGroup, checkMaker, contentsLayout, objGeneralItem,
             objLimitFrame, objMaterialFrame, objActionBtn, objEquipFrame, upgradeText, uiPriceNut,
             uiPricePiece, uiLimitLevel, uiButton, objGeneralSkillL, objGeneralSkillR,
             objGeneralSelectL, objGeneralSelectR, objillustPop, firstPopUp);
KX_UI_METHOD_ARG(GeneralPage, SetSelectSide, int);
KX_UI_METHOD(GeneralPage, UpgradeGeneral);
KX_UI_METHOD_ARG(GeneralPage, EquipCheck, int);
KX_UI_METHOD(GeneralPage, EquipCheckCancel);
KX_UI_METHOD(GeneralPage, IllustClose);

kx::Ref<GeneralPage> GeneralPage::instance;

void GeneralPage::Awake() {
  if (!instance) instance = this;
  PageSetUp();
}
void GeneralPage::OnEnable() {}
void GeneralPage::OpenPage() {}
void GeneralPage::GeneralBtnClick(std::int64_t) {}
void GeneralPage::SetSelectSide(int) {}
void GeneralPage::UpgradeGeneral() {}
void GeneralPage::EquipGeneral() {}
void GeneralPage::EquipCheck(int) {}
void GeneralPage::EquipCheckCancel() {}
void GeneralPage::ReleaseGeneral() {}
void GeneralPage::IllustPopup() {}
void GeneralPage::IllustClose() {}
void GeneralPage::StatusBtnClick() {}
void GeneralPage::UpdateSelectItem(std::int64_t, std::string) {}
void GeneralPage::MakeNormalScroll() {}
void GeneralPage::MakeCompleteScroll() {}
void GeneralPage::AddScrollItem(const InvenItem&, bool) {}
std::vector<int> GeneralPage::SelectEquipItem() {
  return {};
}
bool GeneralPage::IsEquip(std::int64_t) {
  return false;
}
void GeneralPage::RefreshScroll() {}
void GeneralPage::MakeSlot() {}
void GeneralPage::ClearLSlot() {}
void GeneralPage::ClearRSlot() {}
void GeneralPage::ClearInfo() {}
void GeneralPage::SetActionFrame(bool) {}
void GeneralPage::SetInfo(ItemBase*, bool) {}
void GeneralPage::NewCardSync() {}
void GeneralPage::FirstInfoPop(ItemBase*) {}
void GeneralPage::MakingItemPop() {}
kx::Routine GeneralPage::UpgradeGeneralReaction() {
  co_return;
}
void GeneralPage::StatusReaction() {}
GeneralItem* GeneralPage::SelectedCard() {
  return nullptr;
}
void GeneralPage::SelectCard(GeneralItem*) {}
void GeneralPage::ClearSelection() {}
InvenItem* GeneralPage::FindOwned(std::int64_t) {
  return nullptr;
}
