#include <cstdint>
#include <string>

#include "battle/in_game_core.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

// How a stage ends: clear with its over-time countdown, fail and time-over, the end panels, the
// leave buttons with their sync gauge and the run's loot.

namespace {

void SetText(kx::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

std::int32_t Narrow(std::int64_t value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

void GameUI::GameTimeOver() {}

void GameUI::GameFail() {}

void GameUI::GameClear() {
  if (StateManager* state = Core::STATE()) state->isStageClear = true;
  const std::string key = InGameCore::instance ? InGameCore::instance->clearDialogueKey : "";
  if (!key.empty() && GameEventListner::instance)
    GameEventListner::instance->AddEvent(EGameEventType::Dialogue, key, 0.0f);
  SetShown(objClear.Get(), true);
}

void GameUI::SetClearNoticeText() {
  const int target = InGameCore::instance ? InGameCore::instance->stageKillCount : 0;
  SetText(uiKillText.Get(), std::to_string(questCount.enemyKill) + " / " + std::to_string(target));
}

void GameUI::OneMoreReward() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const ResourceManager* tables = Core::RSS();
  for (const std::string& code : playingGetItem.getItemCode) {
    const std::int32_t parts = Narrow(playingGetItem.dicGetItemsCode[code]);
    const std::string prefix = code.substr(0, code.find('_'));
    if (prefix == "BD") {
      state->AddBodyItem(code, state->NewItemId(), parts);
    } else if (prefix == "WP") {
      const int level = tables != nullptr ? tables->GetStartLevel(code) : 1;
      state->AddWeaponItemPart(code, state->NewItemId(), level, parts);
    } else if (prefix == "WH") {
      state->AddWheelItem(code, state->NewItemId(), parts);
    } else if (prefix == "TO") {
      for (std::int32_t i = 0; i < parts; ++i) state->AddToolItem(code, state->NewItemId());
    } else if (tables != nullptr && tables->GetGeneralInfo(code) != nullptr) {
      state->AddGeneralItem(code, state->NewItemId(), parts);
    }
  }
  state->AddNut(Narrow(playingGetItem.gold));
  state->AddUpstone_KMD(Narrow(playingGetItem.brandValue_KMD));
  state->AddUpstone_288(Narrow(playingGetItem.brandValue_288));
  state->AddUpstone_IMT(Narrow(playingGetItem.brandValue_IMT));
  state->AddUpstone_SVH(Narrow(playingGetItem.brandValue_SVH));
  adsViewCheck = true;
}

// Stand-in until the end flow lands: frame and number shown, the number's tween played.
void GameUI::OverTimeOn() {
  if (objOverTimeFrame) objOverTimeFrame->SetActive(true);
  if (kx::TweenAnimation* text = overTimeText.Get()) {
    text->gameObject()->SetActive(true);
    text->DOPlay();
  }
}

// Stand-ins until the end flow's panels land: the option panel calls them.
void GameUI::ViewNowWeaponDamage(kx::GameObject* /*obj*/) {}

void GameUI::ViewNowGetItem(kx::GameObject* /*obj*/) {}

void GameUI::BoxItemsDestroy() {
  for (const kx::Ref<kx::GameObject>& card : boxitems)
    if (card) kx::Object::Destroy(card.Get());
  boxitems.clear();
}
