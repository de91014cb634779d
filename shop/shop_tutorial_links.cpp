#include "shop/shop_tutorial_links.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "equipment/bodies_page.h"
#include "equipment/equip_rules.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/general_page.h"
#include "equipment/item_base.h"
#include "equipment/making_pop.h"
#include "equipment/tool_item.h"
#include "equipment/tool_link_page.h"
#include "equipment/tools_page.h"
#include "equipment/tools_up_page.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/wheels_page.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/first_pop_up.h"
#include "shop/shop_page.h"
#include "state/state_manager.h"

namespace {

/// The instance when its object is open; otherwise nullptr, with a line saying which.
template <class Page>
Page* Open(const kx::Ref<Page>& instance, const char* name) {
  Page* page = instance.Get();
  if (page != nullptr && page->gameObject()->activeInHierarchy()) return page;
  kx::Debug::Log(std::string("Tutorial: ") + name + " is not open");
  return nullptr;
}

const UserData* User() {
  const StateManager* state = Core::STATE();
  return state != nullptr ? &state->user : nullptr;
}

std::int64_t FirstWithCode(const std::vector<InvenItem>& items, const std::string& code) {
  const auto it = std::find_if(items.begin(), items.end(),
                               [&code](const InvenItem& item) { return item.itemcode == code; });
  return it != items.end() ? it->id : TutorialLinks::kNoItem;
}

std::int64_t AtPlace(const std::vector<InvenItem>& items, std::size_t place) {
  return place < items.size() ? items[place].id : TutorialLinks::kNoItem;
}

bool Owns(const std::vector<InvenItem>& items, std::int64_t id) {
  return std::any_of(items.begin(), items.end(),
                     [id](const InvenItem& item) { return item.id == id; });
}

/// Whether the weapons page would make this stack now (the checks of its making).
bool Makeable(const ResourceManager& rss, const UserData& user, const InvenItem& stack) {
  const std::optional<equip::LevelCost> cost = equip::NextStepCost(rss, stack);
  if (!cost || user.level < stack.level) return false;
  const std::int64_t* stones = equip::BrandStones(user, equip::BrandOf(stack.itemcode));
  return user.gold >= cost->nuts && stack.parts >= cost->pieces &&
         (stones == nullptr || *stones >= cost->stones);
}

}  // namespace

// --- the cards a chain means ---------------------------------------------------------------------

std::int64_t ShopTutorialLinks::PickWeaponPartsId() {
  const UserData* user = User();
  const ResourceManager* rss = Core::RSS();
  if (user == nullptr) return kNoItem;
  if (rss != nullptr)
    for (const InvenItem& stack : user->invenWeaponPartItems)
      if (Makeable(*rss, *user, stack)) return stack.id;
  return AtPlace(user->invenWeaponPartItems, 0);
}

std::int64_t ShopTutorialLinks::PickMadeWeaponId() {
  const UserData* user = User();
  if (user == nullptr) return kNoItem;
  if (madeWeaponId_ != kNoItem && Owns(user->invenWeaponItems, madeWeaponId_)) return madeWeaponId_;
  return AtPlace(user->invenWeaponItems, 1);
}

std::int64_t ShopTutorialLinks::PickBodyId(const std::string& code) {
  const UserData* user = User();
  return user != nullptr ? FirstWithCode(user->invenBodyItems, code) : kNoItem;
}

std::int64_t ShopTutorialLinks::PickWheelId() {
  const UserData* user = User();
  return user != nullptr ? AtPlace(user->invenWheelItems, 0) : kNoItem;
}

std::int64_t ShopTutorialLinks::PickGeneralId(const std::string& code) {
  const UserData* user = User();
  if (user == nullptr) return kNoItem;
  const std::int64_t id = FirstWithCode(user->invenGeneralItems, code);
  return id != kNoItem ? id : AtPlace(user->invenGeneralItems, 1);
}

// --- weapons page --------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::WeaponBtnClick(std::int64_t id) {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  if (page == nullptr) return ETutoResult::Refused;
  if (const WeaponItem* selected = page->GetSelectItem();
      selected != nullptr && selected->item.id == id)
    return ETutoResult::Done;
  return page->WeaponBtnClick(id);
}

ETutoResult ShopTutorialLinks::UpgradeWeapon() {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  const UserData* user = User();
  if (page == nullptr || user == nullptr) return ETutoResult::Refused;
  std::vector<std::int64_t> before;
  for (const InvenItem& weapon : user->invenWeaponItems) before.push_back(weapon.id);
  const ETutoResult result = page->UpgradeWeapon();
  if (result != ETutoResult::Done) return result;
  // A making adds one weapon; an upgrade adds none and keeps what was made before.
  for (const InvenItem& weapon : user->invenWeaponItems)
    if (std::find(before.begin(), before.end(), weapon.id) == before.end())
      madeWeaponId_ = weapon.id;
  return result;
}

ETutoResult ShopTutorialLinks::EquipWeapon() {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  return page != nullptr ? page->EquipWeapon() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::EquipWeaponSlot(const std::string& slot) {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  EquipSelecterGroup* group = page != nullptr ? page->equipGroup.Get() : nullptr;
  return group != nullptr ? group->EquipCheckRoutine(slot) : ETutoResult::Refused;
}

std::int64_t ShopTutorialLinks::FirstSelectEquipItemID() {
  WeaponsPage* page = WeaponsPage::instance.Get();
  return page != nullptr ? page->FirstSelectEquipItemID() : kNoItem;
}

ETutoResult ShopTutorialLinks::OpenWeaponToolPage() {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  return page != nullptr ? page->OpenToolEquipPage() : ETutoResult::Refused;
}

std::int64_t ShopTutorialLinks::WeaponToolFirstId() {
  const WeaponToolPage* tools = WeaponToolPage::instance.Get();
  return tools != nullptr ? tools->firstId : kNoItem;
}

ETutoResult ShopTutorialLinks::WeaponToolBtnClick(std::int64_t id) {
  WeaponToolPage* tools = Open(WeaponToolPage::instance, "WeaponToolPage");
  if (tools == nullptr) return ETutoResult::Refused;
  if (const ToolItem* selected = tools->selectItem.Get();
      selected != nullptr && selected->item.id == id)
    return ETutoResult::Done;
  return tools->ToolBtnClick(id);
}

ETutoResult ShopTutorialLinks::WeaponEquipTool() {
  WeaponToolPage* tools = Open(WeaponToolPage::instance, "WeaponToolPage");
  return tools != nullptr ? tools->EquipTool() : ETutoResult::Refused;
}

// --- bodies and wheels ---------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::BodyBtnClick(std::int64_t id) {
  BodiesPage* page = Open(BodiesPage::instance, "BodiesPage");
  if (page == nullptr) return ETutoResult::Refused;
  if (const ItemBase* selected = page->GetSelectItem();
      selected != nullptr && selected->item.id == id)
    return ETutoResult::Done;
  return page->BodyBtnClick(id);
}

ETutoResult ShopTutorialLinks::UpgradeBody() {
  BodiesPage* page = Open(BodiesPage::instance, "BodiesPage");
  return page != nullptr ? page->UpgradeBody() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::EquipBody() {
  BodiesPage* page = Open(BodiesPage::instance, "BodiesPage");
  return page != nullptr ? page->EquipBody() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::WheelBtnClick(std::int64_t id) {
  WheelsPage* page = Open(WheelsPage::instance, "WheelsPage");
  if (page == nullptr) return ETutoResult::Refused;
  if (const ItemBase* selected = page->GetSelectItem();
      selected != nullptr && selected->item.id == id)
    return ETutoResult::Done;
  return page->WheelBtnClick(id);
}

ETutoResult ShopTutorialLinks::UpgradeWheel() {
  WheelsPage* page = Open(WheelsPage::instance, "WheelsPage");
  return page != nullptr ? page->UpgradeWheel() : ETutoResult::Refused;
}

// --- general page --------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::GeneralBtnClick(std::int64_t id) {
  GeneralPage* page = Open(GeneralPage::instance, "GeneralPage");
  if (page == nullptr) return ETutoResult::Refused;
  if (const ItemBase* selected = page->selectItem.Get();
      selected != nullptr && selected->item.id == id)
    return ETutoResult::Done;
  return page->GeneralBtnClick(id);
}

ETutoResult ShopTutorialLinks::UpgradeGeneral() {
  GeneralPage* page = Open(GeneralPage::instance, "GeneralPage");
  return page != nullptr ? page->UpgradeGeneral() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::EquipGeneral() {
  GeneralPage* page = Open(GeneralPage::instance, "GeneralPage");
  return page != nullptr ? page->EquipGeneral() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::GeneralEquipCheck(int slot) {
  GeneralPage* page = Open(GeneralPage::instance, "GeneralPage");
  return page != nullptr ? page->EquipCheck(slot) : ETutoResult::Refused;
}

// --- tools page ----------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::ToolsAutoRegist() {
  ToolsUpPage* panel = Open(ToolsUpPage::instance, "ToolsUpPage");
  return panel != nullptr ? panel->AutoRegistItem() : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::ToolsCombine() {
  ToolsUpPage* panel = Open(ToolsUpPage::instance, "ToolsUpPage");
  return panel != nullptr ? panel->UpgradeTool() : ETutoResult::Refused;
}

// --- shop page -----------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::ShopSetListButtonValue(int num) {
  ShopPage* page = Open(ShopPage::instance, "ShopPage");
  return page != nullptr ? page->SetListButtonValue(num) : ETutoResult::Refused;
}

ETutoResult ShopTutorialLinks::ShopSwitchGachaToggle() {
  ShopPage* page = Open(ShopPage::instance, "ShopPage");
  if (page == nullptr) return ETutoResult::Refused;
  if (page->isProceeding) return ETutoResult::Busy;
  std::vector<kx::Ref<kx::Toggle>>& toggles = page->gachaToggleList;
  if (toggles.size() < 2 || !toggles[0] || !toggles[1]) {
    kx::Debug::Log("Tutorial: the shop has no second gacha toggle");
    return ETutoResult::Refused;
  }
  // The second on first, so that a group never sees both off; the page is told once, below.
  toggles[1]->SetIsOnWithoutNotify(true);
  toggles[0]->SetIsOnWithoutNotify(false);
  return page->SetGachaToggleValue();
}

ETutoResult ShopTutorialLinks::ShopClickGacha(int type) {
  ShopPage* page = Open(ShopPage::instance, "ShopPage");
  return page != nullptr ? page->Click_Gacha(type) : ETutoResult::Refused;
}

// --- pop-ups -------------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::CloseMakingPop() {
  MakingPop* pop = Open(MakingPop::instance, "MakingPop");
  if (pop == nullptr) return ETutoResult::Refused;
  pop->CloseMakingPop();
  return ETutoResult::Done;
}

ETutoResult ShopTutorialLinks::ClosePageFirstPopUp(const std::string& pageKey) {
  FirstPopUp* pop = nullptr;
  if (pageKey == "WeaponsPage") {
    if (WeaponsPage* page = WeaponsPage::instance.Get()) pop = page->firstPopUp.Get();
  } else if (pageKey == "BodiesPage") {
    if (BodiesPage* page = BodiesPage::instance.Get()) pop = page->firstPopUp.Get();
  } else if (pageKey == "WheelsPage") {
    if (WheelsPage* page = WheelsPage::instance.Get()) pop = page->firstPopUp.Get();
  } else if (pageKey == "GeneralPage") {
    if (GeneralPage* page = GeneralPage::instance.Get()) pop = page->firstPopUp.Get();
  }
  if (pop == nullptr) return ETutoResult::Refused;
  // Closed by the tutorial, not by the player: no "do not show again" flag.
  pop->notLookCheck = false;
  pop->ClosePopUp();
  return ETutoResult::Done;
}
