// The tutorial's links to the shop page in the lobby scene: the gacha tab, the second gacha
// toggle and the tool draw, each answering how it went.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/lobby_ui.h"
#include "lobby/tutorial_links.h"
#include "shop/gacha_reaction.h"
#include "shop/shop_page.h"
#include "state/state_manager.h"
#include "tests/shop/shop_fixture.h"

namespace {

class TutorialShopLinks : public shop_test::ShopSceneTest {};

TEST_F(TutorialShopLinks, TabToggleAndDrawAnswerHowTheyWent) {
  TutorialLinks& links = TutorialLinks::Current();
  LoadLobby();
  EXPECT_EQ(links.ShopSetListButtonValue(2), ETutoResult::Refused);  // the shop is not open
  LobbyUI::instance->OpenPage("ShopPage");
  h->Step(2);
  ShopPage* page = Page();
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->gachaToggleList.size(), 2u);

  page->isProceeding = true;
  EXPECT_EQ(links.ShopSetListButtonValue(2), ETutoResult::Busy);
  EXPECT_EQ(links.ShopSwitchGachaToggle(), ETutoResult::Busy);
  EXPECT_EQ(page->shopTapIndex, 1);
  EXPECT_TRUE(page->gachaToggleList[0]->isOn);  // a busy page's toggles are left alone
  page->isProceeding = false;

  EXPECT_EQ(links.ShopSetListButtonValue(9), ETutoResult::Refused);
  ASSERT_EQ(links.ShopSetListButtonValue(2), ETutoResult::Done);
  EXPECT_EQ(page->shopTapIndex, 2);
  EXPECT_EQ(links.ShopSetListButtonValue(2), ETutoResult::Done);  // already showing
  ASSERT_EQ(links.ShopSwitchGachaToggle(), ETutoResult::Done);
  EXPECT_FALSE(page->gachaToggleList[0]->isOn);
  EXPECT_TRUE(page->gachaToggleList[1]->isOn);
  EXPECT_EQ(page->gacha_TapIndex, 1);

  // The tool one-draw with the free draw gone and nothing to pay: refused at once, warned.
  UserData& u = state->user;
  std::erase_if(u.invenItems, [](const InvenItem& i) { return i.itemcode == "IT_ToolGacha_001"; });
  u.cash = 0;
  u.firstExample.firstToolGacha = true;
  EXPECT_EQ(links.ShopClickGacha(4), ETutoResult::Refused);
  EXPECT_EQ(Warning(), "WarningDesc_StarCandy");
  EXPECT_FALSE(page->gachaCheck);
  CloseWarning();
  EXPECT_EQ(links.ShopClickGacha(99), ETutoResult::Refused);  // no such draw

  // The free draw starts; a second press while it runs waits.
  u.firstExample.firstToolGacha = false;
  const std::size_t tools = u.invenToolItems.size();
  ASSERT_EQ(links.ShopClickGacha(4), ETutoResult::Done);
  EXPECT_EQ(links.ShopClickGacha(4), ETutoResult::Busy);
  ASSERT_TRUE(h->RunUntil(
      [page] {
        if (GachaReaction* reaction = page->gachaReaction.Get()) reaction->ClickCheckEnd();
        return !page->gachaCheck;
      },
      120));
  EXPECT_EQ(u.invenToolItems.size(), tools + 1);
}

}  // namespace
