/*
 * Shows one localized explanation in a pop-up, either as a first-time notice with a tick box or as
 * help without one. OpenPopUp and ClickPopUp record in viewType which of the two is open, the tick
 * box flips notLookCheck, and ClosePopUp combines both with nowKey to decide whether the player's
 * flag is set.
 */
#include "lobby/first_pop_up.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"

KX_COMPONENT(FirstPopUp, objPopUp, objCheckFrame, objCheck, infoText, notLookCheck, nowKey,
             viewType);
KX_UI_METHOD(FirstPopUp, NotLookCheckBtn);
KX_UI_METHOD(FirstPopUp, ClosePopUp);
KX_UI_METHOD_ARG(FirstPopUp, ClickPopUp, int);

namespace {

// Ties an explanation key to the player flag it silences and the column pushed with it; the member
// pointer lets one loop serve all the flags.
struct NoticeFlag {
  const char* key;
  bool FirstExample::*flag;
  const char* column;
};

constexpr std::array<NoticeFlag, 7> kNoticeFlags{{
    {"expop_weapon", &FirstExample::wp_FirstLevelUp, "wpFirstLevelUp"},
    {"expop_bodyA", &FirstExample::bd_FirstPiece, "bdFirstPiece"},
    {"expop_bodyB", &FirstExample::bd_FirstLevelUp, "bdFirstLevelUp"},
    {"expop_wheelA", &FirstExample::wh_FirstPiece, "whFirstPiece"},
    {"expop_wheelB", &FirstExample::wh_FirstLevelUp, "whFirstLevelUp"},
    {"expop_generalA", &FirstExample::gr_FirstPiece, "grFirstPiece"},
    {"expop_generalB", &FirstExample::gr_FirstLevelUp, "grFirstLevelUp"},
}};

// Help-button numbers 0 to 7; number 1 has no explanation.
constexpr std::array<const char*, 8> kHelpKeys{"expop_weapon",   nullptr,         "expop_bodyA",
                                               "expop_bodyB",    "expop_wheelA",  "expop_wheelB",
                                               "expop_generalA", "expop_generalB"};

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

void FirstPopUp::OpenPopUp(std::string local) {
  viewType = false;
  nowKey = local;
  SetShown(objPopUp, true);
  SetShown(objCheckFrame, true);
  if (infoText) infoText->UpdateText(local);
}

void FirstPopUp::NotLookCheckBtn() {
  notLookCheck = !notLookCheck;
  SetShown(objCheck, notLookCheck);
}

void FirstPopUp::ClosePopUp() {
  StateManager* state = Core::STATE();
  // Help views and unticked notices skip the table; without a StateManager the tick is dropped.
  if (!viewType && notLookCheck && state != nullptr) {
    for (const NoticeFlag& entry : kNoticeFlags) {
      // A key that matches no entry records nothing, and the pop-up still closes.
      if (nowKey != entry.key) continue;
      state->user.firstExample.*entry.flag = true;
      state->PushUserState(entry.column, true);
      break;
    }
  }
  // OpenPopUp does not touch the tick, so it is cleared here for the next notice.
  notLookCheck = false;
  nowKey = "";
  SetShown(objCheck, false);
  SetShown(objPopUp, false);
}

void FirstPopUp::ClickPopUp(int num) {
  viewType = true;
  SetShown(objPopUp, true);
  SetShown(objCheckFrame, false);
  // The range test has to come before the null test, which indexes the array.
  if (num < 0 || num >= static_cast<int>(kHelpKeys.size()) || kHelpKeys[num] == nullptr) return;
  if (infoText) infoText->UpdateText(kHelpKeys[num]);
}
