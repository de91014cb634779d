/*
 * Turns the tutorial's steps into calls on the equipment, shop and pop-up pages, and picks the
 * item ids those steps act on. Most operations pass through Open, then Drive or Select, and hand
 * the page's own ETutoResult back. The pickers read the player's inventory through User and answer
 * kNoItem when nothing fits. CardIndex and ScrollCardGrid share GridOf, which maps a page key to
 * its card grid. The one value kept between calls is madeWeaponId_: UpgradeWeapon writes it and
 * PickMadeWeaponId reads it, so a making has to go through these links before its weapon can be
 * picked by id.
 */
#include "shop/shop_tutorial_links.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "equipment/bodies_page.h"
#include "equipment/card_grid.h"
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
  // A page that was never created and one that is merely inactive give the same log line and the
  // same nullptr, so callers need a single test.
  Page* page = instance.Get();
  if (page != nullptr && page->gameObject()->activeInHierarchy()) return page;
  kx::Debug::Log(std::string("Tutorial: ") + name + " is not open");
  return nullptr;
}

/// Runs `op` on the open page; Refused when it is not open.
template <class Page, class Owner, class... Params, class... Args>
ETutoResult Drive(const kx::Ref<Page>& instance, const char* name,
                  ETutoResult (Owner::*op)(Params...), Args&&... args) {
  // Owner is deduced apart from Page, so `op` may also be a method that a base class of the page
  // declares. Params and Args are separate for a similar reason: the arguments only have to
  // convert to the parameters.
  Page* page = Open(instance, name);
  return page != nullptr ? (page->*op)(std::forward<Args>(args)...) : ETutoResult::Refused;
}

/// Selects card `id` on the open page through `click`, unless it is the selection already (a
/// click on it would drop it).
template <class Page>
ETutoResult Select(const kx::Ref<Page>& instance, const char* name, std::int64_t id,
                   const ItemBase* (*selected)(Page&), ETutoResult (Page::*click)(std::int64_t)) {
  Page* page = Open(instance, name);
  if (page == nullptr) return ETutoResult::Refused;
  // The selection is compared by item id rather than by card object. With card 7 selected, a
  // request for 7 answers Done without a click, while a request for 9 goes on to the page's click
  // handler and returns its answer.
  const ItemBase* card = selected(*page);
  if (card != nullptr && card->item.id == id) return ETutoResult::Done;
  return (page->*click)(id);
}

// The pointer leads into the live state, not to a copy. UpgradeWeapon relies on this when it reads
// the inventory again through the same pointer after the page has changed it.
const UserData* User() {
  const StateManager* state = Core::STATE();
  return state != nullptr ? &state->user : nullptr;
}

// Several items may share a code; the first in inventory order wins.
std::int64_t FirstWithCode(const std::vector<InvenItem>& items, const std::string& code) {
  const auto it = std::find_if(items.begin(), items.end(),
                               [&code](const InvenItem& item) { return item.itemcode == code; });
  return it != items.end() ? it->id : TutorialLinks::kNoItem;
}

// Places count from zero, so place 1 is the second item, and a list with a single item answers
// kNoItem for it.
std::int64_t AtPlace(const std::vector<InvenItem>& items, std::size_t place) {
  return place < items.size() ? items[place].id : TutorialLinks::kNoItem;
}

bool Owns(const std::vector<InvenItem>& items, std::int64_t id) {
  return std::any_of(items.begin(), items.end(),
                     [id](const InvenItem& item) { return item.id == id; });
}

/// Whether the weapons page would make this stack now (the checks of its making).
bool Makeable(const ResourceManager& rss, const UserData& user, const InvenItem& stack) {
  // No cost means there is no next step to pay for, so the stack does not count as makeable. The
  // player's level must also be at least the stack's own level.
  const std::optional<equip::LevelCost> cost = equip::NextStepCost(rss, stack);
  if (!cost || user.level < stack.level) return false;
  // A null result means there is no stone balance to compare for this brand, and the stone
  // condition below is then skipped.
  const std::int64_t* stones = equip::BrandStones(user, equip::BrandOf(stack.itemcode));
  // Holding exactly the price is enough: for a cost of 100 nuts and 10 pieces, 100 gold with 10
  // parts passes and 100 gold with 9 parts does not.
  return user.gold >= cost->nuts && stack.parts >= cost->pieces &&
         (stones == nullptr || *stones >= cost->stones);
}

/// The place of card `id` among `cards` (a page's cards by id, all built), read from the name
/// its grid gives it; kNoPlace without one.
template <class Card>
int PlaceByName(const kx::GameObject* content, const std::map<std::int64_t, kx::Ref<Card>>& cards,
                std::int64_t id) {
  const auto found = cards.find(id);
  const Card* card = found != cards.end() ? found->second.Get() : nullptr;
  // A card that hangs under another parent is not lying in this grid, so its name is not taken as
  // a place.
  if (content == nullptr || card == nullptr || card->transform()->parent() != content->transform())
    return TutorialLinks::kNoPlace;
  const std::string& name = card->gameObject()->name();
  int place = TutorialLinks::kNoPlace;
  // The whole name has to be a number: "12" gives 12, "12a" is refused because parsing stops
  // before the end, and an empty name is a parse error. "-1" parses but fails the test for zero or
  // more.
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), place);
  return error == std::errc() && end == name.data() + name.size() && place >= 0
             ? place
             : TutorialLinks::kNoPlace;
}

/// The scroll view that scrolls `content`, or nullptr.
kx::ScrollRect* ScrollerOf(kx::GameObject* content) {
  // Walks up from the parent of `content` and passes over scroll views that scroll something else,
  // so an outer or unrelated one is not moved by mistake. `content` must not be null;
  // ScrollCardGrid tests it first.
  const auto* rect = dynamic_cast<kx::RectTransform*>(content->transform());
  for (kx::Transform* t = content->transform()->parent(); t != nullptr; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<kx::ScrollRect>();
        scroll != nullptr && scroll->content.Get() == rect)
      return scroll;
  return nullptr;
}

// The two fields are filled independently: `content` can be set while `place` stays kNoPlace,
// which is the case when the page is open but does not list the card.
struct PageGrid {
  kx::GameObject* content = nullptr;
  int place = TutorialLinks::kNoPlace;
};

/// The card grid of open page `pageKey` and the place of card `id` in it.
PageGrid GridOf(const std::string& pageKey, std::int64_t id) {
  // An unknown key and a page that is not open both return these defaults, a null content and
  // kNoPlace.
  PageGrid out;
  if (pageKey == "WeaponsPage") {
    WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
    out.content = page != nullptr ? page->contentsLayout.Get() : nullptr;
    // Only the cards in view are built: the place comes from the page's rows.
    const CardGrid* grid = out.content != nullptr ? out.content->GetComponent<CardGrid>() : nullptr;
    // A row at or beyond the grid's count means the card is not listed. In a grid of 30, rows 0 to
    // 29 are accepted. The test also keeps the cast to int to rows the grid really has.
    if (grid != nullptr)
      if (const std::size_t row = page->RowOf(id); row < grid->count())
        out.place = static_cast<int>(row);
    return out;
  }
  // Generic over the map, because each page keeps its cards under a card type of its own. The
  // cards here carry their place in their names, unlike on the weapons page.
  const auto take = [&out, id](kx::GameObject* content, const auto& cards) {
    out.content = content;
    out.place = PlaceByName(content, cards, id);
  };
  if (pageKey == "BodiesPage") {
    if (BodiesPage* page = Open(BodiesPage::instance, "BodiesPage"))
      take(page->contentsLayout.Get(), page->dicItems);
  } else if (pageKey == "WheelsPage") {
    if (WheelsPage* page = Open(WheelsPage::instance, "WheelsPage"))
      take(page->contentsLayout.Get(), page->dicItems);
  } else if (pageKey == "GeneralPage") {
    if (GeneralPage* page = Open(GeneralPage::instance, "GeneralPage"))
      take(page->contentsLayout.Get(), page->dicItems);
  } else if (pageKey == "WeaponToolPage") {
    if (WeaponToolPage* page = Open(WeaponToolPage::instance, "WeaponToolPage"))
      take(page->contentsLayout.Get(), page->dicItems);
  }
  return out;
}

}  // namespace

// --- where a card lies ---------------------------------------------------------------------------

int ShopTutorialLinks::CardIndex(const std::string& pageKey, std::int64_t id) {
  // kNoPlace covers an unknown key, a closed page and a card the page does not list; callers
  // cannot tell these apart by the result.
  const int place = GridOf(pageKey, id).place;
  if (place == kNoPlace)
    kx::Debug::Log("Tutorial: " + pageKey + " lists no card " + std::to_string(id));
  return place;
}

// Scrolls the grid so that its top lies `depth` above the top of the view, and returns the depth
// really reached. A negative result means there was no grid, while 0 is a valid answer for a grid
// that fits its view. No card is looked for, hence kNoItem.
float ShopTutorialLinks::ScrollCardGrid(const std::string& pageKey, float depth) {
  kx::GameObject* content = GridOf(pageKey, kNoItem).content;
  if (content == nullptr) return -1.0f;
  // A grid rebuilt this frame has not had its size laid out yet.
  kx::Canvas::ForceUpdateCanvases();
  float reached = 0.0f;
  auto* cards = dynamic_cast<kx::RectTransform*>(content->transform());
  kx::ScrollRect* scroll = ScrollerOf(content);
  kx::RectTransform* view = scroll != nullptr ? scroll->viewport.Get() : nullptr;
  // A scroll view without a viewport of its own is measured by its own rectangle instead.
  if (view == nullptr && scroll != nullptr)
    view = dynamic_cast<kx::RectTransform*>(scroll->transform());
  if (cards != nullptr && view != nullptr) {
    // The part of the grid that does not fit the view, and so the furthest it can scroll. It is
    // zero or negative when all cards fit.
    const float hidden = cards->rect().height - view->rect().height;
    reached = std::clamp(depth, 0.0f, std::max(hidden, 0.0f));
    // The normalized position runs from 1 at the top to 0 at the bottom. With cards 1000 high in a
    // view of 400, 600 is hidden: a depth of 150 gives 1 - 150/600 = 0.75, and a depth of 900 is
    // cut to 600 and gives 0. A grid that fits stays at 1, which also avoids dividing by zero.
    scroll->SetVerticalNormalizedPosition(hidden > 0.0f ? 1.0f - reached / hidden : 1.0f);
  }
  // Comes after the scroll, because a CardGrid builds just the cards in view and the view has now
  // moved.
  if (auto* grid = content->GetComponent<CardGrid>()) grid->UpdateView();
  return reached;
}

// --- the cards a chain means ---------------------------------------------------------------------

std::int64_t ShopTutorialLinks::PickWeaponPartsId() {
  const UserData* user = User();
  const ResourceManager* rss = Core::RSS();
  if (user == nullptr) return kNoItem;
  // Prefers the first stack that can be made at once, since the step that follows may make it.
  // Without one, or without the tables to price it, the first stack is still returned so that
  // there is a card to point at.
  if (rss != nullptr)
    for (const InvenItem& stack : user->invenWeaponPartItems)
      if (Makeable(*rss, *user, stack)) return stack.id;
  return AtPlace(user->invenWeaponPartItems, 0);
}

std::int64_t ShopTutorialLinks::PickMadeWeaponId() {
  const UserData* user = User();
  if (user == nullptr) return kNoItem;
  // The remembered weapon counts only while it is still in the inventory. Otherwise the second
  // weapon stands in, and with fewer than two weapons the answer is kNoItem.
  if (madeWeaponId_ != kNoItem && Owns(user->invenWeaponItems, madeWeaponId_)) return madeWeaponId_;
  return AtPlace(user->invenWeaponItems, 1);
}

// There is no fallback here, unlike in PickGeneralId: a body with another code is not offered.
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
  // When no general has the code, the second one in the list is taken, or kNoItem if there are
  // fewer than two.
  return id != kNoItem ? id : AtPlace(user->invenGeneralItems, 1);
}

// --- weapons page --------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::WeaponBtnClick(std::int64_t id) {
  // The page type is spelled out because it cannot be deduced through the lambda, which first has
  // to convert to the function pointer Select takes. The lambda hides how each page exposes its
  // selection, by a getter or by a field.
  return Select<WeaponsPage>(
      WeaponsPage::instance, "WeaponsPage", id,
      [](WeaponsPage& page) -> const ItemBase* { return page.GetSelectItem(); },
      &WeaponsPage::WeaponBtnClick);
}

ETutoResult ShopTutorialLinks::UpgradeWeapon() {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  const UserData* user = User();
  if (page == nullptr || user == nullptr) return ETutoResult::Refused;
  // The ids are noted before the page acts, because afterwards nothing marks which weapon is new.
  // With 4 and 7 before and 4, 7 and 9 after, 9 is remembered. This needs the page to have added
  // the weapon by the time it returns Done.
  std::vector<std::int64_t> before;
  for (const InvenItem& weapon : user->invenWeaponItems) before.push_back(weapon.id);
  const ETutoResult result = page->UpgradeWeapon();
  // A refused or busy page leaves the remembered weapon as it was.
  if (result != ETutoResult::Done) return result;
  // A making adds one weapon; an upgrade adds none and keeps what was made before.
  for (const InvenItem& weapon : user->invenWeaponItems)
    if (std::find(before.begin(), before.end(), weapon.id) == before.end())
      madeWeaponId_ = weapon.id;
  return result;
}

ETutoResult ShopTutorialLinks::EquipWeapon() {
  return Drive(WeaponsPage::instance, "WeaponsPage", &WeaponsPage::EquipWeapon);
}

ETutoResult ShopTutorialLinks::EquipWeaponSlot(const std::string& slot) {
  WeaponsPage* page = Open(WeaponsPage::instance, "WeaponsPage");
  // Refused stands both for a closed weapons page and for one without a selecter group.
  EquipSelecterGroup* group = page != nullptr ? page->equipGroup.Get() : nullptr;
  return group != nullptr ? group->EquipCheckRoutine(slot) : ETutoResult::Refused;
}

// A query, not an operation: it needs the instance but does not ask whether the page is open, and
// so writes no log line. WeaponToolFirstId works the same way.
std::int64_t ShopTutorialLinks::FirstSelectEquipItemID() {
  WeaponsPage* page = WeaponsPage::instance.Get();
  return page != nullptr ? page->FirstSelectEquipItemID() : kNoItem;
}

ETutoResult ShopTutorialLinks::OpenWeaponToolPage() {
  return Drive(WeaponsPage::instance, "WeaponsPage", &WeaponsPage::OpenToolEquipPage);
}

std::int64_t ShopTutorialLinks::WeaponToolFirstId() {
  const WeaponToolPage* tools = WeaponToolPage::instance.Get();
  return tools != nullptr ? tools->firstId : kNoItem;
}

ETutoResult ShopTutorialLinks::WeaponToolBtnClick(std::int64_t id) {
  return Select<WeaponToolPage>(
      WeaponToolPage::instance, "WeaponToolPage", id,
      [](WeaponToolPage& page) -> const ItemBase* { return page.selectItem.Get(); },
      &WeaponToolPage::ToolBtnClick);
}

ETutoResult ShopTutorialLinks::WeaponEquipTool() {
  return Drive(WeaponToolPage::instance, "WeaponToolPage", &WeaponToolPage::EquipTool);
}

// --- bodies and wheels ---------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::BodyBtnClick(std::int64_t id) {
  return Select<BodiesPage>(
      BodiesPage::instance, "BodiesPage", id,
      [](BodiesPage& page) -> const ItemBase* { return page.GetSelectItem(); },
      &BodiesPage::BodyBtnClick);
}

ETutoResult ShopTutorialLinks::UpgradeBody() {
  return Drive(BodiesPage::instance, "BodiesPage", &BodiesPage::UpgradeBody);
}

ETutoResult ShopTutorialLinks::EquipBody() {
  return Drive(BodiesPage::instance, "BodiesPage", &BodiesPage::EquipBody);
}

ETutoResult ShopTutorialLinks::WheelBtnClick(std::int64_t id) {
  return Select<WheelsPage>(
      WheelsPage::instance, "WheelsPage", id,
      [](WheelsPage& page) -> const ItemBase* { return page.GetSelectItem(); },
      &WheelsPage::WheelBtnClick);
}

ETutoResult ShopTutorialLinks::UpgradeWheel() {
  return Drive(WheelsPage::instance, "WheelsPage", &WheelsPage::UpgradeWheel);
}

// --- general page --------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::GeneralBtnClick(std::int64_t id) {
  return Select<GeneralPage>(
      GeneralPage::instance, "GeneralPage", id,
      [](GeneralPage& page) -> const ItemBase* { return page.selectItem.Get(); },
      &GeneralPage::GeneralBtnClick);
}

ETutoResult ShopTutorialLinks::UpgradeGeneral() {
  return Drive(GeneralPage::instance, "GeneralPage", &GeneralPage::UpgradeGeneral);
}

ETutoResult ShopTutorialLinks::EquipGeneral() {
  return Drive(GeneralPage::instance, "GeneralPage", &GeneralPage::EquipGeneral);
}

ETutoResult ShopTutorialLinks::GeneralEquipCheck(int slot) {
  return Drive(GeneralPage::instance, "GeneralPage", &GeneralPage::EquipCheck, slot);
}

// --- tools page ----------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::ToolsAutoRegist() {
  return Drive(ToolsUpPage::instance, "ToolsUpPage", &ToolsUpPage::AutoRegistItem);
}

ETutoResult ShopTutorialLinks::ToolsCombine() {
  return Drive(ToolsUpPage::instance, "ToolsUpPage", &ToolsUpPage::UpgradeTool);
}

// --- shop page -----------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::ShopSetListButtonValue(int num) {
  return Drive(ShopPage::instance, "ShopPage", &ShopPage::SetListButtonValue, num);
}

ETutoResult ShopTutorialLinks::ShopSwitchGachaToggle() {
  ShopPage* page = Open(ShopPage::instance, "ShopPage");
  if (page == nullptr) return ETutoResult::Refused;
  // Tested before the toggles are touched, so that a page in the middle of an operation keeps its
  // toggles in step with what it shows.
  if (page->isProceeding) return ETutoResult::Busy;
  std::vector<kx::Ref<kx::Toggle>>& toggles = page->gachaToggleList;
  // The size test stands first, so that entries 0 and 1 exist when they are read.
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
  return Drive(ShopPage::instance, "ShopPage", &ShopPage::Click_Gacha, type);
}

// --- pop-ups -------------------------------------------------------------------------------------

ETutoResult ShopTutorialLinks::CloseMakingPop() {
  MakingPop* pop = Open(MakingPop::instance, "MakingPop");
  if (pop == nullptr) return ETutoResult::Refused;
  // The pop-up gives no answer of its own, so Done means just that it was open and has been told
  // to close.
  pop->CloseMakingPop();
  return ETutoResult::Done;
}

ETutoResult ShopTutorialLinks::ClosePageFirstPopUp(const std::string& pageKey) {
  // Stays null for an unknown key, a page without an instance and a page that has no such pop-up;
  // all three end as Refused.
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
