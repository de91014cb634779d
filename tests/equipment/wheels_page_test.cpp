// What the wheels page alone does: the wheel-type area and its level-stat group, the one tool
// slot's picture and factors, and the total written without separators. The cases both part
// pages share run on both in bodies_page_test.cpp.

#include <gtest/gtest.h>

#include <string>

#include "engine/text/format.h"
#include "foundation/rules/util_function.h"
#include "lobby/player_total_cp.h"
#include "tests/equipment/part_pages_fixture.h"

namespace equipment_test {
namespace {

using WheelsPageOnly = PartPagesTest;

TEST_F(WheelsPageOnly, WheelTypeAreaAndLevelGroupFollowTheWheelType) {
  struct Case {
    const char* code;
    const char* key;
    // A pointer to member lets the table name a picture field before there is an object to read it
    // from; lobby->*(c.picture) resolves it in the loop.
    std::string LobbyUI::*picture;
    const char* group;
  } cases[] = {
      {"WH_KMD_001", "Wheel_Text", &LobbyUI::imgTire, "Tire"},  // Tire2
      {"WH_KMD_005", "Rail_Text", &LobbyUI::imgRail, "Rail"},   // Rail4
      {"WH_KMD_003", "Leg_Text", &LobbyUI::imgLeg, "Leg"},      // Leg2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Only one wheel exists per case, so id 1 can be used again and the click cannot meet the
    // wheel of the case before.
    state->user.invenWheelItems.clear();
    GivePart(Side::Wheels, c.code, 1, 4, true);
    wheels->OpenPage();
    wheels->WheelBtnClick(1);
    EXPECT_EQ(wheels->WheelText->key, c.key);
    EXPECT_EQ(wheels->wheelImage->sprite, lobby->*(c.picture));
    const WheelData& row = services.rss->GetWheelData(c.code);
    // The group is the wheel type without its number: Tire2 belongs to "Tire" and Rail4 to "Rail".
    // It chooses which level statistics apply.
    EXPECT_EQ(wheels->GetRailTypeString(row), c.group);
    // The expected speeds are computed by the shared rule for level 4, the level the wheel was
    // given above, so they follow the tables when those change.
    const WheelData level = UtilFunction::GetWheelDataWithLevel(*services.rss, row, 4, c.group);
    EXPECT_EQ(wheels->levelUpdata.movingSpeed, level.movingSpeed);
    EXPECT_EQ(wheels->levelUpdata.RotationSpeed, level.RotationSpeed);
  }
}

TEST_F(WheelsPageOnly, EmptyToolSlotShowsTheWheelsToolTypeOnCompleteAndPartCards) {
  // WH_KMD_001 takes a gear, WH_KMD_002 a roller.
  GivePart(Side::Wheels, "WH_KMD_001", 1, 2, true);
  GivePart(Side::Wheels, "WH_KMD_002", 2, 1, false, 3);
  wheels->OpenPage();
  // Until a wheel is selected there is no tool type to show, so both the picture and its text stay
  // hidden.
  EXPECT_FALSE(Shown(wheels->objToolImg));
  EXPECT_FALSE(Shown(wheels->objToolText));
  for (auto [id, picture] : {std::pair{1, &WheelsPage::imgGear}, {2, &WheelsPage::imgRoller}}) {
    SCOPED_TRACE(id);
    wheels->WheelBtnClick(id);
    EXPECT_TRUE(Shown(wheels->objToolImg));
    EXPECT_TRUE(Shown(wheels->objToolText));
    EXPECT_EQ(wheels->uiToolImg->sprite, wheels->*picture);
  }
}

TEST_F(WheelsPageOnly, LinkedToolShowsItsIconAndScalesBothSpeeds) {
  InvenItem tool = Entry("TO_WH_005", 101, 1, true);  // moving 1.2, rotation 1.1
  tool.isCompleteItem = tool.isLinkTool = true;
  // The link is stored on both sides: the tool names wheel 1 here and the wheel names tool 101
  // below, each with its isLinkTool flag set.
  tool.linkTools[0] = 1;
  state->user.invenToolItems.push_back(tool);
  InvenItem& wheel = GivePart(Side::Wheels, "WH_KMD_001", 1, 3, true);
  wheel.isLinkTool = true;
  wheel.linkTools[0] = 101;
  wheels->OpenPage();
  wheels->WheelBtnClick(1);
  EXPECT_TRUE(Shown(wheels->objToolImg));
  EXPECT_FALSE(Shown(wheels->objToolText));
  // The picture must be the tool's own icon, so neither the gear of an empty slot nor a blank
  // sprite will do.
  EXPECT_NE(wheels->uiToolImg->sprite, wheels->imgGear);
  EXPECT_NE(wheels->uiToolImg->sprite, "");
  auto* card = dynamic_cast<WheelItem*>(wheels->GetSelectItem());
  ASSERT_NE(card, nullptr);
  // levelUpdata keeps the speed without the tool and the factor enters only in the card's text. A
  // speed of 10 with factor 1.2 would read "12", as the format writes at most one decimal and
  // drops a zero.
  EXPECT_EQ(card->moveSpeedText->text,
            kx::Format("{0:0.#}", wheels->levelUpdata.movingSpeed * 1.2f));
  EXPECT_EQ(card->RotationSpeedText->text,
            kx::Format("{0:0.#}", wheels->levelUpdata.RotationSpeed * 1.1f));
}

TEST_F(WheelsPageOnly, AtTheAccountLevelTheFrameStaysTheNoticeAsksForTheNextLevel) {
  GivePart(Side::Wheels, "WH_KMD_004", 1, 5, true, 1000);  // grade 3: far below its cap
  // The account level equals the wheel's level, 5, while gold and stones are plentiful, so the
  // account level is the reason for the refusal.
  SetWallet(1'000'000, 1000, 5);
  wheels->OpenPage();
  wheels->WheelBtnClick(1);
  EXPECT_TRUE(PartActionShown(Side::Wheels));
  EXPECT_TRUE(Shown(wheels->objLimitFrame));
  // The frame names the level to be reached, 5 + 1 = 6, not the current one. The action stays
  // visible beside it, so UpgradeWheel has to refuse by itself, without spending gold or giving a
  // warning.
  EXPECT_EQ(wheels->uiLimitLevel->text, "6");
  wheels->UpgradeWheel();
  EXPECT_FALSE(wheels->isProceeding);
  EXPECT_EQ(state->user.invenWheelItems[0].level, 5);
  EXPECT_EQ(state->user.gold, 1'000'000);
  EXPECT_EQ(Warning(), "");
}

TEST_F(WheelsPageOnly, TypePopUpsOpenUnlessBusy) {
  wheels->WheelTypePop();
  EXPECT_TRUE(Shown(wheels->objWheelPopup));
  wheels->WheelTypeClose();
  EXPECT_FALSE(Shown(wheels->objWheelPopup));
  // The flag is set by hand to put the page into its busy state. The wheel pop-up was closed just
  // before, so finding it closed afterwards shows that the call was refused.
  wheels->isProceeding = true;
  wheels->WheelTypePop();
  wheels->BrandDataPop();
  EXPECT_FALSE(Shown(wheels->objWheelPopup));
  EXPECT_FALSE(Shown(wheels->objBrandPopup));
}

}  // namespace
}  // namespace equipment_test
