#include "equipment/bodies_page.h"

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "equipment/body_item.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

KX_COMPONENT(BodiesPage, key, canvasGroup, checkMaker, contentsLayout, objBodyItem, objBodyPartItem,
             objLimitFrame, objMaterialFrame, objActionBtn, upgradeText, uiPriceNut, uiPriceStone,
             uiPricePiece, uiLimitLevel, uiNameText, uiStoneSprite, uiButton, objPlayerPoint,
             uiTotalCP, objBodyEquipPage, objToolEquipPage, objBrandPopup, brandText, brandImage,
             objEngine, objShield, objTrans, objCollecter, uiEngine, uiShield, uiTrans, uiCollecter,
             firstPopUp);
KX_UI_METHOD(BodiesPage, UpgradeBody);
KX_UI_METHOD(BodiesPage, EquipBody);
KX_UI_METHOD_ARG(BodiesPage, OpenToolEquipPage, int);
KX_UI_METHOD(BodiesPage, CloseToolEquipPage);
KX_UI_METHOD(BodiesPage, BrandDataPop);
KX_UI_METHOD(BodiesPage, BrandDataClose);
KX_UI_METHOD(BodiesPage, StatusBtnClick);

kx::Ref<BodiesPage> BodiesPage::instance;

const PartKind BodiesPage::kKind{"BodiesPage",
                                 {"WeaponsPage", "WheelsPage"},
                                 &UserData::invenBodyItems,
                                 &MechaData::bodyData,
                                 4,
                                 ETableName::BodyItem_table,
                                 "Body\\",
                                 131.0f,
                                 203.0f,
                                 3,
                                 1.54f,
                                 &LobbyUI::objBodyDot,
                                 &StateManager::UpdateUserBodyEquipData,
                                 &StateManager::AddBodyUpCount,
                                 "expop_bodyA",
                                 &FirstExample::bd_FirstPiece,
                                 true,
                                 true};

void BodiesPage::Awake() {
  if (!instance) instance = this;
  PartPage::Awake();
}
void BodiesPage::BodyBtnClick(std::int64_t id) {
  ItemBtnClick(id);
}
void BodiesPage::UpgradeBody() {
  UpgradeItem();
}
kx::Routine BodiesPage::UpgradeBodyReaction() {
  return UpgradeItemReaction();
}
void BodiesPage::EquipBody() {
  EquipItem();
}
void BodiesPage::OpenToolEquipPage(int) {}
void BodiesPage::BrandDataUpdate(std::string brand) {
  UpdateBrand(brand);
}
kx::GameObject* BodiesPage::CardTemplate(bool complete) {
  return complete ? objBodyItem.Get() : objBodyPartItem.Get();
}
ItemBase* BodiesPage::CardOf(kx::GameObject* object) {
  return object != nullptr ? object->GetComponent<BodyItem>() : nullptr;
}
bool BodiesPage::CardCP(const InvenItem&, int*) {
  return false;
}
void BodiesPage::FillCard(ItemBase*, const InvenItem&, bool, int) {}
void BodiesPage::SetCardUpIcon(ItemBase*, bool) {}
void BodiesPage::SetCardNewFrame(ItemBase*, bool) {}
void BodiesPage::SetCardStatusView(ItemBase*, bool, float, float) {}
kx::GameObject* BodiesPage::CardSetButton(ItemBase*) {
  return nullptr;
}
kx::GameObject* BodiesPage::CardStatusButton(ItemBase*) {
  return nullptr;
}
kx::GameObject* BodiesPage::CardUpgradeParticle(ItemBase*) {
  return nullptr;
}
bool BodiesPage::LevelStats(const InvenItem&, float*, float*) {
  return false;
}
void BodiesPage::ShowToolArea(ItemBase*, bool) {}
void BodiesPage::OpenPanels() {}
void BodiesPage::SelectBrand(ItemBase*) {}
std::string BodiesPage::ItemName(const std::string&) {
  return {};
}
void BodiesPage::EmptyToolSlots() {}
