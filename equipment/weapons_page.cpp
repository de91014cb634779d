#include "equipment/weapons_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(WeaponsPage, key, canvasGroup, checkMaker);

kx::Ref<WeaponsPage> WeaponsPage::instance;

void WeaponsPage::Awake() {
  if (!instance) instance = this;
  PageSetUp();
}
void WeaponsPage::OnEnable() {}
void WeaponsPage::OpenPage() {}
void WeaponsPage::WeaponsSort() {}
void WeaponsPage::MakeNormalScroll() {}
void WeaponsPage::RefreshScroll() {}
void WeaponsPage::RefreshItem(ItemBase*) {}
void WeaponsPage::WeaponBtnClick(std::int64_t) {}
void WeaponsPage::ManualSelectWeaponItem(std::string, bool) {}
std::int64_t WeaponsPage::FirstSelectEquipItemID() {
  return 0;
}
std::vector<int> WeaponsPage::SelectEquipItem() {
  return {};
}
bool WeaponsPage::IsEquip(std::int64_t) {
  return false;
}
std::string WeaponsPage::GetEquipSlotKey(std::int64_t) {
  return {};
}
bool WeaponsPage::IsCorrectSlot(std::string) {
  return false;
}
WeaponItem* WeaponsPage::GetSelectItem() {
  return nullptr;
}
void WeaponsPage::SetInfo(WeaponItem*, bool) {}
void WeaponsPage::ClearInfo() {}
void WeaponsPage::SetActionFrame(bool) {}
void WeaponsPage::NewCardSync(bool) {}
void WeaponsPage::UpdateTotalCP() {}
void WeaponsPage::IsButtonImageChange() {}
void WeaponsPage::BrandDataUpdate(std::string, std::string) {}
void WeaponsPage::FirstInfoPop(WeaponItem*) {}
void WeaponsPage::BrandDataPop() {}
void WeaponsPage::BrandDataClose() {}
void WeaponsPage::WeaponTypePop() {}
void WeaponsPage::WeaponTypeClose() {}
void WeaponsPage::OpenToolEquipPage() {}
void WeaponsPage::CloseToolEquipPage() {}
void WeaponsPage::EquipToolFrameHide() {}
void WeaponsPage::StatusBtnClick() {}
void WeaponsPage::StatusReaction() {}
void WeaponsPage::EquipWeapon() {}
void WeaponsPage::EquipCheck(std::string) {}
void WeaponsPage::EquipCheckCancel() {}
void WeaponsPage::ReleaseWeapon() {}
void WeaponsPage::UpgradeWeapon() {}
kx::Routine WeaponsPage::UpgradeWeaponReaction() {
  co_return;
}
void WeaponsPage::MakingItemPop() {}
void WeaponsPage::SellPopUpBtn() {}
void WeaponsPage::SellBtn() {}
void WeaponsPage::SellClosePop() {}
void WeaponsPage::AddScrollItem(const InvenItem&, bool, bool) {}
bool WeaponsPage::UpgradeArrow(const InvenItem&) const {
  return false;
}
void WeaponsPage::SelectCard(WeaponItem*, bool) {}
void WeaponsPage::ClearSelection() {}
void WeaponsPage::PlayTween(std::size_t) {}
