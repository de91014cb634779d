// The tutorial progress check at the main page's opening, on the shipped lobby: the new player's
// first visit, the stage table (one row per run, each row's tabs, dialogue, flag, gift, columns
// and overlay entry), the save and quest-count write on every run, and the general stage's gift
// granted once however often its row runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/saves/save_load_data.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "state/state_manager.h"
#include "tests/lobby/tutorial_fixture.h"

namespace {

using lobby_test::TutorialTest;
using Names = std::vector<std::string>;
using F = FirstExample;
using L = LobbyUI;
using TabField = kx::Ref<kx::GameObject> LobbyUI::*;

struct Tab {
  const char* name;
  TabField tab;
  TabField cover;
};
// The tabs the check may unlock; the dungeon tab has only its cover to show it.
const std::vector<Tab>& Tabs() {
  static const std::vector<Tab> tabs{
      {"weapon", &L::objWeaponTap, &L::objNoneWeaponTap},
      {"body", &L::objBodyTap, &L::objNoneBodyTap},
      {"wheel", &L::objWheelTap, &L::objNoneWheelTap},
      {"shop", &L::objShopTap, &L::objNoneShopTap},
      {"tool", &L::objToolTap, &L::objNoneToolTap},
      {"general", &L::objGeneralTap, &L::objNoneGeneralTap},
      {"post", &L::objPostTap, &L::objNonePostTap},
      {"event", &L::objEventTap, &L::objNoneEventTap},
      {"dungeon", nullptr, &L::objNoneAdventureTap},
  };
  return tabs;
}

class TutorialCheckTest : public TutorialTest {
 protected:
  /// Runs the check as the main page's entry does and lets it end.
  void Check() {
    MarkLog();
    rows.clear();
    LobbyUI::instance->StartRoutine(LobbyUI::instance->TutorialDialogueCheck());
    h->Step(2);
  }
  /// Locks every tab again (tab hidden, cover shown).
  void LockTabs() {
    LobbyUI* lobby = LobbyUI::instance.Get();
    for (const Tab& t : Tabs()) {
      ASSERT_TRUE(lobby->*t.cover) << t.name;
      if (t.tab != nullptr) {
        ASSERT_TRUE(lobby->*t.tab) << t.name;
        (lobby->*t.tab)->SetActive(false);
      }
      (lobby->*t.cover)->SetActive(true);
    }
  }
  Names UnlockedTabs() const {
    Names out;
    for (const Tab& t : Tabs()) {
      const bool coverOff = !(LobbyUI::instance.Get()->*t.cover)->activeSelf();
      const bool tabOn = t.tab == nullptr || (LobbyUI::instance.Get()->*t.tab)->activeSelf();
      if (coverOff && tabOn) out.push_back(t.name);
    }
    return out;
  }
  /// Everything the table reads, set to `flags` and `clears` only.
  void SetProgress(const std::vector<bool F::*>& flags, const std::vector<int>& chapter1Clears,
                   bool chapter3Stage5) {
    F& f = state->user.firstExample;
    for (bool F::*flag : {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4,
                          &F::lobby_Tuto5, &F::lobby_Tuto6, &F::lobby_Tuto7, &F::lobby_Tuto8,
                          &F::firstToolGacha, &F::firstMarkPieceDrop})
      f.*flag = false;
    f.chapter1_Clear = {};
    f.chapter3_Clear = {};
    for (bool F::*flag : flags) f.*flag = true;
    for (int stage : chapter1Clears) f.chapter1_Clear[static_cast<std::size_t>(stage - 1)] = true;
    f.chapter3_Clear[4] = chapter3Stage5;
  }
};

TEST_F(TutorialCheckTest, TheFirstVisitMarksTheKitSeenAndShowsTheChapterHighlight) {
  Enter();
  RecordRows();
  state->user.invenWheelItems.clear();  // an entry that is not there is not marked
  for (auto* list : {&state->user.invenWeaponItems, &state->user.invenBodyItems})
    for (InvenItem& item : *list) item.isNewCheck = false;
  Check();
  ASSERT_FALSE(state->user.invenWeaponItems.empty());
  ASSERT_FALSE(state->user.invenBodyItems.empty());
  EXPECT_TRUE(state->user.invenWeaponItems.front().isNewCheck);
  EXPECT_TRUE(state->user.invenBodyItems.front().isNewCheck);
  EXPECT_EQ(
      rows,
      (Names{"item WeaponItem_table " + state->user.invenWeaponItems.front().itemcode + " seen",
             "item BodyItem_table " + state->user.invenBodyItems.front().itemcode + " seen",
             "questCount"}));
  EXPECT_EQ(Dialogues(), Names{"Lobby_Tuto1"});
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Shown(), (Names{"objPanel_3", "objChapterBtn"}));
  EXPECT_TRUE(Saved().has_value());
}

// At most one row per run, the first due; within it: tabs, dialogue, flag, gift, columns,
// overlay entry. Every run ends with a save and the quest count.
TEST_F(TutorialCheckTest, StageTable) {
  Enter();
  RecordRows();
  struct Case {
    const char* name;
    std::vector<bool F::*> flags;
    std::vector<int> chapter1Clears;
    bool chapter3Stage5;
    Names tabs;
    Names dialogues;
    bool F::*flagSet;  // null: none
    Names rows;        // the rows sent, "asset" lines with the gift's effect
    Names shown;       // the overlay afterwards; empty: hidden
  };
  const std::string gold = std::to_string(state->user.gold);
  const std::string kmd60 = std::to_string(state->user.brandValue_KMD + 60);
  const std::vector<Case> cases{
      {"nothing due", {&F::lobby_Tuto1}, {}, false, {}, {}, nullptr, {"questCount"}, {}},
      {"row 1: after 1-1",
       {&F::lobby_Tuto1},
       {1},
       false,
       {"weapon"},
       {"Weapon_Tuto1"},
       &F::lobby_Tuto2,
       {"lobbyTuto2=true", "questCount"},
       {"objPanel_1", "objWP_PageBtn"}},
      {"row 1 before row 2 when both are cleared",
       {&F::lobby_Tuto1},
       {1, 5},
       false,
       {"weapon"},
       {"Weapon_Tuto1"},
       &F::lobby_Tuto2,
       {"lobbyTuto2=true", "questCount"},
       {"objPanel_1", "objWP_PageBtn"}},
      {"row 2: after 1-5, with its stones",
       {&F::lobby_Tuto1, &F::lobby_Tuto2},
       {1, 5},
       false,
       {"body", "wheel", "post", "event"},
       {"Body_Tuto1"},
       &F::lobby_Tuto3,
       {"asset gold=" + gold + " kmd=" + kmd60, "asset gold=" + gold + " kmd=" + kmd60,
        "lobbyTuto3=true", "questCount"},
       {"objPanel_1", "objBD_PageBtn"}},
      {"row 3: after 1-10",
       {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3},
       {1, 5, 10},
       false,
       {"weapon", "shop", "tool"},
       {"Shop_Tuto1"},
       &F::lobby_Tuto4,
       {"lobbyTuto4=true", "questCount"},
       {"objPanel_1", "objWP_PageBtn"}},
      {"row 4: back before the draw",
       {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4},
       {1, 5, 10},
       false,
       {},
       {},
       &F::lobby_Tuto5,
       {"lobbyTuto5=true", "questCount"},
       {"objPanel_3", "objShop_PageBtn"}},
      {"row 5: back after the draw",
       {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4, &F::lobby_Tuto5,
        &F::firstToolGacha},
       {1, 5, 10},
       false,
       {},
       {},
       &F::lobby_Tuto6,
       {"lobbyTuto6=true", "questCount"},
       {"objPanel_1", "objTool_PageBtn"}},
      {"the draw made outside the chain: neither 4 nor 5, row 6 next",
       {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4, &F::firstToolGacha},
       {1, 5, 10},
       true,
       {"dungeon"},
       {"Dungeon_Tuto1"},
       &F::lobby_Tuto7,
       {"lobbyTuto7=true", "questCount"},
       {"objPanel_3", "objAdventureBtn"}},
      {"row 7: Mark's first pieces; no gift here",
       {&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4, &F::lobby_Tuto5,
        &F::lobby_Tuto6, &F::lobby_Tuto7, &F::firstToolGacha, &F::firstMarkPieceDrop},
       {1, 5, 10},
       true,
       {"general"},
       {"General_Tuto1"},
       nullptr,
       {"questCount"},
       {"objPanel_1", "objGE_PageBtn"}},
  };
  const std::int32_t gold0 = state->user.gold;
  const std::int64_t kmd0 = state->user.brandValue_KMD;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetProgress(c.flags, c.chapter1Clears, c.chapter3Stage5);
    state->user.gold = gold0;
    state->user.brandValue_KMD = kmd0;
    LockTabs();
    for (const auto& [field, name] : lobby_test::OverlayObjects())
      (overlay->*field)->SetActive(field == &TutorialRoutine::objWP_None);
    overlay->gameObject()->SetActive(false);
    const FirstExample before = state->user.firstExample;
    std::filesystem::remove(SaveLoadData::PathOf(SaveLoadData::dataFile));
    Check();
    EXPECT_EQ(UnlockedTabs(), c.tabs);
    EXPECT_EQ(Dialogues(), c.dialogues);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(OverlayShown(), !c.shown.empty());
    if (!c.shown.empty()) {
      EXPECT_EQ(Shown(), c.shown);
    }
    EXPECT_EQ(state->user.gold, gold0) << "no nuts from the check";
    // Only the row's own flag changes.
    FirstExample expected = before;
    if (c.flagSet != nullptr) expected.*c.flagSet = true;
    EXPECT_EQ(state->user.firstExample.lobby_Tuto2, expected.lobby_Tuto2);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto3, expected.lobby_Tuto3);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto4, expected.lobby_Tuto4);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto5, expected.lobby_Tuto5);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto6, expected.lobby_Tuto6);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto7, expected.lobby_Tuto7);
    EXPECT_EQ(state->user.firstExample.lobby_Tuto8, expected.lobby_Tuto8);
    // Saved on every run, with what the row changed.
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->firstExample.lobby_Tuto3, state->user.firstExample.lobby_Tuto3);
    EXPECT_EQ(Saved()->brandValue_KMD, state->user.brandValue_KMD);
  }
}

TEST_F(TutorialCheckTest, RowsRunOnePerOpeningInTheirOrder) {
  Enter();
  SetProgress({&F::lobby_Tuto1}, {1, 5}, false);
  Check();
  EXPECT_EQ(Dialogues(), Names{"Weapon_Tuto1"});
  Check();
  EXPECT_EQ(Dialogues(), Names{"Body_Tuto1"});
  Check();
  EXPECT_EQ(Dialogues(), Names{});
}

TEST_F(TutorialCheckTest, TheBodyStagesStonesAreSavedWithTheFileInLocalSaveMode) {
  Enter();
  state->SetServerSync(nullptr);
  SetProgress({&F::lobby_Tuto1, &F::lobby_Tuto2}, {1, 5}, false);
  const std::int64_t kmd0 = state->user.brandValue_KMD;
  Check();
  EXPECT_EQ(state->user.brandValue_KMD, kmd0 + 60);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->brandValue_KMD, kmd0 + 60);
  EXPECT_TRUE(Saved()->firstExample.lobby_Tuto3);
}

// Until the general page is opened every main-page opening plays the general stage again, but
// its 30000 nuts come once, with the flag the general page writes, also across a relaunch.
TEST_F(TutorialCheckTest, TheGeneralStagesGiftIsGrantedOnceThoughItsRowRepeats) {
  RecordRows();
  SetProgress({&F::lobby_Tuto1, &F::lobby_Tuto2, &F::lobby_Tuto3, &F::lobby_Tuto4, &F::lobby_Tuto5,
               &F::lobby_Tuto6, &F::lobby_Tuto7, &F::firstToolGacha, &F::firstMarkPieceDrop},
              {1, 5, 10}, true);
  Enter();
  const std::int32_t gold0 = state->user.gold;
  for (int opening = 0; opening < 5; ++opening) {
    SCOPED_TRACE(opening);
    OpenPage("ChapterPage");
    MarkLog();
    OpenPage("MainLobby");
    EXPECT_EQ(Dialogues(), Names{"General_Tuto1"});
    EXPECT_EQ(state->user.gold, gold0);
  }
  OpenPage("GeneralPage");
  EXPECT_TRUE(state->user.firstExample.lobby_Tuto8);
  EXPECT_EQ(state->user.gold, gold0 + TutorialRoutine::kGeneralStageNuts);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->gold, gold0 + TutorialRoutine::kGeneralStageNuts);
  MarkLog();
  OpenPage("MainLobby");
  EXPECT_EQ(Dialogues(), Names{});
  // A relaunch from the file: the stage is over and the gift stays single.
  ASSERT_TRUE(Saved().has_value());
  state->user = *Saved();
  LoadLobby();
  OpenPage("GeneralPage");
  OpenPage("MainLobby");
  EXPECT_EQ(state->user.gold, gold0 + TutorialRoutine::kGeneralStageNuts);
}

}  // namespace
