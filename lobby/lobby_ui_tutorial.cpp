// The tutorial progress check: which stage of the lobby tutorial is due at this opening of the
// main page. Progress lives only in the player's FirstExample record (and its server columns),
// so a relaunch picks up where the player left off.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "lobby/tutorial_routine.h"
#include "state/state_manager.h"

namespace {

// Row 2's gift.
constexpr std::int32_t kBodyStageStones = 60;

using TabPair = std::pair<kx::Ref<kx::GameObject> LobbyUI::*, kx::Ref<kx::GameObject> LobbyUI::*>;

// One stage of the tutorial: when it is due, what it unlocks, plays, writes and starts.
struct TutorialStage {
  bool (*due)(const FirstExample&);
  std::vector<TabPair> tabs;
  bool dungeonTab;
  const char* dialogue;      // null: none
  bool FirstExample::*flag;  // null: none written here
  const char* column;
  bool stones;  // row 2's upgrade stones
  void (TutorialRoutine::*entry)();
};

const std::array<TutorialStage, 7>& Stages() {
  using L = LobbyUI;
  using F = FirstExample;
  static const std::array<TutorialStage, 7> stages{{
      {[](const F& f) { return !f.lobby_Tuto2 && f.chapter1_Clear[0]; },
       {{&L::objWeaponTap, &L::objNoneWeaponTap}},
       false,
       "Weapon_Tuto1",
       &F::lobby_Tuto2,
       "lobbyTuto2",
       false,
       &TutorialRoutine::Tuto_1_1_Clear},
      {[](const F& f) { return !f.lobby_Tuto3 && f.chapter1_Clear[4]; },
       {{&L::objBodyTap, &L::objNoneBodyTap},
        {&L::objWheelTap, &L::objNoneWheelTap},
        {&L::objPostTap, &L::objNonePostTap},
        {&L::objEventTap, &L::objNoneEventTap}},
       false,
       "Body_Tuto1",
       &F::lobby_Tuto3,
       "lobbyTuto3",
       true,
       &TutorialRoutine::Tuto_1_5_Clear},
      {[](const F& f) { return !f.lobby_Tuto4 && f.chapter1_Clear[9]; },
       {{&L::objWeaponTap, &L::objNoneWeaponTap},
        {&L::objShopTap, &L::objNoneShopTap},
        {&L::objToolTap, &L::objNoneToolTap}},
       false,
       "Shop_Tuto1",
       &F::lobby_Tuto4,
       "lobbyTuto4",
       false,
       &TutorialRoutine::Tuto_1_10_Clear},
      {[](const F& f) { return f.lobby_Tuto4 && !f.lobby_Tuto5 && !f.firstToolGacha; },
       {},
       false,
       nullptr,
       &F::lobby_Tuto5,
       "lobbyTuto5",
       false,
       &TutorialRoutine::Tuto_1_10_Clear2},
      {[](const F& f) { return f.lobby_Tuto5 && !f.lobby_Tuto6 && f.firstToolGacha; },
       {},
       false,
       nullptr,
       &F::lobby_Tuto6,
       "lobbyTuto6",
       false,
       &TutorialRoutine::Tuto_1_10_Clear3},
      {[](const F& f) { return !f.lobby_Tuto7 && f.chapter3_Clear[4]; },
       {},
       true,
       "Dungeon_Tuto1",
       &F::lobby_Tuto7,
       "lobbyTuto7",
       false,
       &TutorialRoutine::Tuto_2_5_Clear},
      // The general page writes lobby_Tuto8 (and grants the stage's nuts) when it first lists
      // the generals with "Mark" first, so until it is opened this row repeats.
      {[](const F& f) { return !f.lobby_Tuto8 && f.firstMarkPieceDrop; },
       {{&L::objGeneralTap, &L::objNoneGeneralTap}},
       false,
       "General_Tuto1",
       nullptr,
       nullptr,
       false,
       &TutorialRoutine::Tuto_General},
  }};
  return stages;
}

}  // namespace

kx::Routine LobbyUI::TutorialDialogueCheck() {
  StateManager* state = Core::STATE();
  if (state != nullptr) {
    TutorialRoutine* overlay = TutorialRoutine::Current().Get();
    FirstExample& f = state->user.firstExample;
    if (f.lobby_Tuto1) {
      if (kx::GameObject* panel = objTutoralPanel.Get()) panel->SetActive(false);
    } else {
      // The first visit: the kit's first weapon, body and wheel count as seen.
      const std::initializer_list<std::pair<std::vector<InvenItem> UserData::*, ETableName>> kits{
          {&UserData::invenWeaponItems, ETableName::WeaponItem_table},
          {&UserData::invenBodyItems, ETableName::BodyItem_table},
          {&UserData::invenWheelItems, ETableName::WheelItem_table}};
      for (const auto& [list, table] : kits) {
        std::vector<InvenItem>& items = state->user.*list;
        if (items.empty()) continue;
        items.front().isNewCheck = true;
        state->PushItem(table, items.front(), false);
      }
      TutorialRoutine::PlayDialogue("Lobby_Tuto1");
      if (overlay != nullptr) overlay->Tuto_Start();
    }
    RunTutorialStage();
    state->SaveUserData();
    state->PushQuestCount();
  }
  co_await kx::NextFrame{};
}

void LobbyUI::RunTutorialStage() {
  StateManager* state = Core::STATE();
  FirstExample& f = state->user.firstExample;
  for (const TutorialStage& stage : Stages()) {
    if (!stage.due(f)) continue;
    for (const auto& [tab, cover] : stage.tabs) UnlockTab(this->*tab, this->*cover);
    if (stage.dungeonTab) UnlockAdventureTab();
    if (stage.dialogue != nullptr) TutorialRoutine::PlayDialogue(stage.dialogue);
    if (stage.flag != nullptr) f.*stage.flag = true;
    if (stage.stones) {
      state->AddUpstone_KMD(kBodyStageStones);
      state->PushAsset();
    }
    if (stage.column != nullptr) state->PushUserState(stage.column, true);
    if (TutorialRoutine* overlay = TutorialRoutine::Current().Get())
      (overlay->*stage.entry)();
    else
      kx::Debug::Log("TutorialDialogueCheck: no tutorial overlay in this lobby");
    return;
  }
}
