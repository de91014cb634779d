#include "equipment/part_page.h"

#include "equipment/item_base.h"

void PartPage::Awake() {
  PageSetUp();
}
void PartPage::OnEnable() {}
void PartPage::OpenPage() {}
void PartPage::MakeAllScroll() {}
void PartPage::MakeCompleteScroll() {}
int PartPage::SelectEquipItem() {
  return -1;
}
void PartPage::AddScrollItem(const InvenItem&, bool, bool) {}
void PartPage::RefreshItem(ItemBase*) {}
void PartPage::RefreshScroll() {}
bool PartPage::IsEquip(std::int64_t) {
  return false;
}
void PartPage::NewCardSync() {}
void PartPage::FirstInfoPop(ItemBase*) {}
void PartPage::SetInfo(ItemBase*, bool) {}
void PartPage::ClearInfo() {}
void PartPage::SetActionFrame(bool) {}
void PartPage::MakingItemPop() {}
void PartPage::StatusReaction() {}
void PartPage::StatusBtnClick() {}
void PartPage::UpdateTotalCP() {}
void PartPage::UpdateSelectItem(std::int64_t, std::string) {}
void PartPage::CloseToolEquipPage() {}
void PartPage::MakeMultiplyText(kx::Text*, float, float) {}
void PartPage::BrandDataPop() {}
void PartPage::BrandDataClose() {}
ItemBase* PartPage::GetSelectItem() {
  return selectItem.Get();
}
void PartPage::ItemBtnClick(std::int64_t) {}
void PartPage::UpgradeItem() {}
kx::Routine PartPage::UpgradeItemReaction() {
  co_return;
}
void PartPage::EquipItem() {}
void PartPage::UpdateBrand(const std::string&) {}
void PartPage::PlayTween(std::size_t) {}
bool PartPage::IsComplete(std::int64_t) const {
  return false;
}
std::vector<InvenItem>* PartPage::Inventory() {
  return nullptr;
}
EquipData* PartPage::Assembly() {
  return nullptr;
}
void PartPage::BuildGrid(bool) {}
bool PartPage::UpgradeArrow(const InvenItem&) const {
  return false;
}
void PartPage::ClearSelection() {}
