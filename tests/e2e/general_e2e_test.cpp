// The generals page as a player goes through it, by taps from an input script, in both modes: a
// general made from its pieces (past its first-time explainer), seated in the right slot next
// to the starter general, then raised a level (a save point); the player file holds the result
// after a relaunch, and in server mode the game server's rows agree. kx::Clock is pinned.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "equipment/general_page.h"
#include "equipment/item_base.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kPage = "Lobby/Pages/GeneralPage/Content";
const std::string kCards = kPage + "/Grid/Cards";
constexpr const char* kCode = "Mark";

class GeneralE2E : public lobby_e2e::LobbyRunTest {
 protected:
  static GeneralPage* Page() { return GeneralPage::instance.Get(); }
  /// The list name of the card of general id `id` ("" when it has none).
  static std::string CardPath(std::int64_t id) {
    const auto it = Page()->dicItems.find(id);
    if (it == Page()->dicItems.end() || !it->second) return "";
    return kCards + "/" + it->second->gameObject()->name();
  }
  static const InvenItem* General(const std::string& code) {
    for (const InvenItem& g : Core::STATE()->user.invenGeneralItems)
      if (g.itemcode == code) return &g;
    return nullptr;
  }
  static std::vector<InvenItem> ById(std::vector<InvenItem> list) {
    std::sort(list.begin(), list.end(),
              [](const InvenItem& a, const InvenItem& b) { return a.id < b.id; });
    return list;
  }
  /// The list shows its first three cards: for a card further down the player drags the list up
  /// twice (screen pixels, origin bottom left), which brings its end into view.
  void ScrollTo(std::int64_t id) {
    if (std::stoi(Page()->dicItems.at(id)->gameObject()->name()) < 3) return;
    const std::int64_t at = kx::Time::frameCount();
    std::string script = "[";
    for (int i = 0; i < 2; ++i)
      script += std::string(i == 0 ? "" : ",") +
                " { \"frame\": " + std::to_string(at + 5 + 30 * i) +
                ", \"drag\": { \"from\": [840, 150], \"to\": [840, 600], \"frames\": 10 } }";
    ASSERT_TRUE(touch->RunScript(script + " ]"));
    harness->Step(90);
  }
  /// The id of the general the game server's assembly row holds in a slot column.
  static std::int64_t ServerSlotId(const char* column) {
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().GetPrivate("Assemble_table");
    if (!reply.IsSuccess() || reply.Body()["rows"].empty()) return -1;
    return ServerValue::Int64(reply.Body()["rows"][0], column).value_or(-2);
  }
};

TEST_P(GeneralE2E, MakeSeatRightAndUpgradeByTouch) {
  const bool server = GetParam();
  const std::filesystem::path folder = KeptFolder();
  StartAtTitle(folder);
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  const LevelGeneral& make = rss->GetLevelGeneral(kCode, 1);
  const LevelGeneral& up = rss->GetLevelGeneral(kCode, 2);
  // The new player holds one piece of each general; these complete the making and one level.
  ASSERT_NE(General(kCode), nullptr);
  state->AddGeneralItem(kCode, state->NewItemId(),
                        make.generalParts + up.generalParts - General(kCode)->parts);
  state->AddNut(make.nutValue + up.nutValue);
  state->user.level = 10;
  const std::int64_t id = General(kCode)->id;
  const std::int64_t starter = state->user.assembleData.generalDataL.id;
  ASSERT_NE(starter, 0);
  EnterLobby();

  TapByScript({"Lobby/LeftSideBar/GeneralTap"}, 10);
  ASSERT_EQ(LobbyUI::instance->CurrentPageName(), "GeneralPage");
  ASSERT_NE(Page(), nullptr);
  ASSERT_NE(CardPath(id), "");

  ScrollTo(id);
  // Make: the piece card (its explainer closed), the action button, the item-made pop-up's OK.
  TapByScript({CardPath(id)}, 5);
  ASSERT_TRUE(Shown(kPage + "/FirstPopUp/PopUp"));
  TapByScript({kPage + "/FirstPopUp/PopUp/Panel/CloseBtn", kPage + "/Info/ActionBtn"}, 5);
  ASSERT_TRUE(General(kCode)->isCompleteItem);
  EXPECT_EQ(General(kCode)->level, 1);
  TapByScript({"Lobby/Popups/MakingPop/Panel/Content/OkBtn"}, 5);

  // Seat it on the right: its card, its equip button, the chooser's right button.
  TapByScript({CardPath(id), CardPath(id) + "/EquipBtn", kPage + "/EquipFrame/Panel/RightBtn"}, 5);
  const MechaData& slots = state->user.assembleData;
  EXPECT_EQ(slots.generalDataR.id, id);
  EXPECT_EQ(slots.generalDataR.key, kCode);
  EXPECT_EQ(slots.generalDataL.id, starter);
  EXPECT_TRUE(Shown(kPage + "/Slots/SlotR/Skill"));
  EXPECT_TRUE(Shown(kPage + "/Slots/SlotL/Skill"));

  // Raise it a level: the slot follows, and the save point writes all of it.
  TapByScript({CardPath(id), kPage + "/Info/ActionBtn"}, 5);
  harness->Step(60);
  EXPECT_FALSE(Page()->isProceeding);
  EXPECT_EQ(General(kCode)->level, 2);
  EXPECT_EQ(slots.generalDataR.level, 2);
  TapByScript({"Lobby/Popups/StatusPop/Panel/Close"}, 5);
  const UserData left = state->user;
  if (server) {
    EXPECT_EQ(ServerSlotId("generalIdR"), id);
    EXPECT_EQ(ServerSlotId("generalIdL"), starter);
  }

  // A relaunch: the record is as it was left.
  Boot(server, false, folder);
  ASSERT_TRUE(WaitShown("Canvas/Touch", 600));
  const UserData& again = Core::STATE()->user;
  EXPECT_EQ(ById(again.invenGeneralItems), ById(left.invenGeneralItems));
  EXPECT_EQ(again.assembleData.generalDataL, left.assembleData.generalDataL);
  EXPECT_EQ(again.assembleData.generalDataR, left.assembleData.generalDataR);
  EXPECT_EQ(again.gold, left.gold);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GeneralE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
