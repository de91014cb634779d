// A new player's road through the lobby tutorial, in local-save and in server mode, headless and
// by touch: the title, the prologue and the three tutorial stages; the first lobby visit, whose
// chapter highlight leads to stage 1-1's start; then every chain of the tutorial touched
// through, each time on the one highlight the overlay shows: the weapon made, raised and mounted
// on "B2" after 1-1; the body made and equipped and the wheel raised after 1-5; the pistol's tool
// linked, the free tool draw and the tools page after 1-10; the dungeon after 3-5; "Mark" made
// and seated on the right after the first dungeon boss. Stages are skipped as their clears leave
// the record (the map-clear count, the clear result, a boss's drop) and a return to the lobby,
// which grants their first clears; a second run plays 1-1 to its clear with the stand-in player
// and makes the weapon from what that clear gave. Every driven operation goes through, every
// chain ends with the overlay hidden, no cover is left without a highlight to touch, and in
// server mode the user-state row follows the record's flags. kx::Clock is pinned to a Monday.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "equipment/bodies_page.h"
#include "equipment/general_page.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page.h"
#include "equipment/wheels_page.h"
#include "foundation/loading/scene_loading_manager.h"
#include "lobby/lobby_ui.h"
#include "services/server_value.h"
#include "shop/shop_page.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/stage_bot.h"
#include "stage_ui/stage_run.h"
#include "tests/e2e/lobby_e2e_fixture.h"

namespace {

const std::string kOverlay = "Lobby/TutorialPanel";
const std::string kPopups = "Lobby/Popups";
const std::string kGachaResult = kPopups + "/GachaReaction";
constexpr const char* kMadeWeapon = "WP_KMD_002";  // stage 1-1's first-clear pieces
constexpr const char* kTutorialBody = "BD_KMD_03_001";
constexpr const char* kStarterTool = "TO_WP_019";  // the kit's fuel tool, for the pistol

/// One touch of a chain: the highlight that must be the only one shown, the page open after
/// it, the dialogues it plays, what the page underneath must have done, and what the player
/// answers before that (a draw's result).
struct Touch {
  const char* highlight;
  const char* page;
  std::vector<std::string> dialogues;
  std::function<void()> done = [] {};
  std::function<void()> answer = [] {};
};

const InvenItem* ByCode(const std::vector<InvenItem>& items, const std::string& code) {
  const auto it = std::find_if(items.begin(), items.end(),
                               [&code](const InvenItem& i) { return i.itemcode == code; });
  return it != items.end() ? &*it : nullptr;
}

const InvenItem* ById(const std::vector<InvenItem>& items, std::int64_t id) {
  const auto it =
      std::find_if(items.begin(), items.end(), [id](const InvenItem& i) { return i.id == id; });
  return it != items.end() ? &*it : nullptr;
}

/// The entry of the card selected on the page `instance` holds; an empty entry when none is.
template <class Page>
InvenItem Selected(const kx::Ref<Page>& instance) {
  Page* page = instance.Get();
  const ItemBase* card = nullptr;
  if constexpr (std::is_same_v<Page, GeneralPage>)
    card = page != nullptr ? page->selectItem.Get() : nullptr;
  else
    card = page != nullptr ? page->GetSelectItem() : nullptr;
  return card != nullptr ? card->item : InvenItem{};
}

const ConnectKeyData* Slot(const MechaData& machine, const std::string& key) {
  const auto& slots = machine.weaponKeyList;
  const auto it = std::find_if(slots.begin(), slots.end(),
                               [&key](const ConnectKeyData& s) { return s.slotKey == key; });
  return it != slots.end() ? &*it : nullptr;
}

class TutorialRoadE2E : public lobby_e2e::LobbyRunTest {
 protected:
  StateManager& State() { return *Core::STATE(); }
  FirstExample& Flags() { return User().firstExample; }

  // --- the player's answers ----------------------------------------------------------------------

  /// Taps the dialogue's check button when it waits for a tap; true while a dialogue plays.
  bool AnswerDialogue() {
    const DialogueUI* player = DialogueUI::instance.Get();
    if (player == nullptr || !player->playingDialogue) return false;
    if (player->checkBtn && player->checkBtn->enabled() && Shown("DialogueUI/CheckBtn"))
      touch->TapObject("DialogueUI/CheckBtn");
    return true;
  }

  /// Plays the story as a player does (dialogue lines, the control settings, the tutorial
  /// clear's lobby button) until `scene` is loaded.
  bool PlayStoryUntil(const std::string& scene, int maxFrames) {
    return harness->RunUntil(
        [&] {
          if (kx::SceneManager::IsLoaded(scene)) return true;
          if (AnswerDialogue()) return false;
          for (const char* button : {"GameUI/TutoControl/SaveBtn", "GameUI/Clear/LobbyBtn"})
            if (Shown(button)) {
              touch->TapObject(button);
              break;
            }
          return false;
        },
        maxFrames);
  }

  /// Taps through the dialogues and the main page's reward pop-ups until nothing has waited
  /// for the player for thirty frames.
  void Settle() {
    int quiet = 0;
    const bool settled = harness->RunUntil(
        [&] {
          bool waited = AnswerDialogue();
          for (const char* pop : {"StageClearPop", "LevelUpPop"}) {
            const std::string ok = kPopups + "/" + pop + "/Panel/Content/OkBtn";
            if (!waited && Shown(kPopups + "/" + pop)) {
              touch->TapObject(ok);
              waited = true;
            }
          }
          quiet = waited ? 0 : quiet + 1;
          return quiet >= 30;
        },
        60 * 60 * 3);
    ASSERT_TRUE(settled) << "something kept waiting for the player";
  }

  // --- the overlay -------------------------------------------------------------------------------

  /// The scene paths of the overlay's highlights that can be touched now.
  std::vector<std::string> LiveHighlights() {
    std::vector<std::string> out;
    const kx::GameObject* root = harness->Find(kOverlay);
    if (root == nullptr || !root->activeInHierarchy()) return out;
    std::function<void(const kx::Transform*, const std::string&)> walk =
        [&](const kx::Transform* at, const std::string& path) {
          for (std::size_t i = 0; i < at->childCount(); ++i) {
            const kx::GameObject* child = at->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            const std::string here = path + "/" + child->name();
            const auto* button = child->GetComponent<kx::Button>();
            if (button != nullptr && button->interactable) out.push_back(here);
            walk(child->transform(), here);
          }
        };
    walk(root->transform(), kOverlay);
    return out;
  }
  bool OverlayShown() { return Shown(kOverlay); }
  /// A cover panel of the overlay is up.
  bool Covered() {
    for (int n = 1; n <= 5; ++n)
      if (Shown(kOverlay + "/Panel_" + std::to_string(n))) return true;
    return false;
  }
  static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  /// Waits (answering dialogues) until the overlay shows exactly the highlight `name`; its path.
  std::string WaitForHighlight(const std::string& name) {
    std::vector<std::string> live;
    harness->RunUntil(
        [&] {
          if (AnswerDialogue()) return false;
          live = LiveHighlights();
          return live.size() == 1 && NameOf(live[0]) == name;
        },
        150);
    if (live.size() != 1 || NameOf(live[0]) != name) {
      std::string seen;
      for (const std::string& p : live) seen += " " + p;
      ADD_FAILURE() << "waiting for " << name << "; shown:" << (seen.empty() ? " none" : seen)
                    << (Covered() && live.empty() ? " (a cover without a highlight)" : "");
      return "";
    }
    return live[0];
  }

  std::size_t DialogueCount() {
    const GameEventListner* events = GameEventListner::instance.Get();
    return events != nullptr ? events->playedDialogues.size() : 0;
  }
  std::vector<std::string> DialoguesSince(std::size_t from) {
    const GameEventListner* events = GameEventListner::instance.Get();
    if (events == nullptr || from > events->playedDialogues.size()) return {};
    return {events->playedDialogues.begin() + static_cast<std::ptrdiff_t>(from),
            events->playedDialogues.end()};
  }

  /// Touches a chain through: each highlight when it is the one shown (by an input script),
  /// then what it must have driven. `ends`: the overlay is hidden after the last touch.
  void Run(const char* chain, const std::vector<Touch>& touches, bool ends = true) {
    for (std::size_t i = 0; i < touches.size(); ++i) {
      const Touch& t = touches[i];
      SCOPED_TRACE(std::string(chain) + " touch " + std::to_string(i + 1) + ", " + t.highlight);
      const std::string path = WaitForHighlight(t.highlight);
      ASSERT_FALSE(path.empty());
      const std::size_t before = DialogueCount();
      TapByScript({path}, 5);
      t.answer();
      if (::testing::Test::HasFatalFailure()) return;
      Settle();
      if (t.page != nullptr) {
        EXPECT_EQ(LobbyUI::instance->CurrentPageName(), t.page);
      }
      EXPECT_EQ(DialoguesSince(before), t.dialogues);
      t.done();
      if (::testing::Test::HasFatalFailure()) return;
    }
    if (ends) {
      SCOPED_TRACE(chain);
      EXPECT_FALSE(OverlayShown()) << "the chain ends with the overlay hidden";
    }
    EXPECT_EQ(LinesContaining("the tutorial ends here"), 0) << chain << ": a step was refused";
  }

  /// The overlay as a chain's entry leaves it in a lobby just loaded: shown, with `highlight`
  /// the only one, after the entry's dialogues (the scene's listener is new).
  void ExpectEntry(const std::string& highlight, const std::vector<std::string>& dialogues) {
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(DialoguesSince(0), dialogues);
    const std::vector<std::string> live = LiveHighlights();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(NameOf(live[0]), highlight);
  }

  // --- skipping stages ---------------------------------------------------------------------------

  /// Back in the lobby after `stage` as a clear leaves the record: the clear result, the scene
  /// last played and (for a chapter stage) the map-clear count at `clears`; the lobby grants the
  /// first clears and runs its progress check.
  void ReturnFrom(const std::string& stage, int clears) {
    StateManager& state = State();
    if (clears > 0) {
      state.user.mainQuest.nowMapClearCount = clears;
      state.PushQuestCount();
    }
    state.SetCurrentPlayScene(stage);
    state.isStageClear = true;
    const kx::Ref<LobbyUI> left = LobbyUI::instance;
    SceneLoadingManager* loading = Core::LOADING();
    ASSERT_NE(loading, nullptr);
    // A stage just started finishes its own load first.
    ASSERT_TRUE(harness->RunUntil([loading] { return !loading->IsLoading(); }, 1800));
    loading->StartRoutine(loading->SceneLoadingWithAsync("Lobby"));
    ASSERT_TRUE(harness->RunUntil([&] { return !left && LobbyUI::instance; }, 1800));
    ASSERT_TRUE(MainPageSettled());
    Settle();
  }

  // --- the server ------------------------------------------------------------------------------

  /// Server mode: the player's user-state row holds the record's tutorial flags.
  void ExpectUserStateRow(const std::string& when) {
    if (!GetParam()) return;
    SCOPED_TRACE(when);
    const kx::svc::Reply reply =
        Core::BM()->services()->Server().Tables().Get("UserState_table", kx::svc::Where(), 10, "");
    ASSERT_TRUE(reply.IsSuccess());
    ASSERT_EQ(reply.Body()["rows"].size(), 1u);
    const auto& row = reply.Body()["rows"][0];
    using F = FirstExample;
    std::vector<std::pair<std::string, bool F::*>> columns = {
        {"prologTuto", &F::prolog_Tuto},
        {"firstToolGacha", &F::firstToolGacha},
        {"firstAdventureBoosKill", &F::firstAdventureBoosKill},
        {"firstMarkPieceDrop", &F::firstMarkPieceDrop}};
    bool F::*const steps[] = {&F::lobby_Tuto0, &F::lobby_Tuto1, &F::lobby_Tuto2,
                              &F::lobby_Tuto3, &F::lobby_Tuto4, &F::lobby_Tuto5,
                              &F::lobby_Tuto6, &F::lobby_Tuto7, &F::lobby_Tuto8};
    for (std::size_t i = 0; i < std::size(steps); ++i)
      columns.emplace_back("lobbyTuto" + std::to_string(i), steps[i]);
    for (const auto& [column, flag] : columns)
      EXPECT_EQ(ServerValue::Flag(row, column), std::optional<bool>(Flags().*flag)) << column;
  }

  // --- the chains every road takes -------------------------------------------------------------

  /// The first visit's chapter highlight and its chain, through 1-1's pop-up to its start.
  void FirstStageChain() {
    ExpectEntry("ChapterBtn", {"Lobby_Tuto1"});
    Run("first stage",
        {{"ChapterBtn", "ChapterPage", {}},
         {"StageBtn",
          "ChapterPage",
          {"Lobby_Tuto2"},
          [&] {
            EXPECT_TRUE(Shown(kPopups + "/StageSelectPop"));
            EXPECT_EQ(LobbyUI::instance->selectStage, "Chapter_1_1");
          }},
         {"StartBtn",
          nullptr,
          {},
          [&] {
            EXPECT_TRUE(Flags().prolog_Tuto);
            EXPECT_TRUE(Flags().lobby_Tuto1);
          }}},
        /*ends=*/false);
    ASSERT_FALSE(HasFatalFailure());
    ExpectUserStateRow("stage 1-1 started");
    ASSERT_TRUE(LoadedScene("Chapter_1_1", 900));
  }

  /// After 1-1: a weapon made from the clear's pieces, raised once and mounted on "B2" beside
  /// the starter pistol, which keeps "C".
  void WeaponChain() {
    ExpectEntry("WP_PageBtn", {"Weapon_Tuto1"});
    UserData& u = User();
    pistol = u.assembleData.weaponKeyList.at(0).weaponData.id;
    std::int64_t made = 0;
    Run("weapon making",
        {{"WP_PageBtn", "WeaponsPage", {}},
         {"WP_MakingItemBtn",
          "WeaponsPage",
          {"Weapon_Tuto2"},
          [&] { EXPECT_EQ(Selected(WeaponsPage::instance).itemcode, kMadeWeapon); }},
         {"WP_MakingBtn",
          "WeaponsPage",
          {"Weapon_Tuto3"},
          [&] {
            const InvenItem* weapon = ByCode(u.invenWeaponItems, kMadeWeapon);
            ASSERT_NE(weapon, nullptr) << "made";
            made = weapon->id;
            EXPECT_TRUE(Shown(kPopups + "/MakingPop"));
          }},
         {"MakingCancleBtn",
          "WeaponsPage",
          {},
          [&] { EXPECT_FALSE(Shown(kPopups + "/MakingPop")); }},
         {"WP_UpgradeItemBtn",
          "WeaponsPage",
          {},
          [&] { EXPECT_EQ(Selected(WeaponsPage::instance).id, made); }},
         {"WP_UpgradeBtn",
          "WeaponsPage",
          {"Weapon_Tuto4"},
          [&] { EXPECT_EQ(ById(u.invenWeaponItems, made)->level, 2) << "upgraded"; }},
         {"StatusCancleBtn",
          "WeaponsPage",
          {},
          [&] { EXPECT_FALSE(Shown(kPopups + "/StatusPop")); }},
         {"WP_EquipBtn", "WeaponsPage", {}},
         {"WP_ToggleBtn", "WeaponsPage", {"Weapon_Tuto5"}, [&] {
            const ConnectKeyData* back = Slot(u.assembleData, "B2");
            ASSERT_NE(back, nullptr) << "equipped on B2";
            EXPECT_EQ(back->weaponData.id, made);
            ASSERT_NE(Slot(u.assembleData, "C"), nullptr);
            EXPECT_EQ(Slot(u.assembleData, "C")->weaponData.id, pistol);
          }}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Flags().lobby_Tuto2);
    ExpectUserStateRow("after the weapon chain");
  }

  /// The starter pistol's inventory id.
  std::int64_t pistol = 0;
};

TEST_P(TutorialRoadE2E, ANewPlayerFollowsEveryChainFromTheTitle) {
  const bool server = GetParam();

  // Title -> prologue -> the three tutorial stages -> the lobby, as a new player.
  Boot(server);
  if (server)
    FirstLoginThroughTheTitle("Pilot");
  else
    ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  TapByScript({"Canvas/Touch"}, 2);
  ASSERT_TRUE(LoadedScene("Prolog"));
  ASSERT_TRUE(PlayStoryUntil("Lobby", 60 * 60 * 14));
  UserData& u = User();  // the holder lives as long as the run
  ASSERT_TRUE(MainPageSettled());
  Settle();

  FirstStageChain();
  ASSERT_FALSE(HasFatalFailure());
  // 1-1 as its clear leaves the record (the other test plays it).
  Settle();
  ReturnFrom("Chapter_1_1", 1);
  ASSERT_FALSE(HasFatalFailure());
  WeaponChain();
  ASSERT_FALSE(HasFatalFailure());

  // After 1-5, with row 2's 60 stones: the tutorial body made and equipped, the wheel raised.
  const std::int64_t kmd = u.brandValue_KMD;
  ReturnFrom("Chapter_1_5", 5);
  ASSERT_FALSE(HasFatalFailure());
  ExpectEntry("BD_PageBtn", {"Body_Tuto1"});
  EXPECT_GE(u.brandValue_KMD, kmd + 60);
  const std::int64_t wheel = u.invenWheelItems.at(0).id;
  const int wheelLevel = u.invenWheelItems.at(0).level;
  Run("body and wheel",
      {{"BD_PageBtn", "BodiesPage", {}},
       {"BD_MakingItemBtn",
        "BodiesPage",
        {"Body_Tuto2"},
        [&] { EXPECT_EQ(Selected(BodiesPage::instance).itemcode, kTutorialBody); }},
       {"BD_MakingBtn",
        "BodiesPage",
        {"Body_Tuto3"},
        [&] {
          const InvenItem* body = ByCode(u.invenBodyItems, kTutorialBody);
          ASSERT_NE(body, nullptr);
          EXPECT_TRUE(body->isCompleteItem) << "made";
        }},
       {"MakingCancleBtn", "BodiesPage", {}},
       {"BD_SelectBtn",
        "BodiesPage",
        {},
        [&] { EXPECT_EQ(Selected(BodiesPage::instance).itemcode, kTutorialBody); }},
       {"BD_EquipBtn",
        "BodiesPage",
        {"Body_Tuto4"},
        [&] {
          EXPECT_EQ(u.assembleData.bodyData.key, kTutorialBody) << "equipped";
          EXPECT_NE(Slot(u.assembleData, "B2"), nullptr) << "the new body keeps the back mount";
        }},
       {"WH_PageBtn", "WheelsPage", {}},
       {"WH_UpgradeItemBtn",
        "WheelsPage",
        {"Body_Tuto5"},
        [&] { EXPECT_EQ(Selected(WheelsPage::instance).id, wheel); }},
       {"WH_UpgradeBtn", "WheelsPage", {"Body_Tuto6"}, [&] {
          harness->Step(60);  // the upgrade's reaction
          EXPECT_EQ(ById(u.invenWheelItems, wheel)->level, wheelLevel + 1) << "upgraded";
        }}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Flags().lobby_Tuto3);
  ExpectUserStateRow("after the body and wheel chain");

  // After 1-10: the kit's tool linked to the pistol; the free tool draw; the tools page.
  ReturnFrom("Chapter_1_10", 10);
  ASSERT_FALSE(HasFatalFailure());
  ExpectEntry("WP_PageBtn", {"Shop_Tuto1"});
  const InvenItem* tool = ByCode(u.invenToolItems, kStarterTool);
  ASSERT_NE(tool, nullptr);
  const std::int64_t toolId = tool->id;
  EXPECT_FALSE(tool->isLinkTool);
  const std::size_t toolsBefore = u.invenToolItems.size();
  const std::int64_t cash = u.cash;
  Run("tool link",
      {{"WP_PageBtn", "WeaponsPage", {}},
       {"WP_ToolItemBtn",
        "WeaponsPage",
        {},
        [&] {
          EXPECT_EQ(Selected(WeaponsPage::instance).id, pistol) << "the first equipped weapon";
        }},
       {"WP_ToolPageBtn",
        "WeaponsPage",
        {},
        [&] { EXPECT_TRUE(Shown("Lobby/Pages/WeaponsPage/Content/ToolEquipPage")); }},
       {"TO_ItemBtn", "WeaponsPage", {}},
       {"TO_SelectBtn",
        "WeaponsPage",
        {"Shop_Tuto2"},
        [&] {
          EXPECT_EQ(ById(u.invenWeaponItems, pistol)->linkTools[0], toolId) << "linked";
          EXPECT_TRUE(ById(u.invenToolItems, toolId)->isLinkTool);
        }},
       // The main page's check runs again (row 4) and shows the shop highlight.
       {"BackBtn", "MainLobby", {}, [&] { EXPECT_TRUE(Flags().lobby_Tuto5); }}},
      /*ends=*/false);
  ASSERT_FALSE(HasFatalFailure());
  ExpectUserStateRow("after the tool link");
  Run("first draw",
      {{"Shop_PageBtn", "ShopPage", {}},
       {"Shop_GachaTapBtn", "ShopPage", {}},
       {"Shop_ToggleBtn", "ShopPage", {"Shop_Tuto3"}},
       // The draw's end shows the back highlight.
       {"Shop_GachaStarBtn",
        "ShopPage",
        {"Shop_Tuto4"},
        [&] {
          EXPECT_TRUE(Flags().firstToolGacha);
          ASSERT_EQ(u.invenToolItems.size(), toolsBefore + 1) << "drawn";
          EXPECT_TRUE(u.invenToolItems.back().itemcode.starts_with("TO_")) << "from the tools";
          EXPECT_EQ(u.cash, cash) << "free";
        },
        [&] {
          // The draw's result, as a player goes through it.
          ASSERT_TRUE(Shown(kGachaResult)) << "the free tool draw started";
          TapByScript({kGachaResult + "/SkipBtn"}, 5);
          ASSERT_TRUE(
              harness->RunUntil([this] { return Interactable(kGachaResult + "/EndBtn"); }, 900));
          TapByScript({kGachaResult + "/EndBtn"}, 5);
          ASSERT_TRUE(harness->RunUntil([] { return !ShopPage::instance->gachaCheck; }, 60));
        }},
       // Row 5 starts the tools-page chain at once.
       {"Shop_BackBtn", "MainLobby", {}, [&] { EXPECT_TRUE(Flags().lobby_Tuto6); }},
       {"Tool_PageBtn", "ToolsPage", {"Shop_Tuto5"}}});
  ASSERT_FALSE(HasFatalFailure());
  ExpectUserStateRow("after the first draw and the tools page");

  // After 3-5: the dungeon tab.
  ReturnFrom("Chapter_3_5", 25);
  ASSERT_FALSE(HasFatalFailure());
  ExpectEntry("AdventureBtn", {"Dungeon_Tuto1"});
  Run("dungeon", {{"AdventureBtn", "AdventurePage", {"Dungeon_Tuto2"}}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Flags().lobby_Tuto7);
  ExpectUserStateRow("after the dungeon chain");

  // The first dungeon boss's drop as its stage leaves it: the boss flag, the "Mark" pieces flag
  // and the 30 pieces the clear grants.
  Flags().firstAdventureBoosKill = true;
  State().PushUserState("firstAdventureBoosKill", true);
  Flags().firstMarkPieceDrop = true;
  State().PushUserState("firstMarkPieceDrop", true);
  State().AddGeneralItem("Mark", State().NewItemId(), 30);
  const std::int64_t mark = ByCode(u.invenGeneralItems, "Mark")->id;
  ReturnFrom("Stage_1_1", 0);
  ASSERT_FALSE(HasFatalFailure());
  ExpectEntry("GE_PageBtn", {"General_Tuto1"});
  const std::int64_t nuts = u.gold;
  Run("general", {{"GE_PageBtn",
                   "GeneralPage",
                   {},
                   [&] {
                     EXPECT_TRUE(Flags().lobby_Tuto8);
                     EXPECT_EQ(u.gold, nuts + 30000) << "the general stage's gift";
                   }},
                  {"GE_ItemBtn",
                   "GeneralPage",
                   {},
                   [&] { EXPECT_EQ(Selected(GeneralPage::instance).id, mark); }},
                  {"GE_MakingBtn",
                   "GeneralPage",
                   {"General_Tuto2"},
                   [&] { EXPECT_TRUE(ById(u.invenGeneralItems, mark)->isCompleteItem) << "made"; }},
                  {"MakingCancleBtn", "GeneralPage", {}},
                  {"GE_ItemBtn2",
                   "GeneralPage",
                   {},
                   [&] { EXPECT_EQ(Selected(GeneralPage::instance).id, mark); }},
                  {"GE_EquipBtn", "GeneralPage", {}},
                  {"GE_SlotBtn", "GeneralPage", {"General_Tuto3"}, [&] {
                     EXPECT_EQ(u.assembleData.generalDataR.id, mark) << "seated on the right";
                     EXPECT_EQ(u.assembleData.generalDataL.key, "Stella");
                   }}});
  ASSERT_FALSE(HasFatalFailure());
  ExpectUserStateRow("after the general chain");

  // Back on the main page nothing is due any more: no overlay, no second gift.
  const std::int64_t left = u.gold;
  TapByScript({"Lobby/Pages/GeneralPage/Back"}, 10);
  ASSERT_TRUE(MainPageSettled());
  Settle();
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(u.gold, left);
  if (server) {
    // The game server holds every item the road made, drew or was given.
    for (const auto& [table, items] : {std::pair{"WeaponItem_table", &u.invenWeaponItems},
                                       std::pair{"BodyItem_table", &u.invenBodyItems},
                                       std::pair{"WheelItem_table", &u.invenWheelItems},
                                       std::pair{"ToolItem_table", &u.invenToolItems},
                                       std::pair{"GeneralItem_table", &u.invenGeneralItems}}) {
      std::vector<std::int64_t> ids;
      for (const InvenItem& item : *items) ids.push_back(item.id);
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ServerIds(table), ids) << table;
    }
  }

  // Every tab is open at the end.
  for (const char* tab :
       {"Weapon", "Body", "Wheel", "Tool", "General", "Shop", "Post", "Event", "Adventure"}) {
    const std::string bar = "Lobby/LeftSideBar/";
    EXPECT_TRUE(Shown(bar + tab + "Tap")) << tab;
    EXPECT_FALSE(Shown(bar + "None" + tab + "Tap")) << tab;
  }
  EXPECT_TRUE(Interactable("Lobby/LeftSideBar/AdventureTap"));
}

// Stage 1-1 played to its clear by the stand-in player with the starter machine: its first
// clear hands the weapon chain what it makes and raises.
TEST_P(TutorialRoadE2E, StageOneOnePlayedToItsClearHandsTheWeaponChainItsPieces) {
  Boot(GetParam(), /*tutorial=*/false);
  if (GetParam())
    FirstLoginThroughTheTitle("Pilot");
  else
    ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  TapByScript({"Canvas/Touch"}, 2);
  ASSERT_TRUE(LoadedScene("Lobby"));
  ASSERT_TRUE(MainPageSettled());
  Settle();
  FirstStageChain();
  ASSERT_FALSE(HasFatalFailure());

  harness->SetFrameSeconds(0.02);
  kx::GameObject* runner = kx::GameObject::Create("StageRun");
  auto* run = runner->AddComponent<StageRunMonitor>();
  runner->AddComponent<StageBot>();
  ASSERT_TRUE(harness->RunUntil([&] { return run->Ended(); }, 20000)) << "the stage ends";
  ASSERT_EQ(run->outcome, StageOutcome::Clear);
  ASSERT_TRUE(WaitShown("GameUI/Clear/LobbyBtn", 600));
  harness->Step(30);
  TapByScript({"GameUI/Clear/LobbyBtn"}, 5);
  ASSERT_TRUE(LoadedScene("Lobby", 1800));
  ASSERT_TRUE(MainPageSettled());
  Settle();

  WeaponChain();
}

INSTANTIATE_TEST_SUITE_P(BothModes, TutorialRoadE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace
