// The lobby tutorial overlay on the shipped lobby with scripted pages: each chain touch by touch
// (what it drives, the page open, the overlay after it, the dialogues), the outcome rule (Done
// moves on, Busy keeps the highlight, any refusal ends the chain with the overlay hidden), the
// page button by chain, the mirror grids, the tweens of hidden highlights and the timed status
// highlight.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/grid_layout_group.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_links.h"
#include "lobby/tutorial_routine.h"
#include "state/state_manager.h"
#include "tests/lobby/tutorial_fixture.h"

namespace {

using lobby_test::TutorialTest;
using T = TutorialRoutine;
using Names = std::vector<std::string>;

/// One touch of a chain and what must hold after it.
struct Touch {
  // Label put into the failure trace, so a broken expectation names the touch it came from.
  const char* name;
  // Called with the live overlay; usually built by Op or Page below.
  std::function<void(TutorialRoutine&)> touch;
  // The exact calls made to the pages during this touch, in order. Picks count as well as clicks,
  // and an empty list means the touch must drive nothing.
  Names calls;
  const char* page;  // the current page afterwards
  // Compared as a whole and in order. These are the objects' own states: a chain's last touch can
  // list a panel and a frame here while the overlay that holds them is hidden.
  Names shown;       // panels, frames and highlights shown afterwards
  bool overlay;      // the overlay shown afterwards
  Names dialogues;
  // Zero gives the usual four frames. Set it when the expected highlight comes on a timer, as
  // after the weapon upgrade.
  float waitSeconds = 0.0f;  // time let pass before the checks
};

// Wraps a step without arguments. The member pointer is captured by value, so the result can be
// kept in a table and run later on whichever overlay it is given.
std::function<void(TutorialRoutine&)> Op(void (TutorialRoutine::*op)()) {
  return [op](TutorialRoutine& t) { (t.*op)(); };
}
// Keeps only the pointer, so the key must outlive the touch; the tables pass string literals.
std::function<void(TutorialRoutine&)> Page(const char* key) {
  return [key](TutorialRoutine& t) { t.PageBtn(key); };
}

// Base of the chain tests. A chain is run on one overlay from start to end, so each touch begins
// from the state the one before it left.
class TutorialRoutineTest : public TutorialTest {
 protected:
  // Marks tutorial steps as already done. The tests call it before Enter(), because opening the
  // main page reads these flags and may set the next one. It only sets flags and clears none.
  void SetFlags(std::initializer_list<bool FirstExample::*> flags) {
    for (bool FirstExample::*flag : flags) state->user.firstExample.*flag = true;
  }

  /// Runs the touches in order, checking each.
  void RunChain(const std::vector<Touch>& touches) {
    // Checks are expectations, not assertions, so a failed touch does not stop the chain. Since
    // later touches build on it, the first failure reported is the one to look at.
    for (const Touch& t : touches) {
      SCOPED_TRACE(t.name);
      // Starts the log afresh, so the calls and dialogues compared below belong to this touch
      // alone.
      MarkLog();
      t.touch(*overlay);
      // Frames last 0.1 s here: a wait of 1.0 gives 10 + 1 = 11 frames, or 1.1 s, the extra frame
      // taking it past the moment waited for. Without a wait, four frames (0.4 s) let the page
      // change and the highlights settle.
      h->Step(t.waitSeconds > 0 ? static_cast<int>(t.waitSeconds * 10) + 1 : 4);
      EXPECT_EQ(calls, t.calls);
      EXPECT_EQ(CurrentPage(), t.page);
      EXPECT_EQ(Shown(), t.shown);
      EXPECT_EQ(OverlayShown(), t.overlay);
      EXPECT_EQ(Dialogues(), t.dialogues);
    }
  }
  void SetUp() override {
    TutorialTest::SetUp();
    // Comes after the base SetUp, which has to run first to prepare the harness. RunChain's
    // conversion of seconds to frames and the counts in the timed test rely on this frame length.
    h->SetFrameSeconds(0.1);
  }
};

// Checks what is saved as well as what is shown: the chapter step must write the state to the
// file, and the start step must write both flags, in order.
TEST_F(TutorialRoutineTest, FirstStageStartOpensTheChapterAndStartsStageOneWithBothFlags) {
  RecordRows();
  Enter();
  overlay->Tuto_Start();
  EXPECT_EQ(Shown(), (Names{"objPanel_3", "objChapterBtn"}));
  state->user.gold += 1;  // seen in the file only if the chapter step saves
  RunChain({
      {"chapter", Op(&T::ChapterBtn), {}, "ChapterPage", {"objPanel_3", "objStageBtn"}, true, {}},
  });
  // An assertion, because the next line dereferences the saved state.
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->gold, state->user.gold);
  RunChain({
      {"stage",
       Op(&T::StageBtn),
       {},
       "ChapterPage",
       {"objPanel_3", "objStartBtn"},
       true,
       {"Lobby_Tuto2"}},
  });
  EXPECT_EQ(LobbyUI::instance->selectStage, "Chapter_1_1");
  // Cleared again so that the start step itself has to set it; otherwise a flag left from before
  // would satisfy the check below.
  state->user.firstExample.prolog_Tuto = false;
  // Drops the rows recorded so far, so that indexes 0 and 1 below are the first rows written by
  // the start step.
  rows.clear();
  overlay->StartBtn();
  const FirstExample& f = state->user.firstExample;
  EXPECT_TRUE(f.prolog_Tuto);
  EXPECT_TRUE(f.lobby_Tuto1);
  // At least two, not exactly two: rows written after the flags are allowed. It also guards the
  // two index reads.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "prologTuto=true");
  EXPECT_EQ(rows[1], "lobbyTuto1=true");
  EXPECT_TRUE(LobbyUI::instance->isGameStart);
  EXPECT_FALSE(On(&T::objStartBtn));
}

// Follows the weapon chain from the page button to the equipped slot. The card is picked twice for
// each card step: once when the highlight is placed over it, and again when it is touched, right
// before the click. Parts resolve to id 101 and the made weapon to 202, so the clicks show which
// pick was used.
TEST_F(TutorialRoutineTest, WeaponMakingChain) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2});
  Enter();
  // Starts the chain directly, without clearing a stage first.
  overlay->Tuto_1_1_Clear();
  EXPECT_EQ(Shown(), (Names{"objPanel_1", "objWP_PageBtn"}));
  // What is still active after the last touch, when the highlight is gone and the overlay itself
  // is hidden.
  const Names frame{"objPanel_2", "objWP_ScrollViewFrame"};
  RunChain({
      {"page",
       Page("WeaponsPage"),
       {"ClosePageFirstPopUp(WeaponsPage)", "PickWeaponPartsId()"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_MakingItemBtn"},
       true,
       {}},
      {"parts card",
       Op(&T::WeaponPartItemBtn),
       {"PickWeaponPartsId()", "WeaponBtnClick(101)"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_MakingBtn"},
       true,
       {"Weapon_Tuto2"}},
      {"make",
       Op(&T::WeaponMakingBtn),
       {"UpgradeWeapon()"},
       "WeaponsPage",
       {"objPanel_2", "objPanel_3", "objWP_ScrollViewFrame", "objMakingCancleBtn"},
       true,
       {"Weapon_Tuto3"}},
      {"close making",
       Op(&T::MakingPopCancleBtn),
       {"CloseMakingPop()", "PickMadeWeaponId()"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_UpgradeItemBtn"},
       true,
       {}},
      {"made weapon",
       Op(&T::WeaponItemBtn),
       {"PickMadeWeaponId()", "WeaponBtnClick(202)", "ClosePageFirstPopUp(WeaponsPage)"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_UpgradeBtn"},
       true,
       {}},
      {"upgrade",
       Op(&T::WeaponUpgradeBtn),
       {"UpgradeWeapon()", "ClosePageFirstPopUp(WeaponsPage)"},
       "WeaponsPage",
       {"objPanel_2", "objPanel_3", "objWP_ScrollViewFrame", "objStatusCancleBtn"},
       true,
       {"Weapon_Tuto4"},
       1.0f},
      {"close status",
       Op(&T::StatusPopCancleBtn),
       {"PickMadeWeaponId()", "WeaponBtnClick(202)", "ClosePageFirstPopUp(WeaponsPage)"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_EquipBtn"},
       true,
       {}},
      {"equip",
       Op(&T::WeaponEquipBtn),
       {"EquipWeapon()"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_ToggleBtn"},
       true,
       {}},
      {"slot B2",
       Op(&T::WeaponToggleBtn),
       {"EquipWeaponSlot(B2)"},
       "WeaponsPage",
       frame,
       false,
       {"Weapon_Tuto5"}},
  });
  // The chain number set by the page button stays after the chain has ended.
  EXPECT_EQ(overlay->type, 1);
}

// One run covers two chain numbers: equipping the body does not end the tutorial but highlights
// the wheels page button, and that page continues it. The body is picked by a fixed key, unlike
// the weapon parts and the wheel, which are picked without one.
TEST_F(TutorialRoutineTest, BodyAndWheelChainPicksTheTutorialBody) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  Enter();
  overlay->Tuto_1_5_Clear();
  EXPECT_EQ(Shown(), (Names{"objPanel_1", "objBD_PageBtn"}));
  // The same three calls serve two touches, the parts card and the made body. The pick gives id
  // 303 both times, so only the highlight that follows tells the two steps apart.
  const Names body{"PickBodyId(BD_KMD_03_001)", "BodyBtnClick(303)",
                   "ClosePageFirstPopUp(BodiesPage)"};
  RunChain({
      {"page",
       Page("BodiesPage"),
       {"PickBodyId(BD_KMD_03_001)"},
       "BodiesPage",
       {"objPanel_2", "objBD_ScrollViewFrame", "objBD_MakingItemBtn"},
       true,
       {}},
      {"parts card",
       Op(&T::BodyPartItemBtn),
       body,
       "BodiesPage",
       {"objPanel_2", "objBD_ScrollViewFrame", "objBD_MakingBtn"},
       true,
       {"Body_Tuto2"}},
      {"make",
       Op(&T::BodyMakingBtn),
       {"UpgradeBody()"},
       "BodiesPage",
       {"objPanel_2", "objPanel_3", "objBD_ScrollViewFrame", "objMakingCancleBtn"},
       true,
       {"Body_Tuto3"}},
      {"close making",
       Op(&T::MakingPopCancleBtn),
       {"CloseMakingPop()", "PickBodyId(BD_KMD_03_001)"},
       "BodiesPage",
       {"objPanel_2", "objBD_ScrollViewFrame", "objBD_SelectBtn"},
       true,
       {}},
      {"made body",
       Op(&T::BodyItemBtn),
       body,
       "BodiesPage",
       {"objPanel_2", "objBD_ScrollViewFrame", "objBD_EquipBtn"},
       true,
       {}},
      {"equip",
       Op(&T::BodyEquipBtn),
       {"EquipBody()"},
       "BodiesPage",
       {"objPanel_1", "objBD_ScrollViewFrame", "objWH_PageBtn"},
       true,
       {"Body_Tuto4"}},
      {"wheels page",
       Page("WheelsPage"),
       {"PickWheelId()"},
       "WheelsPage",
       {"objPanel_2", "objWH_ScrollViewFrame", "objWH_UpgradeItemBtn"},
       true,
       {}},
      {"wheel card",
       Op(&T::WheelItemBtn),
       {"PickWheelId()", "WheelBtnClick(404)"},
       "WheelsPage",
       {"objPanel_2", "objWH_ScrollViewFrame", "objWH_UpgradeBtn"},
       true,
       {"Body_Tuto5"}},
      {"upgrade",
       Op(&T::WheelUpgradeBtn),
       {"UpgradeWheel()"},
       "WheelsPage",
       {"objPanel_2", "objWH_ScrollViewFrame"},
       false,
       {"Body_Tuto6"}},
  });
  // The body part runs with type 2; opening the wheels page changes it to 3, which remains at the
  // end.
  EXPECT_EQ(overlay->type, 3);
}

// Through both main-page openings inside the chain: the first (before the draw) shows the shop
// highlight again through row 4, the second (after it) starts the tools-page chain through row 5.
TEST_F(TutorialRoutineTest, ToolLinkGachaAndToolsPageChainsAcrossTwoMainPageOpenings) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  state->user.firstExample.chapter1_Clear[9] = true;  // row 3 sets lobby_Tuto4 at this opening
  Enter();
  // Precondition for the rest: the next main-page opening is expected to go through row 4, which
  // comes after this flag.
  ASSERT_TRUE(state->user.firstExample.lobby_Tuto4);
  // Reset so that the 4 checked below can only come from Tuto_1_10_Clear, not from what the
  // opening did.
  overlay->type = 0;
  overlay->Tuto_1_10_Clear();
  EXPECT_EQ(overlay->type, 4);
  EXPECT_EQ(Shown(), (Names{"objPanel_1", "objWP_PageBtn"}));
  // With type 4 the weapons page button leads to the equipped weapon's card, not to the parts card
  // of the making chain. The touches are split over several runs so that flags and single objects
  // can be checked in between.
  RunChain({
      {"page",
       Page("WeaponsPage"),
       {"ClosePageFirstPopUp(WeaponsPage)", "FirstSelectEquipItemID()"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_ToolItemBtn"},
       true,
       {}},
  });
  EXPECT_FALSE(On(&T::objWP_None));
  RunChain({
      {"equipped weapon",
       Op(&T::WeaponToolItemBtn),
       {"FirstSelectEquipItemID()", "WeaponBtnClick(606)", "ClosePageFirstPopUp(WeaponsPage)"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objWP_ToolPageBtn"},
       true,
       {}},
      {"tool links",
       Op(&T::WeaponToolPageBtn),
       {"OpenWeaponToolPage()", "WeaponToolFirstId()"},
       "WeaponsPage",
       {"objPanel_5", "objWP_ScrollViewFrame", "objTO_ItemBtn"},
       true,
       {}},
      {"tool card",
       Op(&T::ToolItemBtn),
       {"WeaponToolFirstId()", "WeaponToolBtnClick(707)"},
       "WeaponsPage",
       {"objPanel_5", "objWP_ScrollViewFrame", "objTO_SelectBtn"},
       true,
       {}},
      {"link",
       Op(&T::ToolSelectBtn),
       {"WeaponEquipTool()", "ClosePageFirstPopUp(WeaponsPage)"},
       "WeaponsPage",
       {"objPanel_2", "objWP_ScrollViewFrame", "objBackBtn"},
       true,
       {"Shop_Tuto2"}},
      {"back to the main page (row 4)",
       Op(&T::ShopPageBtn),
       {},
       "MainLobby",
       {"objPanel_3", "objShop_PageBtn"},
       true,
       {}},
  });
  // Set by the main-page opening that ended the run above.
  EXPECT_TRUE(state->user.firstExample.lobby_Tuto5);
  // The draw hides the overlay without ending the tutorial: only the panel stays active, and
  // nothing more comes until the end of the draw is reported.
  RunChain({
      {"shop", Page("ShopPage"), {}, "ShopPage", {"objPanel_4", "objShop_GachaTapBtn"}, true, {}},
      {"gacha tab",
       Op(&T::GachaTapBtn),
       {"ShopSetListButtonValue(2)"},
       "ShopPage",
       {"objPanel_4", "objShop_ToggleBtn"},
       true,
       {}},
      {"tool gacha",
       Op(&T::GachaToggleBtn),
       {"ShopSwitchGachaToggle()"},
       "ShopPage",
       {"objPanel_4", "objShop_GachaStarBtn"},
       true,
       {"Shop_Tuto3"}},
      {"draw", Op(&T::GachaStartBtn), {"ShopClickGacha(4)"}, "ShopPage", {"objPanel_4"}, false, {}},
  });
  // The shop marks the first tool draw, then reports its end.
  state->user.firstExample.firstToolGacha = true;
  // The first entry is no touch by the player but the report that the draw has ended, which brings
  // the overlay back with the way out of the shop. The tools page then ends the chain with nothing
  // left active, where the other chains leave a panel or a frame.
  RunChain({
      {"draw ended",
       Op(&T::GachaEndRoutine),
       {},
       "ShopPage",
       {"objPanel_4", "objShop_BackBtn"},
       true,
       {"Shop_Tuto4"}},
      {"back to the main page (row 5)",
       Op(&T::ShopBackBtn),
       {},
       "MainLobby",
       {"objPanel_1", "objTool_PageBtn"},
       true,
       {}},
      {"tools page", Page("ToolsPage"), {}, "ToolsPage", {}, false, {"Shop_Tuto5"}},
  });
  // Checked only once the tools page has been opened, so it holds for the whole of this last part.
  EXPECT_TRUE(state->user.firstExample.lobby_Tuto6);
}

// Here equipping is not the last step: EquipGeneral only leads to the choice of a slot, and the
// chain ends when the slot check is called with 1.
TEST_F(TutorialRoutineTest, GeneralChainPicksMarkAndTakesTheRightSlot) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3,
            &FirstExample::lobby_Tuto4, &FirstExample::lobby_Tuto5, &FirstExample::lobby_Tuto6,
            &FirstExample::lobby_Tuto7, &FirstExample::firstToolGacha});
  Enter();
  overlay->Tuto_General();
  EXPECT_EQ(Shown(), (Names{"objPanel_1", "objGE_PageBtn"}));
  // Used for the pieces and for the finished general alike, since both resolve to id 505. The two
  // steps have separate highlights, objGE_ItemBtn and objGE_ItemBtn2, which lead to making and to
  // equipping.
  const Names mark{"PickGeneralId(Mark)", "GeneralBtnClick(505)",
                   "ClosePageFirstPopUp(GeneralPage)"};
  RunChain({
      {"page",
       Page("GeneralPage"),
       {"PickGeneralId(Mark)"},
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame", "objGE_ItemBtn"},
       true,
       {}},
      {"Mark's pieces",
       Op(&T::GeneralItemBtn),
       mark,
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame", "objGE_MakingBtn"},
       true,
       {}},
      {"make",
       Op(&T::GeneralMakingItemBtn),
       {"UpgradeGeneral()"},
       "GeneralPage",
       {"objPanel_2", "objPanel_3", "objGE_ScrollViewFrame", "objMakingCancleBtn"},
       true,
       {"General_Tuto2"}},
      {"close making",
       Op(&T::MakingPopCancleBtn),
       {"CloseMakingPop()", "PickGeneralId(Mark)"},
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame", "objGE_ItemBtn2"},
       true,
       {}},
      {"Mark",
       Op(&T::GeneralItemBtn2),
       mark,
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame", "objGE_EquipBtn"},
       true,
       {}},
      {"equip",
       Op(&T::GeneralEquipBtn),
       {"EquipGeneral()"},
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame", "objGE_SlotBtn"},
       true,
       {}},
      {"right slot",
       Op(&T::GeneralSlotBtn),
       {"GeneralEquipCheck(1)"},
       "GeneralPage",
       {"objPanel_2", "objGE_ScrollViewFrame"},
       false,
       {"General_Tuto3"}},
  });
}

// A chain of a single touch. The page opens although the list of calls is empty: a plain page
// change is not among the calls recorded.
TEST_F(TutorialRoutineTest, DungeonStepOpensTheDungeonAndEndsTheChain) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2});
  Enter();
  overlay->Tuto_2_5_Clear();
  EXPECT_EQ(Shown(), (Names{"objPanel_3", "objAdventureBtn"}));
  RunChain({{"dungeon",
             Op(&T::AdventureBtn),
             {},
             "AdventurePage",
             {"objPanel_3"},
             false,
             {"Dungeon_Tuto2"}}});
}

// A driven operation's outcome: Done moves the highlight on, Busy keeps it for another touch,
// Refused ends the chain with the overlay hidden and a line saying why.
TEST_F(TutorialRoutineTest, StepsFollowTheOutcomeOfWhatTheyDrive) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3,
            &FirstExample::lobby_Tuto4, &FirstExample::lobby_Tuto5, &FirstExample::lobby_Tuto6,
            &FirstExample::lobby_Tuto7, &FirstExample::firstToolGacha});
  Enter();
  // Each row is one moment in the middle of a chain, built by hand instead of played up to, so
  // that the three outcomes can be tried on it separately.
  struct Case {
    const char* name;
    // Has to be the page the step drives, since a step does nothing on another page.
    const char* page;
    // Decides where shared steps lead: closing the making pop-up with type 5 goes on to the
    // general's second card highlight, not to a weapon or a body.
    int type;
    lobby_test::HighlightField highlight;
    void (TutorialRoutine::*touch)();
    // Key into the script, the bare name without the arguments that appear in the call log.
    const char* op;
    lobby_test::HighlightField next;  // null: the chain ends there on success
  } cases[] = {
      {"make a weapon", "WeaponsPage", 1, &T::objWP_MakingBtn, &T::WeaponMakingBtn, "UpgradeWeapon",
       &T::objMakingCancleBtn},
      {"select the parts", "WeaponsPage", 1, &T::objWP_MakingItemBtn, &T::WeaponPartItemBtn,
       "WeaponBtnClick", &T::objWP_MakingBtn},
      {"make a body", "BodiesPage", 2, &T::objBD_MakingBtn, &T::BodyMakingBtn, "UpgradeBody",
       &T::objMakingCancleBtn},
      {"upgrade a wheel", "WheelsPage", 3, &T::objWH_UpgradeBtn, &T::WheelUpgradeBtn,
       "UpgradeWheel", nullptr},
      {"link a tool", "WeaponsPage", 4, &T::objTO_SelectBtn, &T::ToolSelectBtn, "WeaponEquipTool",
       &T::objBackBtn},
      {"draw", "ShopPage", 4, &T::objShop_GachaStarBtn, &T::GachaStartBtn, "ShopClickGacha",
       nullptr},
      {"make a general", "GeneralPage", 5, &T::objGE_MakingBtn, &T::GeneralMakingItemBtn,
       "UpgradeGeneral", &T::objMakingCancleBtn},
      {"close the making pop-up", "GeneralPage", 5, &T::objMakingCancleBtn, &T::MakingPopCancleBtn,
       "CloseMakingPop", &T::objGE_ItemBtn2},
  };
  for (const Case& c : cases) {
    // Eight rows with three outcomes each give 24 runs on the same overlay, so everything a run
    // depends on is set again below.
    for (ETutoResult result : {ETutoResult::Done, ETutoResult::Busy, ETutoResult::Refused}) {
      SCOPED_TRACE(std::string(c.name) + " " + TutoResultName(result));
      LobbyUI::instance->OpenPage(c.page);
      h->Step(2);
      ASSERT_EQ(CurrentPage(), c.page);
      // Switches off whatever the previous run left, so a highlight found on afterwards was either
      // set below or shown by the step.
      for (const auto& [field, name] : lobby_test::OverlayObjects())
        (overlay->*field)->SetActive(false);
      // The previous run may have hidden the overlay, as every refusal does.
      overlay->gameObject()->SetActive(true);
      overlay->objPanel_2->SetActive(true);
      overlay->type = c.type;
      (overlay->*c.highlight)->SetActive(true);
      // Replaces the whole script of this operation, so no unused result from an earlier run can
      // be taken first.
      script[c.op] = {result};
      MarkLog();
      std::invoke(c.touch, overlay);
      h->Step();
      switch (result) {
        case ETutoResult::Done:
          // Success hides the overlay only where the chain ends or pauses: after the wheel upgrade
          // and after the draw.
          EXPECT_EQ(OverlayShown(), c.next != nullptr);
          if (c.next != nullptr) {
            EXPECT_TRUE(On(c.next));
          }
          // A row whose step led back to its own highlight would have to keep it shown; the guard
          // leaves such a row out of this check.
          if (c.highlight != c.next) {
            EXPECT_FALSE(On(c.highlight));
          }
          break;
        case ETutoResult::Busy:
          EXPECT_TRUE(OverlayShown());
          EXPECT_TRUE(On(c.highlight));
          // Busy must not show the next highlight early, or the player could go on without the
          // operation having happened.
          if (c.next != nullptr && c.next != c.highlight) {
            EXPECT_FALSE(On(c.next));
          }
          break;
        case ETutoResult::Refused:
          EXPECT_FALSE(OverlayShown());
          // Hiding alone would look like a normal end, so the log line is what tells a refusal
          // from a finished chain.
          EXPECT_TRUE(Logged("the tutorial ends here"));
          break;
      }
      // A dialogue belongs to progress and must not play otherwise. Which one plays on success is
      // left to the chain tests.
      if (result != ETutoResult::Done) {
        EXPECT_EQ(Dialogues(), Names{});
      }
    }
  }
}

// A card highlight is shown only over a card: a pick with no card, or none the page lists, ends
// the chain where the highlight would have come, and its step drives nothing.
TEST_F(TutorialRoutineTest, ACardStepWithoutItsCardEndsTheChainWithoutDrivingThePage) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  Enter();
  // Each row spoils the card in a different place: the pick itself, the page's list of cards, or
  // the grid the highlight is placed by.
  struct Case {
    const char* name;
    std::function<void()> lose;
  } cases[] = {
      {"none in the inventory", [this] { ids.body = TutorialLinks::kNoItem; }},
      {"not listed by the page", [this] { ids.places.erase(ids.body); }},
      {"the page has no grid to show it in", [this] { ids.grids = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the default picks, so that each row has only its own loss and not those of the rows
    // before it.
    ids = {};
    c.lose();
    // Back to the main page and the start of the chain, because the previous row ended with the
    // bodies page open and the overlay hidden.
    OpenPage("MainLobby");
    overlay->Tuto_1_5_Clear();
    MarkLog();
    overlay->PageBtn("BodiesPage");
    h->Step();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(On(&T::objBD_MakingItemBtn));
    // The line names the step that gave up, here the page button, not the card step that would
    // have come next.
    EXPECT_TRUE(Logged("PageBtn(BodiesPage)"));
    MarkLog();
    // Called directly although its highlight was not shown, to check that the step itself also
    // holds back.
    overlay->BodyPartItemBtn();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BodyBtnClick(0)"), 0);
    EXPECT_FALSE(OverlayShown());
  }
}

// The overlay waits on the weapon parts card while the page beneath it changes. The step must
// notice this before anything else: the list of calls stays empty, without even the pick that
// normally comes first.
TEST_F(TutorialRoutineTest, AStepNeverDrivesAPageThatIsNotOpen) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2});
  Enter();
  overlay->Tuto_1_1_Clear();
  overlay->PageBtn("WeaponsPage");
  h->Step();
  // Changes the page without the overlay's page button, so the overlay still stands at the card
  // highlight.
  OpenPage("ChapterPage");
  MarkLog();
  overlay->WeaponPartItemBtn();
  EXPECT_EQ(calls, Names{});
  EXPECT_FALSE(OverlayShown());
}

TEST_F(TutorialRoutineTest, APageChangeRefusedByABusyPageKeepsTheHighlightAndTheChain) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  Enter();
  overlay->Tuto_1_5_Clear();
  // Makes the current page refuse to be left, as it does while it is in the middle of something.
  LobbyUI::instance->currentPage->isProceeding = true;
  overlay->PageBtn("BodiesPage");
  h->Step();
  EXPECT_EQ(CurrentPage(), "MainLobby");
  // The chain number changes only when the page does. Had it become 2 already, the overlay would
  // be in the body chain while the main page was still open.
  EXPECT_EQ(overlay->type, 0);
  EXPECT_EQ(Shown(), (Names{"objPanel_1", "objBD_PageBtn"}));
  EXPECT_TRUE(OverlayShown());
  // The same touch now goes through, which shows that the refusal left the chain fit to continue.
  LobbyUI::instance->currentPage->isProceeding = false;
  overlay->PageBtn("BodiesPage");
  h->Step();
  EXPECT_EQ(CurrentPage(), "BodiesPage");
  EXPECT_EQ(overlay->type, 2);
}

// The weapons page button follows the chain; the other page buttons work whatever it is.
TEST_F(TutorialRoutineTest, PageButtonByChain) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  Enter();
  // The weapons rows show the rule: type 0 starts the making chain as 1, type 4 keeps its number
  // and goes to the tool card, and 2 and 3 are ignored. A key with no step, such as QuestPage,
  // changes nothing either.
  struct Case {
    const char* key;
    int typeBefore;
    const char* page;  // after the touch
    int typeAfter;
    lobby_test::HighlightField next;  // null: nothing changes
  } cases[] = {
      {"WeaponsPage", 0, "WeaponsPage", 1, &T::objWP_MakingItemBtn},
      {"WeaponsPage", 4, "WeaponsPage", 4, &T::objWP_ToolItemBtn},
      {"WeaponsPage", 2, "MainLobby", 2, nullptr},
      {"WeaponsPage", 3, "MainLobby", 3, nullptr},
      {"BodiesPage", 4, "BodiesPage", 2, &T::objBD_MakingItemBtn},
      {"WheelsPage", 1, "WheelsPage", 3, &T::objWH_UpgradeItemBtn},
      {"GeneralPage", 0, "GeneralPage", 5, &T::objGE_ItemBtn},
      {"QuestPage", 0, "MainLobby", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " with type " + std::to_string(c.typeBefore));
    OpenPage("MainLobby");
    // Set before the overlay is brought up; Tuto_1_1_Clear leaves it alone, which the rows that
    // expect an unchanged type depend on.
    overlay->type = c.typeBefore;
    overlay->Tuto_1_1_Clear();
    // Taken after the start highlight is up, so an ignored button can be compared with exactly
    // what was on screen before it.
    const Names before = Shown();
    calls.clear();
    overlay->PageBtn(c.key);
    h->Step();
    EXPECT_EQ(CurrentPage(), c.page);
    EXPECT_EQ(overlay->type, c.typeAfter);
    if (c.next == nullptr) {
      EXPECT_EQ(Shown(), before);
      EXPECT_EQ(calls, Names{});
    } else {
      EXPECT_TRUE(On(c.next));
    }
    // Holds for ignored buttons too: a wrong page button is no refusal and does not end the chain.
    EXPECT_TRUE(OverlayShown());
  }
}

// Each page step sizes its mirror grid as the page sizes its own: (width - margins - gaps - the
// scroll bar) / columns, the height by the page's aspect.
TEST_F(TutorialRoutineTest, MirrorGridsTakeThePagesCellRule) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2, &FirstExample::lobby_Tuto3});
  Enter();
  // Gives all five grids the same known width, margins and gaps, so that the expected cells depend
  // only on the number of columns and the aspect.
  for (kx::Ref<kx::GridLayoutGroup>* grid :
       {&overlay->contentsLayout, &overlay->contentsLayout2, &overlay->contentsLayout3,
        &overlay->contentsLayout4, &overlay->contentsLayout5}) {
    (*grid)->gameObject()->GetComponent<kx::RectTransform>()->SetSizeWithCurrentAnchors(
        kx::RectTransform::Axis::Horizontal, kGridWidth);
    (*grid)->padding = {10, 10, 0, 0};
    (*grid)->spacing = {8.0f, 8.0f};
  }
  // The first 20 is the left and right margin of 10 each, the last 20 the scroll bar. With 4
  // columns there are 3 gaps, 24 in all, so the cell is (kGridWidth - 64) / 4; with 1 column there
  // is no gap and it is kGridWidth - 40.
  const auto width = [](int columns) {
    return (kGridWidth - 20.0f - (columns - 1) * 8.0f - 20.0f) / columns;
  };
  struct Case {
    const char* name;
    std::function<void()> touch;
    kx::Ref<kx::GridLayoutGroup> TutorialRoutine::*grid;
    // Expected cell width and height. Most rows multiply the width by the aspect; the generals'
    // wide cells divide it by 3.6, and the tools' are square.
    float w, hgt;
  } cases[] = {
      {"weapons",
       [this] {
         // The weapons page button is ignored for some chain numbers, and then no grid would be
         // sized.
         overlay->type = 0;
         overlay->PageBtn("WeaponsPage");
       },
       &T::contentsLayout, width(4), width(4) * 1.8f},
      {"bodies", [this] { overlay->PageBtn("BodiesPage"); }, &T::contentsLayout2, width(3),
       width(3) * 1.54f},
      {"wheels", [this] { overlay->PageBtn("WheelsPage"); }, &T::contentsLayout3, width(4),
       width(4) * 1.55f},
      {"generals", [this] { overlay->PageBtn("GeneralPage"); }, &T::contentsLayout4, width(1),
       width(1) / 3.6f},
      {"tools",
       [this] {
         // The tool grid belongs to the weapons page and is sized when its tool list opens, not by
         // a page button, so the page has to be open first.
         OpenPage("WeaponsPage");
         overlay->WeaponToolPageBtn();
       },
       &T::contentsLayout5, width(5), width(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage("MainLobby");
    // No chain is started here, so the overlay is switched on by hand for each row.
    overlay->gameObject()->SetActive(true);
    c.touch();
    h->Step();
    const kx::Vector2 cell = (overlay->*c.grid)->cellSize;
    // The sizes come from float divisions, hence a tolerance instead of equality.
    EXPECT_NEAR(cell.x, c.w, 0.01f);
    EXPECT_NEAR(cell.y, c.hgt, 0.01f);
  }
}

// Hiding a highlight stops its child's tween, except for the making and status close buttons and
// the shop button, which are shown again within their chains.
TEST_F(TutorialRoutineTest, HiddenHighlightsStopTheirTweensButThreeKeepThem) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2});
  Enter();
  // Finds the first tween below a highlight, or null if it has none. Inactive children are
  // included, because the highlights are already hidden when their tweens are looked at.
  const auto pulse = [this](lobby_test::HighlightField field) {
    std::vector<kx::TweenAnimation*> tweens =
        (overlay->*field)->GetComponentsInChildren<kx::TweenAnimation>(true);
    return tweens.empty() ? nullptr : tweens.front();
  };
  overlay->Tuto_1_1_Clear();
  OpenPage("WeaponsPage");
  overlay->type = 1;
  // Both are shown together, which the chain itself does not do, so that both tweens can be
  // running before either highlight is hidden.
  overlay->objWP_MakingBtn->SetActive(true);
  overlay->objMakingCancleBtn->SetActive(true);
  for (lobby_test::HighlightField f : {&T::objWP_MakingBtn, &T::objMakingCancleBtn})
    if (kx::TweenAnimation* t = pulse(f)) t->DOPlay();
  h->Step();
  // No result is scripted, so the making succeeds and the step hides its highlight. Closing the
  // pop-up then hides the other one.
  overlay->WeaponMakingBtn();
  h->Step();
  // An assertion, because the next line dereferences the tween.
  ASSERT_NE(pulse(&T::objWP_MakingBtn), nullptr);
  EXPECT_FALSE(pulse(&T::objWP_MakingBtn)->tween.IsPlaying());
  overlay->MakingPopCancleBtn();
  h->Step();
  EXPECT_FALSE(On(&T::objMakingCancleBtn));
  // Still playing while hidden, so the highlight is already pulsing when the chain shows it again.
  EXPECT_TRUE(pulse(&T::objMakingCancleBtn)->tween.IsPlaying());
}

// The status pop-up opens 0.7 s after a successful upgrade; its close highlight comes at 1 s,
// and never after an upgrade that did not happen. Its step works only in the weapon chain.
TEST_F(TutorialRoutineTest, StatusCloseHighlightComesOneSecondAfterASuccessfulUpgrade) {
  SetFlags({&FirstExample::lobby_Tuto1, &FirstExample::lobby_Tuto2});
  Enter();
  OpenPage("WeaponsPage");
  overlay->gameObject()->SetActive(true);
  overlay->type = 1;
  // Busy comes first on purpose: its highlight must stay off, and nothing would hide one left by a
  // successful run. The Done run then leaves it shown for the check after the loop.
  for (ETutoResult result : {ETutoResult::Busy, ETutoResult::Done}) {
    SCOPED_TRACE(TutoResultName(result));
    overlay->objWP_UpgradeBtn->SetActive(true);
    script["UpgradeWeapon"] = {result};
    overlay->WeaponUpgradeBtn();
    // Nine frames, then two more, check at 0.9 s and 1.1 s. Neither check falls on the one-second
    // frame itself, where rounding could decide the result.
    h->Step(9);  // 0.9 s
    EXPECT_FALSE(On(&T::objStatusCancleBtn));
    h->Step(2);
    // Covers both outcomes: shown after success, still hidden after Busy even though the time has
    // passed.
    EXPECT_EQ(On(&T::objStatusCancleBtn), result == ETutoResult::Done);
  }
  // Outside the weapon chain its step does nothing and leaves it shown.
  overlay->type = 2;
  MarkLog();
  overlay->StatusPopCancleBtn();
  h->Step();
  EXPECT_TRUE(On(&T::objStatusCancleBtn));
  EXPECT_EQ(calls, Names{});
}

}  // namespace
