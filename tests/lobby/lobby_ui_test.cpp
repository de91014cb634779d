// The lobby shell on a small built lobby: set-up, page switching and its furniture, tab unlocks,
// the red-dot rules, money texts, the can cap, the shop shortcut, sounds, the preview and the
// warhorn pop-up; then the shipped lobby scene as a player meets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/text/localized_text.h"
#include "lobby/lobby_links.h"
#include "lobby/lobby_page.h"
#include "lobby/lobby_ui.h"
#include "lobby/warning_pop.h"
#include "state/in_app_manager.h"
#include "state/screen_links.h"
#include "state/state_server_sync.h"
#include "tests/state/back_end_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/stage_services.h"

namespace {

/// A page that counts its opening hook.
class CountingPage final : public LobbyPage {
 public:
  // Compared with exact counts, so a hook that runs twice or not at all shows up. The main page
  // reads 1 after the start and 2 after one return from another page.
  int opened = 0;
  void OpenPage() override { ++opened; }
};

// Stands in for the other pages the shell talks to. The flags are the answers a test wants given,
// and the counters and the name list record what the shell asked for. The fixture installs it
// before a lobby is built.
class FakeLinks final : public LobbyLinks {
 public:
  int leftTools = 0;
  int shopLinkNum = 0;
  int shopLinkSets = 0;
  bool questDot = false;
  bool attendanceDot = false;
  int attendanceShown = 0;
  // The answer of MountPreview, which notes the body's name before giving it. It stays false in
  // these tests, and the preview test still expects a wheel and weapons next to the body.
  bool mounts = false;
  std::vector<std::string> mounted;

  void LeaveToolsPage() override { ++leftTools; }
  int ShopLinkNum() override { return shopLinkNum; }
  void SetShopLinkNum(int num) override {
    shopLinkNum = num;
    ++shopLinkSets;
  }
  bool MountPreview(kx::GameObject& body) override {
    mounted.push_back(body.name());
    return mounts;
  }
  bool QuestClearDotCheck() override { return questDot; }
  bool AttendanceDotCheck() override { return attendanceDot; }
  void ShowAttendanceDot() override { ++attendanceShown; }
};

// Reports a login and counts asset uploads, with the rest inherited from the null server. The can
// cap test uses the count to tell a changed limit, which is sent once, from an untouched one,
// which is not sent.
class LoggedInSync final : public NullStateServerSync {
 public:
  int assetSends = 0;
  bool IsLoggedIn() const override { return true; }
  void UpdateUserAsset(const UserData&) override { ++assetSends; }
};

// Used three ways: to build the pages, to look them up in the shell's dictionary, and to check the
// shipped scene. A page added here also needs a row in the furniture table to have its switching
// tested.
const char* const kPageKeys[] = {"MainLobby",  "ChapterPage", "AdventurePage",   "ShopPage",
                                 "ToolsPage",  "PostPage",    "CollectionsPage", "OptionPage",
                                 "QuestPage",  "EventPage",   "WeaponsPage",     "BodiesPage",
                                 "WheelsPage", "GeneralPage"};

class LobbyShell : public ::testing::Test {
 protected:
  void SetUp() override {
    services = kx::test::BootStageServices();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // state without its tables.
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    // Has to run before the loop below: the starting items must already be in the lists to be
    // marked as seen. Left unseen, each would light its tab's dot by itself.
    state->FirstRunUserSetting();
    for (auto* list :
         {&user().invenWeaponItems, &user().invenBodyItems, &user().invenWheelItems,
          &user().invenWeaponPartItems, &user().invenToolItems, &user().invenGeneralItems})
      for (InvenItem& item : *list) item.isNewCheck = true;  // everything seen: no dots
    auto fake = std::make_unique<FakeLinks>();
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards. Install
    // owns the object from then on, so this pointer is only for use until TearDown replaces the
    // links.
    links = fake.get();
    LobbyLinks::Install(std::move(fake));
  }
  // The installed links outlive a single test, so they are taken out here to keep one test's
  // answers and counts from reaching the next.
  void TearDown() override { LobbyLinks::Install(nullptr); }

  UserData& user() { return state->user; }

  kx::GameObject* Child(kx::GameObject* parent, const std::string& name) {
    kx::GameObject* o = kx::GameObject::Create(name);
    o->transform()->SetParent(parent->transform());
    return o;
  }
  kx::Text* TextChild(kx::GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<kx::Text>();
  }

  /// A lobby as the scene lays it out, with the fields the shell reads; set up on activation.
  LobbyUI* MakeLobby(bool activate = true) {
    root = kx::GameObject::Create("Lobby");
    // Kept inactive while components are added and fields are wired. Set-up runs on activation, so
    // switching the root on at the end lets the shell find its references filled in; activating
    // earlier would run it on empty ones.
    root->SetActive(false);
    // Without this the source could start on activation, and the sound test could not take
    // isPlaying as proof that an effect was asked for. The shell's lobbyAudio is not wired here;
    // the shell has to pick the source up itself.
    root->AddComponent<kx::AudioSource>()->playOnAwake = false;
    kx::GameObject* pagesRoot = Child(root, "Pages");
    kx::GameObject* bar = Child(root, "LeftSideBar");
    for (const char* key : kPageKeys) {
      kx::GameObject* o = Child(pagesRoot, key);
      auto* page = o->AddComponent<CountingPage>();
      page->key = key;
      // The mark hangs under the side bar, not under its page. Hiding the bar leaves the mark's
      // own active flag alone, which is why the tests can check marks on pages that hide the bar.
      page->checkMaker = Child(bar, std::string(key) + "Mark");
      // Building a second lobby in the same test overwrites these entries, so the map refers to
      // the newest lobby's pages.
      pages[key] = page;
    }
    lobby = root->AddComponent<LobbyUI>();
    lobby->objBackground = Child(root, "Background");
    lobby->objLobby_BackImg = Child(root, "BackImg");
    lobby->objLeftSideBar = bar;
    lobby->objMoneyView = Child(root, "MoneyView");
    lobby->objWarhornPop = Child(root, "WarhornPop");
    lobby->uiGold = TextChild(lobby->objMoneyView.Get(), "Gold");
    lobby->uiCash = TextChild(lobby->objMoneyView.Get(), "Cash");
    lobby->uiToken = TextChild(lobby->objMoneyView.Get(), "Token");
    // Each pair holds pointers to two fields of the shell, the tab and the cover that lies over it
    // while it is locked. One loop can then create and assign all of them.
    const std::pair<kx::Ref<kx::GameObject> LobbyUI::*, kx::Ref<kx::GameObject> LobbyUI::*> tabs[] =
        {{&LobbyUI::objWeaponTap, &LobbyUI::objNoneWeaponTap},
         {&LobbyUI::objBodyTap, &LobbyUI::objNoneBodyTap},
         {&LobbyUI::objWheelTap, &LobbyUI::objNoneWheelTap},
         {&LobbyUI::objShopTap, &LobbyUI::objNoneShopTap},
         {&LobbyUI::objToolTap, &LobbyUI::objNoneToolTap},
         {&LobbyUI::objGeneralTap, &LobbyUI::objNoneGeneralTap},
         {&LobbyUI::objAdventureTap, &LobbyUI::objNoneAdventureTap},
         {&LobbyUI::objPostTap, &LobbyUI::objNonePostTap},
         {&LobbyUI::objEventTap, &LobbyUI::objNoneEventTap}};
    int i = 0;
    for (const auto& [tab, cover] : tabs) {
      kx::GameObject* t = Child(bar, "Tab" + std::to_string(i));
      // Tabs start with the locked look and a dead button. The unlock test relies on both: it
      // expects the dungeon tab to keep this material without its flag, and to lose it and become
      // pressable with the flag.
      t->AddComponent<kx::Image>()->material = "Black";
      t->AddComponent<kx::Button>()->interactable = false;
      lobby->*tab = t;
      // The counter goes up here, after both names are made, so a tab and its cover share a
      // number: Tab0 with Cover0, Tab1 with Cover1.
      lobby->*cover = Child(bar, "Cover" + std::to_string(i++));
    }
    for (auto dot : {&LobbyUI::objWeaponDot, &LobbyUI::objBodyDot, &LobbyUI::objWheelDot,
                     &LobbyUI::objGeneralDot, &LobbyUI::objToolDot, &LobbyUI::objQuestDot}) {
      // All six share one name because tests reach them through the shell's fields, never by path.
      // They start dark since the dot check only switches dots on.
      lobby->*dot = Child(bar, "Dot");
      (lobby->*dot)->SetActive(false);
    }
    // The sound test asks for these two keys and expects exactly two registered packs, so a change
    // here has to be matched there.
    lobby->exPackList = {{"Coin_1", "UI", nullptr, {}}, {"Equip_6", "UI", nullptr, {}}};
    lobby->bodyPath = "UI/Lobby/Body/";
    lobby->CardMechName = TextChild(root, "MechName");
    lobby->CardTotalCP = TextChild(root, "TotalCP");
    if (activate) root->SetActive(true);
    return lobby;
  }

  // Reads the object's own flag, not whether it is visible on screen: an object under a hidden
  // parent still counts as shown.
  bool Shown(const kx::Ref<kx::GameObject>& o) const { return o->activeSelf(); }
  /// Destroys the built lobby (at the end of the frame it steps).
  void DropLobby() {
    // Destruction takes effect at the end of a frame, hence the step. After it root, lobby and the
    // page map point at dead objects until MakeLobby is called again.
    kx::Object::Destroy(root);
    h.Step();
  }

  // Declared first so that it is constructed before the other members and destroyed after them;
  // the services, the state and the lobby all live in the world it runs.
  kx::test::Harness h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
  FakeLinks* links = nullptr;
  kx::GameObject* root = nullptr;
  LobbyUI* lobby = nullptr;
  std::map<std::string, CountingPage*> pages;
};

TEST_F(LobbyShell, SetUpRegistersEveryPageClosesThemAndOpensTheMainPageOnceCoreIsReady) {
  // Cleared before the lobby is built, so that registering and closing the pages can be checked
  // apart from opening the main one, which has to wait for this flag.
  services.core->isCoreReady = false;
  MakeLobby();
  EXPECT_EQ(LobbyUI::instance.Get(), lobby);
  EXPECT_EQ(lobby->lobbyPages.size(), std::size(kPageKeys));
  for (const char* key : kPageKeys) {
    SCOPED_TRACE(key);
    ASSERT_EQ(lobby->dicPageList.count(key), 1u);
    EXPECT_EQ(lobby->dicPageList[key].Get(), pages[key]);
    EXPECT_FALSE(pages[key]->gameObject()->activeSelf());
  }
  EXPECT_TRUE(Shown(lobby->objLobby_BackImg));
  EXPECT_FALSE(lobby->isGameStart);
  h.Step(3);
  EXPECT_EQ(lobby->currentPage.Get(), nullptr);  // waits for Core
  services.core->isCoreReady = true;
  // Changed only after set-up has run, so the grouped text checked below must come from a refresh
  // made when the main page opens, not from one made at activation.
  user().gold = 1234567;
  h.Step(2);
  ASSERT_EQ(lobby->currentPage.Get(), pages["MainLobby"]);
  EXPECT_EQ(pages["MainLobby"]->opened, 1);
  EXPECT_TRUE(pages["MainLobby"]->gameObject()->activeSelf());
  EXPECT_TRUE(pages["MainLobby"]->checkMaker->activeSelf());
  EXPECT_EQ(lobby->uiGold->text, "1,234,567");
  EXPECT_EQ(lobby->CurrentPageName(), "MainLobby");
}

// The expected state of the four shared lobby objects after opening a page. The side bar value is
// what is seen in the table's order, since some pages do not set it.
struct Furniture {
  const char* key;
  bool background, money, backImg, sideBar;
};

TEST_F(LobbyShell, OpenPageSwitchesPagesMarksAndFurnitureByKey) {
  MakeLobby();
  h.Step(2);
  // The order of the rows matters. It begins with a page other than the main one, which is already
  // open and would be ignored. The option, quest, mail and event pages expect a visible side bar
  // only because the row before each leaves it visible: put OptionPage right after ShopPage and
  // its last value would have to be false.
  const Furniture table[] = {
      {"ChapterPage", false, true, false, false},
      {"MainLobby", true, true, true, true},
      {"AdventurePage", false, true, false, false},
      {"ShopPage", false, true, false, false},
      {"CollectionsPage", false, false, false, false},
      {"WeaponsPage", false, false, false, true},
      {"ToolsPage", false, false, false, true},
      {"GeneralPage", false, false, false, true},
      {"OptionPage", true, true, true, true},
      {"BodiesPage", false, false, false, true},
      {"QuestPage", true, true, true, true},
      {"WheelsPage", false, false, false, true},
      {"PostPage", true, true, true, true},
      {"EventPage", true, true, true, true},
  };
  // Two frames after activation the main page is open, so it is the first page whose object and
  // mark must go off.
  std::string previous = "MainLobby";
  for (const Furniture& f : table) {
    SCOPED_TRACE(f.key);
    lobby->OpenPage(f.key);
    EXPECT_EQ(lobby->currentPage.Get(), pages[f.key]);
    EXPECT_TRUE(pages[f.key]->gameObject()->activeSelf());
    EXPECT_TRUE(pages[f.key]->checkMaker->activeSelf());
    EXPECT_FALSE(pages[previous]->gameObject()->activeSelf());
    EXPECT_FALSE(pages[previous]->checkMaker->activeSelf());
    EXPECT_EQ(Shown(lobby->objBackground), f.background);
    EXPECT_EQ(Shown(lobby->objMoneyView), f.money);
    EXPECT_EQ(Shown(lobby->objLobby_BackImg), f.backImg);
    EXPECT_EQ(Shown(lobby->objLeftSideBar), f.sideBar);
    previous = f.key;
  }
  // The side bar is left as it was by the option, quest, mail and event pages.
  lobby->OpenPage("ChapterPage");
  // The table saw this page with the side bar shown. Coming from the chapter page, which hides the
  // bar, it must now stay hidden, which proves that the quest page leaves it alone.
  lobby->OpenPage("QuestPage");
  EXPECT_FALSE(Shown(lobby->objLeftSideBar));
  // The chapter and dungeon pages choose the stage buttons' mode.
  lobby->OpenPage("AdventurePage");
  EXPECT_TRUE(lobby->selectModeType);
  lobby->OpenPage("ChapterPage");
  EXPECT_FALSE(lobby->selectModeType);
}

TEST_F(LobbyShell, OpenPageIgnoresTheCurrentPageABusyPageAndUnknownKeys) {
  MakeLobby();
  h.Step(2);
  lobby->OpenPage("QuestPage");
  ASSERT_EQ(pages["QuestPage"]->opened, 1);
  // Already current: not even the hook runs; the main page's refresh neither.
  lobby->OpenPage("QuestPage");
  EXPECT_EQ(pages["QuestPage"]->opened, 1);
  lobby->OpenPage("MainLobby");
  user().gold = 777;
  lobby->OpenPage("MainLobby");
  EXPECT_EQ(lobby->uiGold->text, "");  // 0 nuts at the last refresh shows nothing
  // One opening at the start and one on the return from the quest page. The repeated call adds no
  // third, and the 777 set before it never reaches the text.
  EXPECT_EQ(pages["MainLobby"]->opened, 2);
  // A busy page keeps every tab press from leaving it.
  lobby->OpenPage("WeaponsPage");
  // The flag is set on the page being left, not on the target. The three keys tried next must then
  // neither change the current page nor run a target's hook.
  pages["WeaponsPage"]->isProceeding = true;
  for (const char* key : {"MainLobby", "ShopPage", "BodiesPage"}) lobby->OpenPage(key);
  EXPECT_EQ(lobby->currentPage.Get(), pages["WeaponsPage"]);
  EXPECT_EQ(pages["ShopPage"]->opened, 0);
  // Cleared before the unknown key is tried; otherwise the busy page would refuse the call and the
  // key would not be tested.
  pages["WeaponsPage"]->isProceeding = false;
  lobby->OpenPage("NoSuchPage");
  EXPECT_EQ(lobby->currentPage.Get(), pages["WeaponsPage"]);
  lobby->ClosePage("NoSuchPage");
  // ClosePage hides the object only; CloseAll hides every page and keeps the current one.
  lobby->ClosePage("WeaponsPage");
  EXPECT_FALSE(pages["WeaponsPage"]->gameObject()->activeSelf());
  // The current page is a separate record from what is visible. A hidden page can therefore still
  // be current, and OpenPage can still move on from it to another.
  EXPECT_EQ(lobby->currentPage.Get(), pages["WeaponsPage"]);
  lobby->OpenPage("BodiesPage");
  lobby->CloseAll();
  EXPECT_EQ(lobby->currentPage.Get(), pages["BodiesPage"]);
  for (const char* key : kPageKeys) EXPECT_FALSE(pages[key]->gameObject()->activeSelf()) << key;
}

TEST_F(LobbyShell, LeavingTheToolsPageEmptiesItsCombineSlots) {
  MakeLobby();
  h.Step(2);
  lobby->OpenPage("ToolsPage");
  // Still zero after entering, so the call counted next comes from leaving the page. The mail page
  // round trip further down must not add to it.
  EXPECT_EQ(links->leftTools, 0);
  lobby->OpenPage("MainLobby");
  EXPECT_EQ(links->leftTools, 1);
  // Leaving the mail page without a login fetches nothing (there is no server to ask).
  lobby->OpenPage("PostPage");
  lobby->OpenPage("MainLobby");
  EXPECT_EQ(links->leftTools, 1);
}

// One tutorial flag with the tabs it should reveal and the covers it should remove, held as
// pointers to members so that a row can be applied to any player and any lobby.
struct Unlock {
  bool FirstExample::*flag;
  std::vector<kx::Ref<kx::GameObject> LobbyUI::*> tabs;
  std::vector<kx::Ref<kx::GameObject> LobbyUI::*> covers;
};

TEST_F(LobbyShell, TutorialFlagsUnlockTheirTabs) {
  using L = LobbyUI;
  const Unlock table[] = {
      {&FirstExample::lobby_Tuto2, {&L::objWeaponTap}, {&L::objNoneWeaponTap}},
      {&FirstExample::lobby_Tuto3,
       {&L::objBodyTap, &L::objWheelTap, &L::objPostTap, &L::objEventTap},
       {&L::objNoneBodyTap, &L::objNoneWheelTap, &L::objNonePostTap, &L::objNoneEventTap}},
      {&FirstExample::lobby_Tuto4, {&L::objShopTap}, {&L::objNoneShopTap}},
      {&FirstExample::lobby_Tuto5, {&L::objToolTap}, {&L::objNoneToolTap}},
      {&FirstExample::lobby_Tuto8, {&L::objGeneralTap}, {&L::objNoneGeneralTap}},
  };
  // Every tab whose object is hidden while locked. The dungeon tab is left out because it stays
  // visible either way and is checked by its look and button at the end.
  const std::vector<kx::Ref<kx::GameObject> L::*> allTabs = {
      &L::objWeaponTap, &L::objBodyTap,    &L::objWheelTap, &L::objShopTap,
      &L::objToolTap,   &L::objGeneralTap, &L::objPostTap,  &L::objEventTap};
  for (const Unlock& u : table) {
    // All flags are reset so that each row stands alone. The flags do not build on each other:
    // with only lobby_Tuto3 set, the body and wheel tabs appear while the weapon tab stays hidden.
    user().firstExample = FirstExample{};
    user().firstExample.*u.flag = true;
    // The flags are read during set-up, so every row needs a lobby of its own, dropped at the end
    // of the round.
    MakeLobby();
    for (auto tab : allTabs) {
      const bool unlocked = std::find(u.tabs.begin(), u.tabs.end(), tab) != u.tabs.end();
      EXPECT_EQ(Shown(lobby->*tab), unlocked);
    }
    for (auto cover : u.covers) EXPECT_FALSE(Shown(lobby->*cover));
    // No row sets lobby_Tuto7, so the dungeon cover must stay up in each round.
    EXPECT_TRUE(Shown(lobby->objNoneAdventureTap));
    DropLobby();
  }
  // The dungeon tab stays as the scene has it; its flag gives it the normal look and its button.
  user().firstExample = FirstExample{};
  MakeLobby();
  EXPECT_EQ(lobby->objAdventureTap->GetComponent<kx::Image>()->material, "Black");
  DropLobby();
  user().firstExample.lobby_Tuto7 = true;
  MakeLobby();
  EXPECT_EQ(lobby->objAdventureTap->GetComponent<kx::Image>()->material, "");
  EXPECT_TRUE(lobby->objAdventureTap->GetComponent<kx::Button>()->interactable);
  EXPECT_FALSE(Shown(lobby->objNoneAdventureTap));
}

TEST_F(LobbyShell, MoneyTextsGroupDigitsAndShowNothingForZero) {
  MakeLobby();
  struct Case {
    std::int64_t amount;
    const char* shown;
  } cases[] = {{0, ""}, {7, "7"}, {1000, "1,000"}, {9876543210LL, "9,876,543,210"}};
  for (const Case& c : cases) {
    user().gold = c.amount;
    user().cash = c.amount;
    lobby->UpdateNut();
    lobby->UpdateStar();
    EXPECT_EQ(lobby->uiGold->text, c.shown);
    EXPECT_EQ(lobby->uiCash->text, c.shown);
  }
  user().challengerToken = 0;
  user().maxChallengerToken = 3;
  lobby->UpdateToken();
  // Unlike the money texts, the token text does show a zero, because it is a count out of a
  // maximum.
  EXPECT_EQ(lobby->uiToken->text, "0/3");
}

TEST_F(LobbyShell, TheCanCapAppliesOnlyToALoggedInNonSubscriber) {
  struct Case {
    const char* name;
    bool loggedIn, subscriber;
    // The rows fit a limit of level + 9: level 10 gives 19, so 29 is lowered and sent once, while
    // level 25 gives 34 and leaves 29 as it is with nothing sent.
    int level, maxCan, expected, sends;
  } cases[] = {{"logged-in non-subscriber", true, false, 10, 29, 19, 1},
               {"subscriber", true, true, 10, 29, 29, 0},
               {"no login", false, false, 10, 29, 29, 0},
               {"cap already below", true, false, 25, 29, 29, 0}};
  auto* iap = services.core->gameObject()->AddComponent<InAppManager>();
  // Adding the component is not enough: the manager is also entered in Core's table under its
  // type, the same way the mail test registers its managers.
  services.core->managerDic[std::type_index(typeid(InAppManager))] = iap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sync = std::make_unique<LoggedInSync>();
    // Taken before ownership moves to the state. In the row without a login the object is never
    // handed over, so its count is read only for the logged-in rows.
    LoggedInSync* seen = sync.get();
    if (c.loggedIn)
      state->SetServerSync(std::move(sync));
    else
      state->SetServerSync(std::make_unique<NullStateServerSync>());
    iap->warhornSubscribe = c.subscriber;
    user().level = c.level;
    // Written again for each row because the player outlives the lobby and the first row leaves 19
    // here. Login, subscription and level are likewise set before MakeLobby, since the limit is
    // applied during set-up.
    user().maxCan = c.maxCan;
    MakeLobby();
    EXPECT_EQ(user().maxCan, c.expected);
    if (c.loggedIn) {
      EXPECT_EQ(seen->assetSends, c.sends);
    }
    DropLobby();
  }
}

// --- red dots ------------------------------------------------------------------------------------

class RedDots : public LobbyShell {
 protected:
  void SetUp() override {
    LobbyShell::SetUp();
    rss = services.rss;
    // High enough, together with the gold below, that neither the account level nor the price
    // holds an upgrade back. Tests can then vary parts and stones alone, and lower these two when
    // they are the subject.
    user().level = 60;
    user().gold = 100000000;
    MakeLobby();
  }

  // Switches the dot off before running the check. The check only turns dots on, so without this a
  // dot lit by an earlier case would be reported as lit again.
  bool Dot(kx::Ref<kx::GameObject> LobbyUI::*dot) {
    (lobby->*dot)->SetActive(false);
    lobby->RedDotCheck();
    return (lobby->*dot)->activeSelf();
  }

  /// The equipped weapon at `level`, its parts and its brand's stones `dParts` / `dStones` from
  /// what the next level needs.
  void EquipWeapon(int level, int dParts, int dStones) {
    ConnectKeyData& slot = user().assembleData.weaponKeyList.at(0);
    slot.weaponData.level = level;
    const std::string key = slot.weaponData.key;
    // The cost of an upgrade stands in the row of the level to be reached, hence level + 1. With
    // dParts 1 and dStones 0 the player has one part more than that row asks and exactly its
    // stones.
    const LevelWpExp* next = rss->GetWeaponExpPreset(level + 1);
    ASSERT_NE(next, nullptr);
    // Replaces the whole list, so parts from an earlier case cannot add up with this one.
    user().invenWeaponPartItems = {InvenItem{}};
    user().invenWeaponPartItems[0].itemcode = key;
    user().invenWeaponPartItems[0].parts = next->weaponParts + dParts;
    // An unseen entry in this list lights the weapon dot on its own, which would hide whether the
    // upgrade rule did.
    user().invenWeaponPartItems[0].isNewCheck = true;
    // The brand is read from the three characters after the first three of the key. The stones set
    // next are those of this one brand, so the case is void for a weapon of another.
    ASSERT_EQ(key.substr(3, 3), "KMD");
    user().brandValue_KMD = next->brandValue + dStones;
  }

  void EquipBody(int level, int dParts, int dStones) {
    EquipData& body = user().assembleData.bodyData;
    body.level = level;
    const LevelExp* next = rss->GetBodyExpPreset(level + 1);
    ASSERT_NE(next, nullptr);
    // A body's parts are counted on its own inventory entry, whereas a weapon's are kept in a
    // separate part list.
    for (InvenItem& item : user().invenBodyItems)
      if (item.itemcode == body.key) item.parts = next->parts + dParts;
    ASSERT_EQ(body.key.substr(3, 3), "KMD");
    user().brandValue_KMD = next->brandValue + dStones;
  }

  ResourceManager* rss = nullptr;
};

TEST_F(RedDots, AllSeenAndNothingToUpgradeLightsNoDot) {
  // Without gold no upgrade can be paid for, which leaves unseen items as the only other reason
  // for the item dots, and the fixture has marked those as seen.
  user().gold = 0;
  for (auto dot : {&LobbyUI::objWeaponDot, &LobbyUI::objBodyDot, &LobbyUI::objWheelDot,
                   &LobbyUI::objGeneralDot, &LobbyUI::objToolDot, &LobbyUI::objQuestDot})
    EXPECT_FALSE(Dot(dot));
}

TEST_F(RedDots, AnUnseenItemLightsItsTabsDot) {
  struct Case {
    std::vector<InvenItem> UserData::*list;
    kx::Ref<kx::GameObject> LobbyUI::*dot;
  } cases[] = {{&UserData::invenWeaponItems, &LobbyUI::objWeaponDot},
               {&UserData::invenWeaponPartItems, &LobbyUI::objWeaponDot},
               {&UserData::invenBodyItems, &LobbyUI::objBodyDot},
               {&UserData::invenWheelItems, &LobbyUI::objWheelDot},
               {&UserData::invenToolItems, &LobbyUI::objToolDot},
               {&UserData::invenGeneralItems, &LobbyUI::objGeneralDot}};
  user().gold = 0;
  for (const Case& c : cases) {
    // Its seen mark is left at the default, which counts as unseen. Removing the item again must
    // put the dot out, so the item itself is shown to be the cause.
    InvenItem fresh;
    fresh.itemcode = "XX_New";
    (user().*c.list).push_back(fresh);
    EXPECT_TRUE(Dot(c.dot));
    (user().*c.list).pop_back();
    EXPECT_FALSE(Dot(c.dot));
  }
}

TEST_F(RedDots, TheEquippedWeaponNeedsStrictlyMorePartsAndStonesAndNotItsLastLevel) {
  const std::string key = user().assembleData.weaponKeyList.at(0).weaponData.key;
  const int start = rss->GetStartLevel(key);
  // A weapon has five levels per grade above its start level: with start 1 and grade 2 the last
  // level is 11. One level lower still lights the dot, the last one does not, however many parts
  // there are.
  const int last = start + rss->GetWeaponInfo(key).itemGrade * 5;
  struct Case {
    const char* name;
    int level, dParts, dStones;
    bool lit;
  } cases[] = {{"parts and stones to spare", start, 1, 1, true},
               {"exactly the parts", start, 0, 1, false},
               {"exactly the stones", start, 1, 0, false},
               {"at its last level", last, 5, 5, false},
               {"one below its last level", last - 1, 1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EquipWeapon(c.level, c.dParts, c.dStones);
    EXPECT_EQ(Dot(&LobbyUI::objWeaponDot), c.lit);
  }
  // Nuts short of the next level, or the weapon at the account level: no dot.
  EquipWeapon(start, 1, 1);
  // One nut less than the next level costs, with parts and stones to spare, so the price alone
  // keeps the dot dark.
  user().gold = rss->GetWeaponExpPreset(start + 1)->nutValue - 1;
  EXPECT_FALSE(Dot(&LobbyUI::objWeaponDot));
  user().gold = 100000000;
  // Equal to the weapon's own level, which must already be enough to block the upgrade. The gold
  // is restored first so that only the account level can be the reason.
  user().level = start;
  EXPECT_FALSE(Dot(&LobbyUI::objWeaponDot));
}

TEST_F(RedDots, TheEquippedBodyOrWheelNeedsAtLeastThePartsAndStonesAtAnyLevel) {
  const std::string key = user().assembleData.bodyData.key;
  const int start = rss->GetStartLevel(key);
  const ItemInfo* info = rss->GetBodyInfo(key);
  ASSERT_NE(info, nullptr);
  // Worked out as for the weapon but expecting the opposite: a body at this level with parts to
  // spare still lights its dot. Exactly the required amounts are enough here too, while a weapon
  // needs more.
  const int last = start + info->itemGrade * 5;
  struct Case {
    const char* name;
    int level, dParts, dStones;
    bool lit;
  } cases[] = {{"exactly the parts and stones", start, 0, 0, true},
               {"one part short", start, -1, 0, false},
               {"one stone short", start, 0, -1, false},
               {"at its last level with parts to spare", last, 5, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EquipBody(c.level, c.dParts, c.dStones);
    EXPECT_EQ(Dot(&LobbyUI::objBodyDot), c.lit);
  }
  // The wheel follows the same rule on its own table.
  EquipData& wheel = user().assembleData.wheelData;
  // The wheel keeps the level it starts with. The player first gets exactly what the next row
  // asks, which lights the dot, and then one part less, which does not.
  const LevelExp* next = rss->GetWheelExpPreset(wheel.level + 1);
  ASSERT_NE(next, nullptr);
  for (InvenItem& item : user().invenWheelItems)
    if (item.itemcode == wheel.key) item.parts = next->parts;
  user().brandValue_KMD = next->brandValue;
  EXPECT_TRUE(Dot(&LobbyUI::objWheelDot));
  for (InvenItem& item : user().invenWheelItems)
    if (item.itemcode == wheel.key) item.parts = next->parts - 1;
  EXPECT_FALSE(Dot(&LobbyUI::objWheelDot));
}

TEST_F(RedDots, RowsPastTheTableLightNothingAndTheDotsOnlyGoOn) {
  // An equipped body beyond the level table asks for a row that is not there: no dot, no fault.
  user().assembleData.bodyData.level = 10000;
  // Set above the body's level so that the account level cannot end the check early; the lookup of
  // the row past the table's end is then really reached.
  user().level = 20000;
  EXPECT_FALSE(Dot(&LobbyUI::objBodyDot));
  // A lit dot stays lit when the reason goes: the page switches its own dot off.
  lobby->objToolDot->SetActive(true);
  // Called directly, because the Dot helper would switch the dot off first and the test is about
  // it staying on.
  lobby->RedDotCheck();
  EXPECT_TRUE(lobby->objToolDot->activeSelf());
}

TEST_F(RedDots, QuestAndAttendanceDotsComeFromTheirPages) {
  links->questDot = true;
  EXPECT_TRUE(Dot(&LobbyUI::objQuestDot));
  // Dot has already run the check once by now, so the zero shows that the attendance dot is not
  // raised while its page answers no.
  EXPECT_EQ(links->attendanceShown, 0);
  links->attendanceDot = true;
  lobby->RedDotCheck();
  EXPECT_EQ(links->attendanceShown, 1);
}

// --- shortcuts, sounds, the preview, pop-ups -----------------------------------------------------

TEST_F(LobbyShell, ShopQuickPageLinksTheSubTabByTheTutorialFlag) {
  MakeLobby();
  h.Step(2);
  struct Case {
    const char* name;
    int num;
    bool tuto6;
    bool opens;
    int linkNum;
  } cases[] = {{"2 before the shop tutorial", 2, false, false, 0},
               {"3 before the shop tutorial", 3, false, false, 0},
               {"2 after it", 2, true, true, 2},
               {"3 after it", 3, true, true, 3},
               {"1 at any time", 1, false, true, 1},
               {"another number", 4, false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts away from the shop, because a shortcut taken on the shop page does
    // nothing. The link number is cleared as well, so a 0 afterwards means it was never written.
    lobby->OpenPage("MainLobby");
    links->shopLinkNum = 0;
    user().firstExample.lobby_Tuto6 = c.tuto6;
    lobby->ShopQuickPage(c.num);
    EXPECT_EQ(lobby->CurrentPageName() == "ShopPage", c.opens);
    EXPECT_EQ(links->shopLinkNum, c.linkNum);
  }
  // On the shop already: nothing.
  links->shopLinkNum = 0;
  // The last case, number 4, opened the shop without a link, so the lobby is already there and
  // this call must leave the number alone.
  lobby->ShopQuickPage(1);
  EXPECT_EQ(links->shopLinkNum, 0);
}

TEST_F(LobbyShell, EffectSoundsPlayOnceLoadedAndOnlyUnderARegisteredKey) {
  MakeLobby();
  h.Step(1);
  ASSERT_TRUE(lobby->dicExPack.empty());
  lobby->SoundEFXPlay("Coin_1");  // asked before the packs are registered: nothing
  EXPECT_FALSE(lobby->lobbyAudio->isPlaying());
  h.Step(2);
  ASSERT_EQ(lobby->dicExPack.size(), 2u);
  EXPECT_NE(lobby->GetClip("Coin_1"), nullptr);
  EXPECT_EQ(lobby->GetClip("Nope"), nullptr);
  // The unknown key is tried before a real one: once an effect is playing, isPlaying could no
  // longer show that this call stayed silent.
  lobby->SoundEFXPlay("Nope");
  EXPECT_FALSE(lobby->lobbyAudio->isPlaying());
  lobby->SoundEFXPlay("Equip_6");
  EXPECT_TRUE(lobby->lobbyAudio->isPlaying());
}

TEST_F(LobbyShell, AssembleMechaReplacesTheModelAndThePreviewMountsBesideIt) {
  MakeLobby();
  lobby->wheelPath = "UI/Lobby/Wheel/";
  lobby->weaponPath = "UI/Lobby/Weapon/";
  kx::GameObject* holder = Child(root, "Holder");
  Child(holder, "OldModel");
  lobby->StartRoutine(lobby->AssembleMecha(holder));
  h.Step(2);
  const std::string key = user().assembleData.bodyData.key;
  // The body, and beside it the wheel and the weapons its preview mounted; the old model went.
  const std::size_t built = 2 + user().assembleData.weaponKeyList.size();
  ASSERT_EQ(holder->transform()->childCount(), built);
  kx::GameObject* body = lobby->objMechaBody.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->transform()->parent(), holder->transform());
  EXPECT_NE(body->name().find(key), std::string::npos);
  // The preview hook is asked once per build, with the body just made.
  ASSERT_EQ(links->mounted.size(), 1u);
  EXPECT_EQ(lobby->CardMechName->text, services.rss->GetBodyInfo(key)->itemTexts[0].itemName);
  EXPECT_GT(std::stoi(lobby->CardTotalCP->text), 0);
  // Building again replaces the model.
  lobby->StartRoutine(lobby->AssembleMecha(holder));
  h.Step(2);
  EXPECT_EQ(holder->transform()->childCount(), built);
  EXPECT_NE(lobby->objMechaBody.Get(), body);
}

TEST_F(LobbyShell, TheWarhornPopUpAndTheScreenLinksReachTheLobby) {
  EXPECT_FALSE(ScreenLinks::Current().LobbyUpdateNut());  // no lobby yet
  MakeLobby();
  lobby->objWarhornPop->SetActive(false);
  EXPECT_TRUE(ScreenLinks::Current().LobbyOpenWarhornPop());
  EXPECT_TRUE(lobby->objWarhornPop->activeSelf());
  user().cash = 2500;
  lobby->CloseWarhornPop();
  EXPECT_FALSE(lobby->objWarhornPop->activeSelf());
  // No refresh is called by the test, so closing the pop-up must itself have updated the cash
  // text.
  EXPECT_EQ(lobby->uiCash->text, "2,500");
  user().gold = 42;
  EXPECT_TRUE(ScreenLinks::Current().LobbyUpdateNut());
  EXPECT_EQ(lobby->uiGold->text, "42");
  DropLobby();
  // The links must notice that the lobby is destroyed and answer false, just as they did before
  // one was built.
  EXPECT_FALSE(ScreenLinks::Current().LobbyUpdateStar());
}

// --- the mail list on the game-server stand-in
// ----------------------------------------------------

class LobbyMail : public BackEndTest {};

TEST_F(LobbyMail, LeavingTheMailPageLoggedInFetchesTheMailAgain) {
  SignIn();
  ASSERT_TRUE(state->serverSync().IsLoggedIn());
  Core* core = kx::GameObject::Create("Core")->AddComponent<Core>();
  // This fixture does not boot the stage services, so a Core is made by hand and the managers are
  // entered by type before the lobby is activated.
  core->managerDic[std::type_index(typeid(StateManager))] = state;
  core->managerDic[std::type_index(typeid(BackEndManager))] = bm;
  core->isCoreReady = true;
  kx::GameObject* root = kx::GameObject::Create("Lobby");
  root->SetActive(false);
  // Two pages are enough, one to leave and one to go to. The shell's other fields stay unwired, so
  // set-up and switching have to cope with empty references.
  for (const char* key : {"MainLobby", "PostPage"}) {
    kx::GameObject* page = kx::GameObject::Create(key);
    page->transform()->SetParent(root->transform());
    page->AddComponent<LobbyPage>()->key = key;
  }
  LobbyUI* lobby = root->AddComponent<LobbyUI>();
  root->SetActive(true);
  harness_->Step(2);
  ASSERT_EQ(lobby->CurrentPageName(), "MainLobby");
  lobby->OpenPage("PostPage");
  harness_->Step(2);
  // Clears the log after the mail page has opened, so the line waited for below can only come from
  // leaving it. The answer does not arrive at once, hence the waiting.
  kx::Debug::ClearRecent();
  lobby->OpenPage("MainLobby");
  EXPECT_TRUE(harness_->RunUntil(
      [] { return kx::Debug::HasLine("GetPostList: statusCode 200, 0 entries"); }, 5));
}

// --- the shipped lobby ---------------------------------------------------------------------------

TEST_F(LobbyShell, TheShippedLobbyOpensOnTheMainPageAndItsTabsSwitchPages) {
  user().firstExample.lobby_Tuto1 = true;
  // Unlocks the weapon tab and nothing else, so the scene shows both states: the weapon tab is
  // open with its cover gone, while the body tab is hidden under its cover.
  user().firstExample.lobby_Tuto2 = true;
  user().gold = 1500;
  // Entered from a running game: the scene's developer boot copy drops itself.
  kx::GameObject* engine = kx::GameObject::Create("GameEngine");
  engine->SetTag("GameEngine");
  kx::Object::DontDestroyOnLoad(engine);
  ASSERT_TRUE(h.LoadScene("Lobby"));
  h.Step(3);
  LobbyUI* shipped = LobbyUI::instance.Get();
  ASSERT_NE(shipped, nullptr);
  for (const char* key : kPageKeys) EXPECT_EQ(shipped->dicPageList.count(key), 1u) << key;
  EXPECT_EQ(shipped->CurrentPageName(), "MainLobby");
  EXPECT_EQ(shipped->uiGold->text, "1,500");
  EXPECT_TRUE(h.Find("Lobby/LeftSideBar/WeaponTap")->activeSelf());
  EXPECT_FALSE(h.Find("Lobby/LeftSideBar/NoneWeaponTap")->activeSelf());
  EXPECT_FALSE(h.Find("Lobby/LeftSideBar/BodyTap")->activeSelf());
  EXPECT_TRUE(h.Find("Lobby/LeftSideBar/NoneBodyTap")->activeSelf());
  // Compared with the scene's own list instead of a fixed number. A key entered twice in the scene
  // would make the dictionary smaller than the list.
  EXPECT_EQ(shipped->dicExPack.size(), shipped->exPackList.size());

  // Taps as a player makes them: the weapon tab, then back through the page's back button.
  kx::test::TouchDriver touch(h);
  ASSERT_TRUE(touch.TapObject("Lobby/LeftSideBar/WeaponTap"));
  // The tap is delivered through the input system, so a frame is run before the result is read;
  // the taps below do the same.
  h.Step();
  EXPECT_EQ(shipped->CurrentPageName(), "WeaponsPage");
  EXPECT_TRUE(h.Find("Lobby/LeftSideBar/WeaponTap/Mark")->activeSelf());
  ASSERT_TRUE(touch.TapObject("Lobby/Pages/WeaponsPage/Back"));
  h.Step();
  EXPECT_EQ(shipped->CurrentPageName(), "MainLobby");
  EXPECT_FALSE(h.Find("Lobby/LeftSideBar/WeaponTap/Mark")->activeSelf());
  // Each locked cover shows its tab's warning; the warning's OK closes it.
  const struct {
    const char* cover;
    const char* description;
  } covers[] = {
      {"NoneBodyTap", "WarningDesc_BodyTap"},   {"NoneWheelTap", "WarningDesc_WheelTap"},
      {"NoneToolTap", "WarningDesc_ToolTap"},   {"NoneGeneralTap", "WarningDesc_GeneralTap"},
      {"NoneShopTap", "WarningDesc_ShopTap"},   {"NonePostTap", "WarningDesc_PostTap"},
      {"NoneEventTap", "WarningDesc_EventTap"}, {"NoneAdventureTap", "WarningDesc_AdventureTap"}};
  // The dungeon cover can be in this list because lobby_Tuto7 is not set. Each round closes the
  // warning again, so the next check cannot pass on a pop-up left open.
  for (const auto& c : covers) {
    ASSERT_TRUE(touch.TapObject(std::string("Lobby/LeftSideBar/") + c.cover)) << c.cover;
    h.Step();
    ASSERT_TRUE(h.Find("Lobby/Popups/WarningPop")->activeSelf()) << c.cover;
    EXPECT_EQ(WarningPop::instance->titleText->key, "WarningTitle_Read") << c.cover;
    EXPECT_EQ(WarningPop::instance->descriptionText->key, c.description) << c.cover;
    ASSERT_TRUE(touch.TapObject("Lobby/Popups/WarningPop/Panel/Content/OkBtn")) << c.cover;
    h.Step();
    EXPECT_FALSE(h.Find("Lobby/Popups/WarningPop")->activeSelf()) << c.cover;
  }
  // The owned-items button opens the got-items pop-up's owned list; it closes again.
  user().brandValue_SVH = 12345;
  ASSERT_TRUE(touch.TapObject("Lobby/MoneyView/Items"));
  h.Step();
  ASSERT_TRUE(h.Find("Lobby/Popups/QuestGetItemPop/Pop")->activeSelf());
  ASSERT_TRUE(touch.TapObject("Lobby/Popups/QuestGetItemPop/Pop/Panel/Close"));
  h.Step();
  EXPECT_FALSE(h.Find("Lobby/Popups/QuestGetItemPop/Pop")->activeSelf());
  shipped->OpenWarhornPop();
  h.Step();
  ASSERT_TRUE(touch.TapObject("Lobby/WarhornPop/Panel/Content/OkBtn"));
  h.Step();
  EXPECT_FALSE(h.Find("Lobby/WarhornPop")->activeSelf());
}

}  // namespace
