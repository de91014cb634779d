// Tool links as a player makes them, by taps from an input script, in both modes: a tool linked
// to a weapon through the weapons page's tool frame, another put in its place, and the link
// undone; after a relaunch the record is as it was left (in server mode: as the game server's
// rows give it back). kx::Clock is pinned.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/tool_item.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapons_page.h"
#include "lobby/lobby_ui.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kWeapons = "Lobby/Pages/WeaponsPage/Content";
const std::string kWeaponSub = kWeapons + "/ToolEquipPage/Panel";
constexpr const char* kWeapon = "WP_KMD_002";  // its tools are of type Bullet
constexpr const char* kBullet = "TO_WP_073";

class ToolLinksE2E : public lobby_e2e::LobbyRunTest {
 protected:
  void EnterLobby() {
    Tap("Canvas/Touch");
    ASSERT_TRUE(LoadedScene("Lobby"));
    ASSERT_TRUE(MainPageSettled());
    harness->Step(10);
  }
  static std::string WeaponCard(std::int64_t id) {
    const WeaponsPage* page = WeaponsPage::instance.Get();
    const auto it = page->dicItems.find(id);
    if (it == page->dicItems.end() || !it->second) return "";
    return kWeapons + "/Grid/Cards/" + it->second->gameObject()->name();
  }
  /// The script path of the listed card of tool `id` on a sub-page ("" when not listed).
  static std::string ToolCard(const ToolLinkPage& sub, const std::string& panel, std::int64_t id) {
    const auto it = sub.dicItems.find(id);
    if (it == sub.dicItems.end() || !it->second) return "";
    return panel + "/Grid/Cards/" + it->second->gameObject()->name();
  }
  static const InvenItem* Find(const std::vector<InvenItem>& list, std::int64_t id) {
    for (const InvenItem& e : list)
      if (e.id == id) return &e;
    return nullptr;
  }
  static std::vector<InvenItem> ById(std::vector<InvenItem> list) {
    std::sort(list.begin(), list.end(),
              [](const InvenItem& a, const InvenItem& b) { return a.id < b.id; });
    return list;
  }
};

TEST_P(ToolLinksE2E, LinkReplaceAndUnlinkAWeaponsToolByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  const std::int64_t weapon = state->AddWeaponItem(kWeapon, state->NewItemId());
  const std::int64_t first = state->NewItemId();
  state->AddToolItem(kBullet, first);
  const std::int64_t second = state->NewItemId();
  state->AddToolItem(kBullet, second);
  state->user.firstExample.wp_FirstLevelUp = true;
  EnterLobby();

  TapByScript({"Lobby/LeftSideBar/WeaponTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "WeaponsPage");
  // The weapon's card brings the tool frame in; the frame opens the sub-page.
  TapByScript({WeaponCard(weapon)}, 20);
  TapByScript({kWeapons + "/ToolFrame"}, 5);
  ASSERT_TRUE(Shown(kWeapons + "/ToolEquipPage"));
  WeaponToolPage* sub = WeaponToolPage::instance.Get();  // registered by its first showing
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(ToolCard(*sub, kWeaponSub, first), "");
  TapByScript({ToolCard(*sub, kWeaponSub, first), kWeaponSub + "/EquipBtn"}, 5);
  EXPECT_FALSE(Shown(kWeapons + "/ToolEquipPage"));
  EXPECT_EQ(Find(state->user.invenWeaponItems, weapon)->linkTools[0], first);
  EXPECT_TRUE(Find(state->user.invenToolItems, first)->isLinkTool);

  // The second tool in its place.
  TapByScript({kWeapons + "/ToolFrame"}, 5);
  ASSERT_TRUE(Shown(kWeapons + "/ToolEquipPage"));
  TapByScript({ToolCard(*sub, kWeaponSub, second), kWeaponSub + "/EquipBtn"}, 5);
  EXPECT_EQ(Find(state->user.invenWeaponItems, weapon)->linkTools[0], second);
  EXPECT_FALSE(Find(state->user.invenToolItems, first)->isLinkTool);
  EXPECT_EQ(Find(state->user.invenToolItems, second)->linkTools[0], weapon);

  // Unlink: the link left the weapon selected, so its tool frame is in.
  TapByScript({kWeapons + "/ToolFrame"}, 5);
  TapByScript({kWeaponSub + "/ReleaseBtn", kWeaponSub + "/EquipBtn"}, 5);
  EXPECT_FALSE(Find(state->user.invenWeaponItems, weapon)->isLinkTool);
  EXPECT_FALSE(Find(state->user.invenToolItems, second)->isLinkTool);
  // The unlink left nothing selected. Link the first one again: the state to find after the
  // relaunch.
  TapByScript({WeaponCard(weapon)}, 20);
  TapByScript({kWeapons + "/ToolFrame"}, 5);
  TapByScript({ToolCard(*sub, kWeaponSub, first), kWeaponSub + "/EquipBtn"}, 5);
  ASSERT_EQ(Find(state->user.invenWeaponItems, weapon)->linkTools[0], first);
  const UserData left = state->user;

  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  EXPECT_EQ(ById(again.invenWeaponItems), ById(left.invenWeaponItems));
  EXPECT_EQ(ById(again.invenToolItems), ById(left.invenToolItems));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ToolLinksE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
