// The bodies and wheels pages as a player goes through them, by taps from an input script, in
// both modes: a body made from its pieces, upgraded and equipped, the machine dropping the weapon
// of a slot the new body lacks; the wheel upgraded and equipped; after a relaunch the record is as
// left, and in server mode the game server's rows agree. kx::Clock is pinned.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/bodies_page.h"
#include "equipment/item_base.h"
#include "equipment/wheels_page.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kBodies = "Lobby/Pages/BodiesPage/Content";
const std::string kWheels = "Lobby/Pages/WheelsPage/Content";
constexpr const char* kOldBody = "BD_KMD_04_001";  // slots C, B2, B1L1, F1L1
constexpr const char* kNewBody = "BD_KMD_03_001";  // slots C, B2, B1L1; start level 3
constexpr const char* kWeapon = "WP_KMD_001";

class PartsE2E : public lobby_e2e::LobbyRunTest {
 protected:
  /// The grid path of the card of inventory id `id` on a page ("" when it has none).
  static std::string CardPath(const PartPage* page, const std::string& content, std::int64_t id) {
    const auto it = page->dicItems.find(id);
    if (it == page->dicItems.end() || !it->second) return "";
    return content + "/Grid/Cards/" + it->second->gameObject()->name();
  }
  static const InvenItem* Find(const std::vector<InvenItem>& list, const std::string& code) {
    for (const InvenItem& i : list)
      if (i.itemcode == code) return &i;
    return nullptr;
  }
  static std::vector<std::string> SlotKeys(const MechaData& data) {
    std::vector<std::string> out;
    for (const ConnectKeyData& slot : data.weaponKeyList) out.push_back(slot.slotKey);
    std::sort(out.begin(), out.end());
    return out;
  }
  /// The rows the game server holds in an inventory table, as (id, level, complete).
  static std::vector<std::string> ServerRows(const char* table) {
    std::vector<std::string> out;
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get(table, kx::svc::Where(), 100, "");
    if (!reply.IsSuccess()) return out;
    for (const auto& row : reply.Body()["rows"])
      out.push_back(std::to_string(ServerValue::Int64(row, "id").value_or(-1)) + " lv" +
                    std::to_string(ServerValue::Int64(row, "level").value_or(-1)));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> Rows(const std::vector<InvenItem>& list) {
    std::vector<std::string> out;
    for (const InvenItem& i : list)
      out.push_back(std::to_string(i.id) + " lv" + std::to_string(i.level));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<InvenItem> ById(std::vector<InvenItem> list) {
    std::sort(list.begin(), list.end(),
              [](const InvenItem& a, const InvenItem& b) { return a.id < b.id; });
    return list;
  }
  /// Closes the status pop-up the upgrade reaction opened.
  void CloseStatus() {
    const std::string status = "Lobby/Popups/StatusPop";
    ASSERT_TRUE(Shown(status));
    TapByScript({status + "/Panel/Close"}, 5);
  }
};

TEST_P(PartsE2E, MakeUpgradeAndEquipABodyThenUpgradeTheWheelByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  const int start = rss->GetStartLevel(kNewBody);
  const LevelExp* make = rss->GetBodyExpPreset(start);
  const LevelExp* up = rss->GetBodyExpPreset(start + 1);
  ASSERT_TRUE(make != nullptr && up != nullptr);
  // What the player brings, through the holder's operations so the server has the rows too: a
  // bigger body equipped with weapons in its C and F1L1 slots, the pieces of the smaller body
  // and its first upgrade, the money and the stones for both and for a wheel upgrade.
  UserData& user = state->user;
  const std::int64_t oldBody = state->NewItemId();
  state->AddBodyItem_Level(kOldBody, oldBody, 0, rss->GetStartLevel(kOldBody));
  const std::int64_t second = state->NewItemId();
  state->AddWeaponItem(kWeapon, second);
  state->AddBodyItem(kNewBody, state->NewItemId(), make->parts + up->parts);
  const std::string starterWheel = user.assembleData.wheelData.key;
  const int wheelLevel = user.assembleData.wheelData.level;
  state->AddWheelItem(starterWheel, state->NewItemId(),
                      rss->GetWheelExpPreset(wheelLevel + 1)->parts);
  state->AddNut(1'000'000);
  state->AddUpstone_KMD(10'000);
  user.level = 30;
  user.firstExample.bd_FirstPiece = user.firstExample.wh_FirstPiece = true;
  for (const InvenItem& b : user.invenBodyItems)
    if (b.id == oldBody) user.assembleData.bodyData = EquipData{b.itemcode, 0, b.id, b.level};
  ConnectKeyData front;
  front.slotKey = "F1L1";
  front.weaponData.key = kWeapon;
  front.weaponData.id = second;
  front.weaponData.level = 1;
  user.assembleData.weaponKeyList.push_back(front);
  state->PushAssembly();
  state->SaveUserData();
  ASSERT_EQ(SlotKeys(user.assembleData), (std::vector<std::string>{"C", "F1L1"}));
  EnterLobby();

  // Bodies: make the smaller body from its pieces.
  TapByScript({"Lobby/LeftSideBar/BodyTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "BodiesPage");
  BodiesPage* bodies = BodiesPage::instance.Get();
  ASSERT_NE(bodies, nullptr);
  const std::int64_t made = Find(user.invenBodyItems, kNewBody)->id;
  ASSERT_NE(CardPath(bodies, kBodies, made), "");
  TapByScript({CardPath(bodies, kBodies, made), kBodies + "/Info/ActionBtn"}, 5);
  ASSERT_TRUE(Find(user.invenBodyItems, kNewBody)->isCompleteItem);
  EXPECT_EQ(Find(user.invenBodyItems, kNewBody)->level, start);
  TapByScript({"Lobby/Popups/MakingPop/Panel/Content/OkBtn"}, 5);

  // Upgrade it: the reaction's 0.7 s, then the status pop-up at the new level.
  TapByScript({CardPath(bodies, kBodies, made), kBodies + "/Info/ActionBtn"}, 5);
  harness->Step(60);
  EXPECT_FALSE(bodies->isProceeding);
  EXPECT_EQ(Find(user.invenBodyItems, kNewBody)->level, start + 1);
  CloseStatus();

  // Equip it: the preview mounts the weapons on the new body and drops F1L1, which it lacks.
  TapByScript({CardPath(bodies, kBodies, made), CardPath(bodies, kBodies, made) + "/SetBtn"}, 5);
  harness->Step(5);
  EXPECT_EQ(user.assembleData.bodyData.id, made);
  EXPECT_EQ(user.assembleData.bodyData.level, start + 1);
  EXPECT_EQ(SlotKeys(user.assembleData), (std::vector<std::string>{"C"}));
  TapByScript({"Lobby/Pages/BodiesPage/Back"}, 10);

  // Wheels: upgrade the starter wheel and equip it again (a save point).
  TapByScript({"Lobby/LeftSideBar/WheelTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "WheelsPage");
  WheelsPage* wheels = WheelsPage::instance.Get();
  ASSERT_NE(wheels, nullptr);
  const std::int64_t wheel = user.assembleData.wheelData.id;
  ASSERT_EQ(CardPath(wheels, kWheels, wheel), kWheels + "/Grid/Cards/0");  // equipped first
  TapByScript({CardPath(wheels, kWheels, wheel), kWheels + "/Info/ActionBtn"}, 5);
  harness->Step(60);
  EXPECT_FALSE(wheels->isProceeding);
  CloseStatus();
  TapByScript({CardPath(wheels, kWheels, wheel), CardPath(wheels, kWheels, wheel) + "/SetBtn"}, 5);
  EXPECT_EQ(user.assembleData.wheelData.level, wheelLevel + 1);

  const UserData left = state->user;
  if (server) {
    EXPECT_EQ(ServerRows("BodyItem_table"), Rows(left.invenBodyItems));
    EXPECT_EQ(ServerRows("WheelItem_table"), Rows(left.invenWheelItems));
  }

  // A relaunch: the record is as it was left.
  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  EXPECT_EQ(ById(again.invenBodyItems), ById(left.invenBodyItems));
  EXPECT_EQ(ById(again.invenWheelItems), ById(left.invenWheelItems));
  EXPECT_EQ(again.assembleData.bodyData, left.assembleData.bodyData);
  EXPECT_EQ(again.assembleData.wheelData, left.assembleData.wheelData);
  EXPECT_EQ(SlotKeys(again.assembleData), (std::vector<std::string>{"C"}));
  EXPECT_EQ(again.gold, left.gold);
  EXPECT_EQ(again.brandValue_KMD, left.brandValue_KMD);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PartsE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
