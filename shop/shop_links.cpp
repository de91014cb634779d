/*
 * Lets other layers reach the shop page without holding it. Every entry first resolves the page
 * through Shop(), then reads or writes its state directly; when no page is found, the screen
 * entries answer false and the sub-tab getter -1, so a caller can tell that nothing was done.
 * InstallShopLinks puts these objects in place.
 */
#include "shop/shop_links.h"

#include "engine/core/debug.h"
#include "lobby/lobby_ui.h"
#include "shop/shop_page.h"
#include "shop/shop_tutorial_links.h"

namespace {

/// The live page; before its first opening (it wakes then) the lobby's registered page.
ShopPage* Shop() {
  if (ShopPage* page = ShopPage::instance.Get()) return page;
  const LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return nullptr;
  const auto it = lobby->dicPageList.find("ShopPage");
  // The cast gives null when the registered entry is empty or is a page of another type, so
  // callers need only the one null check.
  return it == lobby->dicPageList.end() ? nullptr : dynamic_cast<ShopPage*>(it->second.Get());
}

}  // namespace

std::unique_ptr<ScreenLinks> ShopLinks::MakeScreenLinks() {
  return std::make_unique<ShopScreenLinks>();
}

int ShopLinks::ShopLinkNum() {
  ShopPage* page = Shop();
  return page != nullptr ? page->linkNum : -1;
}

void ShopLinks::SetShopLinkNum(int num) {
  if (ShopPage* page = Shop()) page->linkNum = num;
}

bool ShopScreenLinks::ShopReleaseProceeding() {
  ShopPage* page = Shop();
  if (page == nullptr) return false;
  page->isProceeding = false;
  return true;
}

bool ShopScreenLinks::ShopUpdateMileage() {
  ShopPage* page = Shop();
  if (page == nullptr) return false;
  page->UpdateMileage();
  return true;
}

bool ShopScreenLinks::ShopHideOffer(const std::string& offer) {
  ShopPage* page = Shop();
  if (page == nullptr) return false;
  // This array and the names below are parallel: the position of a matching name picks the member.
  // A new offer must go into both at the same position, or the wrong object is hidden.
  kx::Ref<kx::GameObject> ShopPage::*const offers[] = {
      &ShopPage::objWarhorn,    &ShopPage::objStarterPack, &ShopPage::objLowPack,
      &ShopPage::objMiddlePack, &ShopPage::objHighPack,    &ShopPage::objNeedPack,
      &ShopPage::objHurryPack};
  const char* const names[] = {"objWarhorn",  "objStarterPack", "objLowPack",  "objMiddlePack",
                               "objHighPack", "objNeedPack",    "objHurryPack"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (offer != names[i]) continue;
    if (kx::GameObject* obj = (page->*offers[i]).Get()) obj->SetActive(false);
    // True means the offer name is known. It is returned even when the page has no object assigned
    // for it.
    return true;
  }
  kx::Debug::LogError("ShopHideOffer: no offer \"" + offer + "\"");
  return false;
}

bool ShopScreenLinks::ShopSetStoneAdsFilltime(kx::DateTime time) {
  ShopPage* page = Shop();
  if (page == nullptr) return false;
  page->stoneAdsFilltime = time;
  return true;
}

void InstallShopLinks() {
  // The equipment links go in first because ShopLinks must be the lobby links left in place; in
  // the reverse order the shop entries would be replaced.
  InstallEquipmentLinks();
  LobbyLinks::Install(std::make_unique<ShopLinks>());
  TutorialLinks::Install(std::make_unique<ShopTutorialLinks>());
}
