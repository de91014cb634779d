#include "equipment/wheels_page.h"

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "equipment/wheel_item.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

KX_COMPONENT(WheelsPage, key, canvasGroup, checkMaker, contentsLayout, objWheelItem,
             objWheelPartItem, objLimitFrame, objMaterialFrame, objActionBtn, upgradeText,
             uiPriceNut, uiPriceStone, uiPricePiece, uiLimitLevel, uiNameText, uiStoneSprite,
             uiButton, objPlayerPoint, uiTotalCP, objWheelEquipPage, objToolEquipPage, objToolImg,
             uiToolImg, objToolText, objBrandPopup, objWheelPopup, brandText, brandImage, WheelText,
             wheelImage, imgRoller, imgGear, imgHydraulic, firstPopUp);
KX_UI_METHOD(WheelsPage, UpgradeWheel);
KX_UI_METHOD(WheelsPage, EquipWheel);
KX_UI_METHOD(WheelsPage, OpenToolEquipPage);
KX_UI_METHOD(WheelsPage, CloseToolEquipPage);
KX_UI_METHOD(WheelsPage, BrandDataPop);
KX_UI_METHOD(WheelsPage, BrandDataClose);
KX_UI_METHOD(WheelsPage, WheelTypePop);
KX_UI_METHOD(WheelsPage, WheelTypeClose);
KX_UI_METHOD(WheelsPage, StatusBtnClick);

kx::Ref<WheelsPage> WheelsPage::instance;

const PartKind WheelsPage::kKind{"WheelsPage",
                                 {"WeaponsPage", "BodiesPage"},
                                 &UserData::invenWheelItems,
                                 &MechaData::wheelData,
                                 1,
                                 ETableName::WheelItem_table,
                                 "Wheel\\",
                                 108.0f,
                                 168.0f,
                                 4,
                                 1.55f,
                                 &LobbyUI::objWheelDot,
                                 &StateManager::UpdateUserWheelEquipData,
                                 &StateManager::AddWheelUpCount,
                                 "expop_wheelA",
                                 &FirstExample::wh_FirstPiece,
                                 false,
                                 false};

void WheelsPage::Awake() {
  if (!instance) instance = this;
  PartPage::Awake();
}
void WheelsPage::WheelBtnClick(std::int64_t id) {
  ItemBtnClick(id);
}
void WheelsPage::UpgradeWheel() {
  UpgradeItem();
}
kx::Routine WheelsPage::UpgradeWheelReaction() {
  return UpgradeItemReaction();
}
void WheelsPage::EquipWheel() {
  EquipItem();
}
void WheelsPage::OpenToolEquipPage() {}
void WheelsPage::EquipToolFrameHide() {
  PlayTween(1);
}
void WheelsPage::BrandDataUpdate(std::string brand, std::string) {
  UpdateBrand(brand);
}
std::string WheelsPage::GetRailTypeString(const WheelData&) {
  return {};
}
void WheelsPage::WheelTypePop() {}
void WheelsPage::WheelTypeClose() {}
kx::GameObject* WheelsPage::CardTemplate(bool complete) {
  return complete ? objWheelItem.Get() : objWheelPartItem.Get();
}
ItemBase* WheelsPage::CardOf(kx::GameObject* object) {
  return object != nullptr ? object->GetComponent<WheelItem>() : nullptr;
}
bool WheelsPage::CardCP(const InvenItem&, int*) {
  return false;
}
void WheelsPage::FillCard(ItemBase*, const InvenItem&, bool, int) {}
void WheelsPage::SetCardUpIcon(ItemBase*, bool) {}
void WheelsPage::SetCardNewFrame(ItemBase*, bool) {}
void WheelsPage::SetCardStatusView(ItemBase*, bool, float, float) {}
kx::GameObject* WheelsPage::CardSetButton(ItemBase*) {
  return nullptr;
}
kx::GameObject* WheelsPage::CardStatusButton(ItemBase*) {
  return nullptr;
}
kx::GameObject* WheelsPage::CardUpgradeParticle(ItemBase*) {
  return nullptr;
}
bool WheelsPage::LevelStats(const InvenItem&, float*, float*) {
  return false;
}
void WheelsPage::ShowToolArea(ItemBase*, bool) {}
void WheelsPage::OpenPanels() {}
void WheelsPage::SelectBrand(ItemBase*) {}
std::string WheelsPage::ItemName(const std::string&) {
  return {};
}
