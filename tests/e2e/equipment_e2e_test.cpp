// The weapons page as a player goes through it, by taps from an input script, in both modes:
// a weapon made from a stack of parts, upgraded, equipped through the overlay and released, and
// another one sold; the main page's preview follows the slots; the player file holds the result
// after a relaunch, and in server mode the game server's rows agree. kx::Clock is pinned.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/item_base.h"
#include "equipment/weapons_page.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kMain = "Lobby/Pages/MainLobby";
const std::string kPage = "Lobby/Pages/WeaponsPage/Content";
const std::string kCards = kPage + "/Grid/Cards";
constexpr const char* kCode = "WP_KMD_002";  // grade 1, start level 1
constexpr const char* kSold = "WP_IMT_001";

class EquipmentE2E : public lobby_e2e::LobbyRunTest {
 protected:
  static WeaponsPage* Page() { return WeaponsPage::instance.Get(); }
  /// The grid name of the card of inventory id `id` ("" when it has none).
  static std::string CardPath(std::int64_t id) {
    const auto it = Page()->dicItems.find(id);
    if (it == Page()->dicItems.end() || !it->second) return "";
    return kCards + "/" + it->second->gameObject()->name();
  }
  static const InvenItem* Weapon(const std::string& code) {
    for (const InvenItem& w : Core::STATE()->user.invenWeaponItems)
      if (w.itemcode == code) return &w;
    return nullptr;
  }
  static std::vector<std::int64_t> Ids(const std::vector<InvenItem>& list) {
    std::vector<std::int64_t> out;
    for (const InvenItem& i : list) out.push_back(i.id);
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<InvenItem> ById(std::vector<InvenItem> list) {
    std::sort(list.begin(), list.end(),
              [](const InvenItem& a, const InvenItem& b) { return a.id < b.id; });
    return list;
  }
  /// Whether the main page's preview shows a model of weapon `code` (models are named after
  /// their code).
  bool MainPreviewShows(const std::string& code) {
    const kx::GameObject* anchor = harness->Find(kMain + "/Content/Player/PlayerPoint");
    if (anchor == nullptr) return false;
    for (std::size_t i = 0; i < anchor->transform()->childCount(); ++i)
      if (anchor->transform()->GetChild(i)->gameObject()->name().starts_with(code)) return true;
    return false;
  }
};

TEST_P(EquipmentE2E, MakeUpgradeEquipReleaseAndSellByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  const LevelWpExp* make = rss->GetWeaponExpPreset(1);
  const LevelWpExp* up = rss->GetWeaponExpPreset(2);
  ASSERT_TRUE(make != nullptr && up != nullptr);
  // What the player brings: the parts of one weapon and of its first upgrade, the money, and a
  // second weapon to sell. Through the holder's operations, so the server has the rows too.
  state->AddWeaponItemPart(kCode, state->NewItemId(), 1, make->weaponParts + up->weaponParts);
  state->AddWeaponItem(kSold, state->NewItemId());
  state->AddNut(make->nutValue + up->nutValue);
  state->AddUpstone_KMD(make->brandValue + up->brandValue + 5);
  state->user.level = 10;
  state->user.firstExample.wp_FirstLevelUp = true;
  EnterLobby();
  EXPECT_FALSE(MainPreviewShows(kCode));

  TapByScript({"Lobby/LeftSideBar/WeaponTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "WeaponsPage");
  ASSERT_NE(Page(), nullptr);
  const std::int64_t stack = state->user.invenWeaponPartItems.front().id;
  ASSERT_NE(CardPath(stack), "");

  // Make: the stack's card, the action button, the item-made pop-up's OK.
  TapByScript({CardPath(stack), kPage + "/Info/ActionBtn"}, 5);
  const InvenItem* made = Weapon(kCode);
  ASSERT_NE(made, nullptr);
  const std::int64_t madeId = made->id;
  EXPECT_EQ(made->level, 1);
  TapByScript({"Lobby/Popups/MakingPop/Panel/Content/OkBtn"}, 5);

  // Upgrade: the new weapon's card, the action button, the reaction's 0.7 s.
  TapByScript({CardPath(madeId), kPage + "/Info/ActionBtn"}, 5);
  harness->Step(60);
  EXPECT_FALSE(Page()->isProceeding);
  EXPECT_EQ(Weapon(kCode)->level, 2);
  EXPECT_TRUE(state->user.invenWeaponPartItems.empty());
  // The reaction shows the weapon's status at its new level; the player closes it.
  const std::string status = "Lobby/Popups/StatusPop";
  ASSERT_TRUE(Shown(status));
  TapByScript({status + "/Panel/Close"}, 5);
  ASSERT_FALSE(Shown(status));

  // Equip into the starter body's one slot, in place of the starter weapon.
  const std::string slot = "C";
  ASSERT_TRUE(Page()->IsCorrectSlot(slot));
  TapByScript({CardPath(madeId), CardPath(madeId) + "/EquipBtn",
               kPage + "/Preview/Equip/Btns/EquipSlot_" + slot},
              5);
  ASSERT_EQ(Page()->GetEquipSlotKey(madeId), slot);
  ASSERT_EQ(state->user.assembleData.weaponKeyList.size(), 1u);
  EXPECT_EQ(state->user.assembleData.weaponKeyList[0].weaponData.level, 2);
  TapByScript({"Lobby/Pages/WeaponsPage/Back"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "MainLobby");
  harness->Step(5);
  EXPECT_TRUE(MainPreviewShows(kCode));

  // Release it again: its card lights its slot's button, the release button frees it.
  TapByScript({"Lobby/LeftSideBar/WeaponTap"}, 10);
  TapByScript({CardPath(madeId), CardPath(madeId) + "/ReleaseBtn"}, 5);
  EXPECT_EQ(Page()->GetEquipSlotKey(madeId), "");

  // Sell the other weapon.
  const std::int64_t sold = Weapon(kSold)->id;
  const std::int64_t gold = state->user.gold;
  TapByScript({CardPath(sold), kPage + "/Info/SellBtn", kPage + "/SellPop/Panel/OkBtn"}, 5);
  EXPECT_EQ(Weapon(kSold), nullptr);
  EXPECT_EQ(state->user.gold, gold + rss->GetWeaponExpPreset(1)->sellPrice);
  TapByScript({"Lobby/Pages/WeaponsPage/Back"}, 10);
  harness->Step(5);
  EXPECT_FALSE(MainPreviewShows(kCode));

  // The sale reaches the file at the next save point: select the weapon (seen, no save) and
  // equip it back, a save point.
  TapByScript({"Lobby/LeftSideBar/WeaponTap", CardPath(madeId), CardPath(madeId) + "/EquipBtn",
               kPage + "/Preview/Equip/Btns/EquipSlot_" + slot},
              8);
  const UserData left = state->user;
  if (server) {
    EXPECT_EQ(ServerIds("WeaponItem_table"), Ids(left.invenWeaponItems));
    EXPECT_EQ(ServerIds("WeaponPartItem_table"), Ids(left.invenWeaponPartItems));
  }

  // A relaunch: the record is as it was left.
  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  // The server hands the rows back in its own order.
  EXPECT_EQ(ById(again.invenWeaponItems), ById(left.invenWeaponItems));
  EXPECT_EQ(ById(again.invenWeaponPartItems), ById(left.invenWeaponPartItems));
  EXPECT_EQ(again.assembleData.weaponKeyList, left.assembleData.weaponKeyList);
  EXPECT_EQ(again.gold, left.gold);
  EXPECT_EQ(again.brandValue_KMD, left.brandValue_KMD);
}

INSTANTIATE_TEST_SUITE_P(BothModes, EquipmentE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
