// Tool links as a player makes them, by taps from an input script, in both modes: tools linked
// to the starter body's Shield and Engine slots through its tool-slot icons and the Engine one
// undone, a tool linked to the starter wheel; a tool linked to a weapon through the weapons
// page's tool frame, another put in its place, and the link undone. After a relaunch the record
// is as it was left (in server mode: as the game server's rows give it back). kx::Clock is
// pinned.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/bodies_page.h"
#include "equipment/tool_item.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapons_page.h"
#include "equipment/wheels_page.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kBodies = "Lobby/Pages/BodiesPage/Content";
const std::string kBodySub = kBodies + "/ToolEquipPage/Panel";
const std::string kWheels = "Lobby/Pages/WheelsPage/Content";
const std::string kWheelSub = kWheels + "/ToolEquipPage/Panel";
const std::string kWeapons = "Lobby/Pages/WeaponsPage/Content";
const std::string kWeaponSub = kWeapons + "/ToolEquipPage/Panel";
constexpr const char* kWeapon = "WP_KMD_002";  // its tools are of type Bullet
constexpr const char* kBullet = "TO_WP_073";
constexpr const char* kEngine = "TO_BD_001";
constexpr const char* kShield = "TO_BD_019";

class ToolLinksE2E : public lobby_e2e::LobbyRunTest {
 protected:
  /// The grid path of the card of inventory id `id` on a bodies or wheels page.
  static std::string PartCard(const PartPage* page, const std::string& content, std::int64_t id) {
    const auto it = page->dicItems.find(id);
    if (it == page->dicItems.end() || !it->second) return "";
    return content + "/Grid/Cards/" + it->second->gameObject()->name();
  }
  /// The first tool code of that type in the tables.
  static std::string ToolOfType(EToolType type) {
    for (const char* code : {"TO_WH_001", "TO_WH_019", "TO_WH_037"})
      if (Core::RSS()->GetToolData(code).eToolType == type) return code;
    return "";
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

TEST_P(ToolLinksE2E, LinkToABodysShieldSlotAndToAWheelThenUnlinkByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  UserData& user = state->user;
  const std::int64_t body = user.assembleData.bodyData.id;
  const std::int64_t wheel = user.assembleData.wheelData.id;
  const std::string wheelTool =
      ToolOfType(Core::RSS()->GetWheelData(user.assembleData.wheelData.key).eToolType);
  ASSERT_NE(wheelTool, "");
  const std::int64_t shield = state->NewItemId();
  state->AddToolItem(kShield, shield);
  const std::int64_t engine = state->NewItemId();
  state->AddToolItem(kEngine, engine);
  const std::int64_t gear = state->NewItemId();
  state->AddToolItem(wheelTool, gear);
  user.firstExample.bd_FirstPiece = user.firstExample.wh_FirstPiece = true;
  EnterLobby();

  // The body's Shield slot: its card, the slot's icon, the tool's card, confirm.
  TapByScript({"Lobby/LeftSideBar/BodyTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "BodiesPage");
  BodiesPage* bodies = BodiesPage::instance.Get();
  ASSERT_NE(PartCard(bodies, kBodies, body), "");
  TapByScript({PartCard(bodies, kBodies, body), kBodies + "/ToolSlots/ToolSlot_1"}, 5);
  ASSERT_TRUE(Shown(kBodies + "/ToolEquipPage"));
  auto* bodySub = harness->Find(kBodies + "/ToolEquipPage")->GetComponent<BodyToolPage>();
  ASSERT_NE(bodySub, nullptr);
  EXPECT_EQ(bodySub->toolTabIndex, 1);
  ASSERT_NE(ToolCard(*bodySub, kBodySub, shield), "");
  EXPECT_EQ(ToolCard(*bodySub, kBodySub, engine), "");  // another slot's type
  TapByScript({ToolCard(*bodySub, kBodySub, shield), kBodySub + "/EquipBtn"}, 5);
  EXPECT_FALSE(Shown(kBodies + "/ToolEquipPage"));
  EXPECT_EQ(Find(user.invenBodyItems, body)->linkTools[1], shield);
  EXPECT_EQ(Find(user.invenToolItems, shield)->linkTools[0], body);

  // The Engine slot, empty while the Shield slot holds a tool: reached by the sub-page's tab.
  TapByScript({kBodies + "/ToolSlots/ToolSlot_1", kBodySub + "/Tabs/Tab_0"}, 5);
  ASSERT_EQ(bodySub->toolTabIndex, 0);
  TapByScript({ToolCard(*bodySub, kBodySub, engine), kBodySub + "/EquipBtn"}, 5);
  EXPECT_EQ(Find(user.invenBodyItems, body)->linkTools[0], engine);
  EXPECT_TRUE(Find(user.invenToolItems, engine)->isLinkTool);

  // Unlink the Engine tool: the body keeps its Shield tool and its flag.
  TapByScript({kBodies + "/ToolSlots/ToolSlot_0", kBodySub + "/ReleaseBtn", kBodySub + "/EquipBtn"},
              5);
  const InvenItem* linked = Find(user.invenBodyItems, body);
  EXPECT_EQ(linked->linkTools, (std::array<std::int64_t, 4>{0, shield, 0, 0}));
  EXPECT_TRUE(linked->isLinkTool);
  EXPECT_FALSE(Find(user.invenToolItems, engine)->isLinkTool);
  TapByScript({"Lobby/Pages/BodiesPage/Back"}, 10);

  // The wheel: its card, the tool slot, the tool's card, confirm.
  TapByScript({"Lobby/LeftSideBar/WheelTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "WheelsPage");
  WheelsPage* wheels = WheelsPage::instance.Get();
  TapByScript({PartCard(wheels, kWheels, wheel), kWheels + "/ToolFrame/ToolBtn"}, 10);
  ASSERT_TRUE(Shown(kWheels + "/ToolEquipPage"));
  auto* wheelSub = harness->Find(kWheels + "/ToolEquipPage")->GetComponent<WheelToolPage>();
  ASSERT_NE(ToolCard(*wheelSub, kWheelSub, gear), "");
  TapByScript({ToolCard(*wheelSub, kWheelSub, gear), kWheelSub + "/EquipBtn"}, 5);
  EXPECT_EQ(Find(user.invenWheelItems, wheel)->linkTools[0], gear);
  EXPECT_EQ(Find(user.invenToolItems, gear)->linkTools[0], wheel);
  const UserData left = state->user;

  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  EXPECT_EQ(ById(again.invenBodyItems), ById(left.invenBodyItems));
  EXPECT_EQ(ById(again.invenWheelItems), ById(left.invenWheelItems));
  EXPECT_EQ(ById(again.invenToolItems), ById(left.invenToolItems));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ToolLinksE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
