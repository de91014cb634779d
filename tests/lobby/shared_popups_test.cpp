// The shared pop-ups built in code over the shipped tables: the numbered warnings, the item
// information, the first-time explanation with its tick box, and the got-items pop-up with its
// two lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/localized_text.h"
#include "lobby/first_pop_up.h"
#include "lobby/info_pop.h"
#include "lobby/item_display.h"
#include "lobby/quest_get_item_pop.h"
#include "lobby/warning_pop.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/lobby/main_lobby_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

using kx::GameObject;

// Builds one wired part of a pop-up in a single expression: a new object under `parent` carrying a
// T, with the component handed back for assignment to a field. `parent` must not be null, since
// its transform is used without a check.
template <class T>
T* Child(GameObject* parent, const std::string& name) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->SetParent(parent->transform());
  return obj->AddComponent<T>();
}

// Builds each pop-up by hand: a maker creates the objects, assigns the fields the component works
// on, and hides the result. Tests therefore begin with a closed pop-up, so a later activeSelf()
// check shows that the open call did the work.
class SharedPopupsTest : public lobby_test::LobbyPageTest {
 protected:
  WarningPop* MakeWarningPop() {
    GameObject* root = GameObject::Create("WarningPop");
    auto* pop = root->AddComponent<WarningPop>();
    pop->titleText = Child<LocalizedText>(root, "Title");
    pop->descriptionText = Child<LocalizedText>(root, "Desc");
    // Init runs after both texts are assigned and while the object is still active; hiding comes
    // last.
    pop->Init();
    root->SetActive(false);
    return pop;
  }
  InfoPop* MakeInfoPop() {
    GameObject* root = GameObject::Create("InfoPop");
    auto* pop = root->AddComponent<InfoPop>();
    pop->itemImage = Child<kx::Image>(root, "Image");
    pop->nameText = Child<kx::Text>(root, "Name");
    pop->descriptionText = Child<kx::Text>(root, "Desc");
    pop->Init();
    root->SetActive(false);
    return pop;
  }
  // Unlike the other makers, the component sits on the page object, which stays active, and only
  // the child objPopUp is shown and hidden. The tick lies inside its frame and the frame inside
  // the pop-up, but activeSelf() reads each object's own flag, so the tests can check the three
  // separately.
  FirstPopUp* MakeFirstPopUp() {
    GameObject* page = GameObject::Create("WeaponsPage");
    auto* first = page->AddComponent<FirstPopUp>();
    first->objPopUp = GameObject::Create("FirstPop");
    first->objPopUp->transform()->SetParent(page->transform());
    first->objCheckFrame = GameObject::Create("CheckFrame");
    first->objCheckFrame->transform()->SetParent(first->objPopUp->transform());
    first->objCheck = GameObject::Create("Check");
    first->objCheck->transform()->SetParent(first->objCheckFrame->transform());
    first->infoText = Child<LocalizedText>(first->objPopUp.Get(), "Info");
    first->objPopUp->SetActive(false);
    first->objCheck->SetActive(false);
    return first;
  }
  /// The pop-up with `slots` slots in a content object, Init run as the quests page runs it.
  QuestGetItemPop* MakeGotItemsPop(int slots) {
    GameObject* root = GameObject::Create("QuestGetItemPop");
    auto* pop = root->AddComponent<QuestGetItemPop>();
    pop->titleText = Child<kx::Text>(root, "Title");
    GameObject* content = GameObject::Create("Content");
    content->transform()->SetParent(root->transform());
    for (int i = 0; i < slots; ++i) {
      GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
      slot->transform()->SetParent(content->transform());
      auto* item = slot->AddComponent<QuestGetItem>();
      item->itemImage = Child<kx::Image>(slot, "Icon");
      item->itemCount = Child<kx::Text>(slot, "Count");
    }
    // Nothing here fills questItems, so the slots stand complete under the content object, icon
    // and count included, before Init runs. Shown() and the tests index that list afterwards.
    pop->Init();
    root->SetActive(false);
    return pop;
  }
  // Gives one flag per slot in list order. Comparing the whole vector checks the number of slots
  // as well as which of them are on, and it works even while the pop-up's root is hidden.
  static std::vector<bool> Shown(const QuestGetItemPop* pop) {
    std::vector<bool> shown;
    for (const auto& slot : pop->questItems) shown.push_back(slot->gameObject()->activeSelf());
    return shown;
  }
};

TEST_F(SharedPopupsTest, EveryWarningShowsItsTitleAndDescriptionKeys) {
  WarningPop* pop = MakeWarningPop();
  struct Case {
    EWarningType type;
    const char* title;
    const char* description;
  };
  // The keys are spelled out because they do not follow from the enum names: Can expects the
  // Chapter description, Token the Stage one, and Equip, Material and ToolEquip share the Sell
  // title.
  const std::vector<Case> cases{
      {EWarningType::Equip, "WarningTitle_Sell", "WarningDesc_Equip"},
      {EWarningType::Material, "WarningTitle_Sell", "WarningDesc_Material"},
      {EWarningType::Upgrade, "WarningTitle_Upgrade", "WarningDesc_Upgrade"},
      {EWarningType::Making, "WarningTitle_Make", "WarningDesc_Make"},
      {EWarningType::StarCandy, "WarningTitle_Shop", "WarningDesc_StarCandy"},
      {EWarningType::Nut, "WarningTitle_Shop", "WarningDesc_Nut"},
      {EWarningType::Mileage, "WarningTitle_Shop", "WarningDesc_Mileage"},
      {EWarningType::Can, "WarningTitle_Stage", "WarningDesc_Chapter"},
      {EWarningType::Token, "WarningTitle_Stage", "WarningDesc_Stage"},
      {EWarningType::Limit, "WarningTitle_Shop", "WarningDesc_Limit"},
      {EWarningType::ToolEquip, "WarningTitle_Sell", "WarningDesc_ToolEquip"},
      {EWarningType::Ads, "WarningTitle_Ads", "WarningDesc_Ads"},
      {EWarningType::WeaponTap, "WarningTitle_Read", "WarningDesc_WeaponTap"},
      {EWarningType::BodyTap, "WarningTitle_Read", "WarningDesc_BodyTap"},
      {EWarningType::WheelTap, "WarningTitle_Read", "WarningDesc_WheelTap"},
      {EWarningType::ToolTap, "WarningTitle_Read", "WarningDesc_ToolTap"},
      {EWarningType::GeneralTap, "WarningTitle_Read", "WarningDesc_GeneralTap"},
      {EWarningType::ShopTap, "WarningTitle_Read", "WarningDesc_ShopTap"},
      {EWarningType::PostTap, "WarningTitle_Read", "WarningDesc_PostTap"},
      {EWarningType::EventTap, "WarningTitle_Read", "WarningDesc_EventTap"},
      {EWarningType::AdventureTap, "WarningTitle_Read", "WarningDesc_AdventureTap"},
      {EWarningType::GachaFailed, "WarningTitle_Gacha", "WarningDesc_GachaFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // Without this close, the pop-up would still be open from the previous case and the
    // activeSelf() check would pass whatever the open call did.
    pop->CloseWarningPop();
    pop->OpenWarningPop(c.type);
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    EXPECT_EQ(pop->titleText->key, c.title);
    EXPECT_EQ(pop->descriptionText->key, c.description);
    // Every key has its localisation row.
    EXPECT_NE(services.rss->GetLocalUIText(c.title), "");
    EXPECT_NE(services.rss->GetLocalUIText(c.description), "");
  }
  // None, and a value outside the table, show the texts the pop-up last had.
  pop->OpenWarningPop(EWarningType::Ads);
  pop->CloseWarningPop();
  // The table loop ended on GachaFailed, so the Ads texts set just before are a known leftover to
  // compare with. The cast makes a value that no table case uses, and its pass also shows that
  // None left the texts alone.
  for (const EWarningType type : {EWarningType::None, static_cast<EWarningType>(42)}) {
    pop->OpenWarningPop(type);
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    EXPECT_EQ(pop->titleText->key, "WarningTitle_Ads");
    EXPECT_EQ(pop->descriptionText->key, "WarningDesc_Ads");
  }
}

TEST_F(SharedPopupsTest, ASecondInitKeepsTheLiveInstanceAndANewLobbyReplacesAnUnloadedOne) {
  WarningPop* first = MakeWarningPop();
  WarningPop* second = MakeWarningPop();
  // The second maker has already run Init by now, yet the shared instance is still the first
  // pop-up.
  EXPECT_EQ(WarningPop::instance.Get(), first);
  kx::Object::Destroy(first->gameObject());
  h->Step();
  // After the step the handle reads as empty, though nothing here reset it. Only then does another
  // Init on the second pop-up take the place.
  EXPECT_FALSE(WarningPop::instance);
  second->Init();
  EXPECT_EQ(WarningPop::instance.Get(), second);
}

TEST_F(SharedPopupsTest, TheInfoPopShowsThePictureAndTheKoreanTextsOfEachKind) {
  InfoPop* pop = MakeInfoPop();
  struct Case {
    const char* code;
    std::string folder;  // the picture's name before the row's image
  };
  for (const Case& c :
       {Case{"IT_StarCandy_001", "RewardItem\\"}, Case{"WP_KMD_001", "Weapon\\WP_KMD\\"},
        Case{"WH_IMT_002", "Wheel\\WH_IMT\\"}, Case{"BD_KMD_02_001", "Body\\BD_KMD\\"}}) {
    SCOPED_TRACE(c.code);
    pop->CloseInfoPop();
    pop->OpenInfoPop(c.code);
    ASSERT_TRUE(pop->gameObject()->activeSelf());
    const ItemInfo* row = lobby::ItemDisplayRow(*services.rss, c.code);
    // Stops the test here, because the row is dereferenced on the next line.
    ASSERT_NE(row, nullptr);
    const auto picture = services.rss->GetUIImage(c.folder + row->itemImage);
    ASSERT_TRUE(picture) << c.folder << row->itemImage;
    EXPECT_EQ(pop->itemImage->sprite, picture->path);
    EXPECT_EQ(pop->nameText->text, row->itemTexts[0].itemName);
    EXPECT_EQ(pop->descriptionText->text, row->itemTexts[0].itemDesc);
  }
  // Another kind shows what the pop-up last had; a code without a row is not shown (logged).
  const std::string name = pop->nameText->text;
  pop->CloseInfoPop();
  pop->OpenInfoPop("Amber");
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  EXPECT_EQ(pop->nameText->text, name);
  // Amber left the pop-up open, so it has to be closed before the next check can tell a refused
  // open from an old one.
  pop->CloseInfoPop();
  pop->OpenInfoPop("IT_Nothing_999");
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  EXPECT_TRUE(h->HasLine("InfoPop: no display row for IT_Nothing_999, not shown"));
}

TEST_F(SharedPopupsTest, OnlyATickedFirstTimeNoticeSetsItsFlagWhenItCloses) {
  FirstPopUp* first = MakeFirstPopUp();
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. It lets each case
    // choose its own way in: by key or by help button number.
    void (*open)(FirstPopUp*);
    int ticks;
    bool flagSet;
  };
  const std::vector<Case> cases{
      {"closed without a tick", [](FirstPopUp* p) { p->OpenPopUp("expop_weapon"); }, 0, false},
      {"ticked twice", [](FirstPopUp* p) { p->OpenPopUp("expop_weapon"); }, 2, false},
      {"opened by a help button", [](FirstPopUp* p) { p->ClickPopUp(0); }, 1, false},
      {"ticked once", [](FirstPopUp* p) { p->OpenPopUp("expop_weapon"); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a set flag can only come from this case's close.
    state->user.firstExample.wp_FirstLevelUp = false;
    c.open(first);
    for (int i = 0; i < c.ticks; ++i) first->NotLookCheckBtn();
    // Each press flips the tick: 0 presses leave it hidden, 1 shows it, 2 hide it again. The help
    // button case also shows its tick after one press, yet its flag must stay false on closing.
    EXPECT_EQ(first->objCheck->activeSelf(), c.ticks % 2 == 1);
    first->ClosePopUp();
    EXPECT_EQ(state->user.firstExample.wp_FirstLevelUp, c.flagSet);
    // Closing also has to wipe the tick, its bool and the current key, because the next case
    // reuses the same object and counts its presses from an unticked state.
    EXPECT_FALSE(first->objPopUp->activeSelf());
    EXPECT_FALSE(first->objCheck->activeSelf());
    EXPECT_FALSE(first->notLookCheck);
    EXPECT_EQ(first->nowKey, "");
  }
}

TEST_F(SharedPopupsTest, EachNoticeKeySetsItsFlagAndItsColumnOnlyWhileLoggedIn) {
  FirstPopUp* first = MakeFirstPopUp();
  struct Case {
    const char* key;
    // A pointer to member lets one loop reset and read a different flag for each key.
    bool FirstExample::*flag;
    const char* column;
  };
  const std::vector<Case> cases{
      {"expop_weapon", &FirstExample::wp_FirstLevelUp, "wpFirstLevelUp"},
      {"expop_bodyA", &FirstExample::bd_FirstPiece, "bdFirstPiece"},
      {"expop_bodyB", &FirstExample::bd_FirstLevelUp, "bdFirstLevelUp"},
      {"expop_wheelA", &FirstExample::wh_FirstPiece, "whFirstPiece"},
      {"expop_wheelB", &FirstExample::wh_FirstLevelUp, "whFirstLevelUp"},
      {"expop_generalA", &FirstExample::gr_FirstPiece, "grFirstPiece"},
      {"expop_generalB", &FirstExample::gr_FirstLevelUp, "grFirstLevelUp"},
  };
  std::vector<std::string> sent;
  for (const bool loggedIn : {false, true}) {
    // With a recorder installed, server writes land in `sent`; a null sync stands for the
    // logged-out player. The flag must be set in both passes, but a write is expected only in the
    // second.
    state->SetServerSync(loggedIn ? std::make_unique<kx::test::StateRecorder>(&sent) : nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (loggedIn ? " logged in" : " logged out"));
      state->user.firstExample.*c.flag = false;
      // Emptied before opening, so the comparison below covers the whole open, tick and close
      // sequence and demands exactly one entry, such as wpFirstLevelUp=true.
      sent.clear();
      first->OpenPopUp(c.key);
      EXPECT_TRUE(first->objCheckFrame->activeSelf());
      EXPECT_EQ(first->infoText->key, c.key);
      first->NotLookCheckBtn();
      first->ClosePopUp();
      EXPECT_TRUE(state->user.firstExample.*c.flag);
      EXPECT_EQ(sent, loggedIn ? std::vector<std::string>{std::string(c.column) + "=true"}
                               : std::vector<std::string>{});
    }
  }
  // The recorder holds a pointer to the local `sent`, so it is removed before that vector goes out
  // of scope.
  state->SetServerSync(nullptr);
}

TEST_F(SharedPopupsTest, HelpButtonsShowTheirExplanationWithoutTheTickBox) {
  FirstPopUp* first = MakeFirstPopUp();
  const std::vector<std::pair<int, std::string>> cases{
      {0, "expop_weapon"},
      {2, "expop_bodyA"},
      {3, "expop_bodyB"},
      {4, "expop_wheelA"},
      {5, "expop_wheelB"},
      {6, "expop_generalA"},
      {7, "expop_generalB"},
      {1, "expop_generalB"},  // no explanation of its own: the last one
                              // stays
      {8, "expop_generalB"},
      {-1, "expop_generalB"}};
  // One pop-up serves all the cases, so their order matters: 1, 8 and -1 expect expop_generalB
  // only because 7 ran just before them.
  for (const auto& [num, key] : cases) {
    SCOPED_TRACE(num);
    first->ClickPopUp(num);
    EXPECT_TRUE(first->objPopUp->activeSelf());
    EXPECT_FALSE(first->objCheckFrame->activeSelf());
    EXPECT_TRUE(first->viewType);
    EXPECT_EQ(first->infoText->key, key);
    first->ClosePopUp();
  }
}

TEST_F(SharedPopupsTest, TheOwnedItemsListPutsHeldStonesInTheirPlacesAndItemsAfterThem) {
  QuestGetItemPop* pop = MakeGotItemsPop(8);
  // No stones, two owned items, the pop-up last closed with its close button.
  state->user.brandValue_KMD = state->user.brandValue_IMT = 0;
  state->user.brandValue_288 = state->user.brandValue_SVH = 0;
  state->user.invenItems.clear();
  InvenItem ticket;
  ticket.itemcode = "IT_ToolGacha_001";
  ticket.value = 3;
  InvenItem exp;
  exp.itemcode = "IT_BDEXP_002";
  exp.value = 12;
  state->user.invenItems = {ticket, exp};
  pop->OpenInventoryPop();
  pop->CloseQuestGetItemPop();
  pop->OpenInventoryPop();
  EXPECT_EQ(pop->titleText->text, "보유 아이템 목록");
  // Items start at index 4 even when no stone is held, since the first four places are reserved
  // for stones. The two items therefore take slots 4 and 5.
  EXPECT_EQ(Shown(pop), (std::vector<bool>{false, false, false, false, true, true, false, false}));
  EXPECT_EQ(pop->questItems[4]->itemCode, "IT_ToolGacha_001");
  EXPECT_EQ(pop->questItems[4]->itemCount->text, "x3");
  EXPECT_EQ(pop->questItems[5]->itemCount->text, "x12");

  // Only 288 stones: of the first four only slot 2. A stone total past 32 bits shows whole.
  pop->CloseQuestGetItemPop();
  state->user.invenItems.clear();
  // This is above the unsigned 32-bit maximum of 4,294,967,295; cut to 32 bits it would show as
  // x705032827.
  state->user.brandValue_288 = 5'000'000'123LL;
  pop->OpenInventoryPop();
  EXPECT_EQ(Shown(pop), (std::vector<bool>{false, false, true, false, false, false, false, false}));
  EXPECT_EQ(pop->questItems[2]->itemCode, "IT_YellowStone_001");
  EXPECT_EQ(pop->questItems[2]->itemCount->text, "x5000000123");
  const auto picture = services.rss->GetUIImage(
      "RewardItem\\" + services.rss->GetItemDescInfo("IT_YellowStone_001")->itemImage);
  ASSERT_TRUE(picture);
  EXPECT_EQ(pop->questItems[2]->itemImage->sprite, picture->path);
}

TEST_F(SharedPopupsTest, OneListNeverShowsTheOthersLeftoverSlots) {
  QuestGetItemPop* pop = MakeGotItemsPop(8);
  state->user.brandValue_KMD = 7;
  state->user.brandValue_IMT = 8;
  state->user.brandValue_288 = 9;
  state->user.brandValue_SVH = 10;
  InvenItem ticket;
  ticket.itemcode = "IT_ToolGacha_001";
  ticket.value = 1;
  // Three rows with the same code are not merged: each takes its own slot, so four stones and
  // three items light seven of the eight.
  state->user.invenItems = {ticket, ticket, ticket};
  pop->OpenInventoryPop();
  ASSERT_EQ(Shown(pop), (std::vector<bool>{true, true, true, true, true, true, true, false}));

  // The quests page fills two slots and opens its list without a close in between.
  pop->Slot(0)->SetItem("IT_NUT_001", 500);
  pop->Slot(1)->SetItem("IT_Exp_001", 40);
  // Slots 2 to 6 are still on from the owned list at this point. The open call has to hide them
  // and keep just the two slots filled by SetItem.
  pop->OpenQuestGetItemPop();
  EXPECT_EQ(pop->titleText->text, "퀘스트 획득 아이템 목록");
  EXPECT_EQ(Shown(pop), (std::vector<bool>{true, true, false, false, false, false, false, false}));

  // And back: the owned list shows its own slots only.
  state->user.brandValue_KMD = state->user.brandValue_IMT = 0;
  state->user.invenItems.clear();
  pop->OpenInventoryPop();
  // The 288 and SVH stones are still 9 and 10, so slots 2 and 3 show. Slots 0 and 1 were last
  // filled by the quest list and must go dark.
  EXPECT_EQ(Shown(pop), (std::vector<bool>{false, false, true, true, false, false, false, false}));
}

TEST_F(SharedPopupsTest, ALongListGetsMoreSlotsAndAPressOpensTheItemShown) {
  // No slot is handed this pop-up, yet the press at the end must open it, so it has to exist and
  // be initialised by then.
  InfoPop* info = MakeInfoPop();
  QuestGetItemPop* pop = MakeGotItemsPop(4);
  state->user.invenItems.clear();
  for (const char* code : {"IT_BDEXP_001", "IT_BDEXP_002", "IT_WHEXP_001", "IT_GEEXP_001",
                           "IT_ToolGacha_002", "IT_KMDGacha_003"}) {
    InvenItem item;
    item.itemcode = code;
    item.value = 2;
    state->user.invenItems.push_back(item);
  }
  pop->OpenInventoryPop();
  // Four reserved stone places plus six items need ten slots, while only four were built. The last
  // item therefore lands at index 9, and the assert guards the indexing that follows.
  ASSERT_EQ(pop->questItems.size(), 10u);
  EXPECT_EQ(pop->questItems[9]->itemCode, "IT_KMDGacha_003");
  EXPECT_TRUE(pop->questItems[9]->gameObject()->activeSelf());
  // Added slots must hang under the same content object as the built ones.
  EXPECT_EQ(pop->questItems[9]->transform()->parent(), pop->questItems[0]->transform()->parent());

  pop->questItems[9]->InfoBtnClick();
  ASSERT_TRUE(info->gameObject()->activeSelf());
  EXPECT_EQ(info->nameText->text,
            services.rss->GetItemDescInfo("IT_KMDGacha_003")->itemTexts[0].itemName);
}

TEST_F(SharedPopupsTest, ASlotOfAnUnknownKindKeepsItsIconAndShowsItsAmount) {
  QuestGetItemPop* pop = MakeGotItemsPop(2);
  QuestGetItem* slot = pop->Slot(0);
  slot->SetItem("IT_NUT_001", 1);
  const std::string icon = slot->itemImage->sprite;
  // Guards the comparison below: two empty sprite names would match and prove nothing about the
  // icon being kept.
  ASSERT_FALSE(icon.empty());
  slot->SetItem("Amber", 4);
  EXPECT_EQ(slot->itemImage->sprite, icon);
  EXPECT_EQ(slot->itemCount->text, "x4");
  EXPECT_EQ(slot->itemCode, "Amber");
  // The pop-up itself is never opened in this test; activeSelf() is the slot's own flag, which
  // SetItem must leave on even for a code of no known kind.
  EXPECT_TRUE(slot->gameObject()->activeSelf());
}

}  // namespace
