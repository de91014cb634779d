/*
 * Gathers the quest rows of three tabs, keeps rows and dots in step with the player state, and
 * runs the claim of a whole tab. Init must run first, as it fills the row lists that the other
 * methods walk. A receive-all sets allBtnCheck, lets the claimable rows add to dicGetItems and
 * getItemCodes, then syncs the tab once and passes the totals to the pop-up. The tab index picks
 * the rows, the list object and the dot together.
 */
#include "lobby/quest_page.h"

#include <cstddef>

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"

KX_COMPONENT(QuestPage, key, canvasGroup, checkMaker, questGetItemPop, objMainLobby, objQuestList,
             toggleList, questTapIndex, objDailyDot, objWeeklyDot, objMainDot);
KX_UI_METHOD(QuestPage, SetListToggleValue);
KX_UI_METHOD(QuestPage, AllRewardReceive);
KX_UI_METHOD(QuestPage, SyncMainLobby);

kx::Ref<QuestPage> QuestPage::instance;

namespace {

void SyncRows(const std::vector<kx::Ref<QuestItem>>& rows) {
  for (const kx::Ref<QuestItem>& row : rows)
    if (row) row->SyncText();
}

bool AnyClaimable(const std::vector<kx::Ref<QuestItem>>& rows) {
  for (const kx::Ref<QuestItem>& row : rows)
    if (row && row->isValueClear) return true;
  return false;
}

void CollectRows(kx::GameObject* list, std::vector<kx::Ref<QuestItem>>& rows) {
  rows.clear();
  if (list == nullptr) return;
  for (QuestItem* row : list->GetComponentsInChildren<QuestItem>(true)) rows.emplace_back(row);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

}  // namespace

std::vector<kx::Ref<QuestItem>>& QuestPage::TabRows(int tab) {
  if (tab == 0) return dailyLists;
  if (tab == 1) return weeklyLists;
  return mainLists;
}

void QuestPage::Init() {
  if (!instance) instance = this;
  PageSetUp();
  // Guarantees the three indexes used below, whatever number of lists was set.
  objQuestList.resize(3);
  CollectRows(objQuestList[0].Get(), dailyLists);
  CollectRows(objQuestList[1].Get(), weeklyLists);
  CollectRows(objQuestList[2].Get(), mainLists);
  allBtnCheck = false;
  // The listener holds a reference instead of a raw pointer, so it does nothing once the page is
  // gone.
  kx::Ref<QuestPage> self(this);
  for (const kx::Ref<kx::Toggle>& toggle : toggleList) {
    if (!toggle) continue;
    toggle->onValueChanged.AddListener([self](bool) {
      if (QuestPage* page = self.Get()) page->SetListToggleValue();
    });
  }
  QuestReset();
  if (QuestGetItemPop* pop = questGetItemPop.Get()) pop->Init();
}

void QuestPage::QuestReset() {
  SyncRows(dailyLists);
  SyncRows(weeklyLists);
  SyncRows(mainLists);
}

bool QuestPage::QuestClearDotCheck() {
  bool any = false;
  const std::pair<const std::vector<kx::Ref<QuestItem>>*, kx::GameObject*> tabs[] = {
      {&dailyLists, objDailyDot.Get()},
      {&weeklyLists, objWeeklyDot.Get()},
      {&mainLists, objMainDot.Get()}};
  for (const auto& [rows, dot] : tabs) {
    if (!AnyClaimable(*rows)) continue;
    // Dots are only lit here; turning one off is left to ResetSyncQuestList, for the tab on show.
    SetShown(dot, true);
    any = true;
  }
  return any;
}

void QuestPage::OpenPage() {
  if (LobbyUI* lobby = LobbyUI::instance.Get())
    if (kx::GameObject* dot = lobby->objQuestDot.Get(); dot != nullptr && dot->activeSelf())
      dot->SetActive(false);
  SetShown(objMainLobby.Get(), true);
}

void QuestPage::SetListToggleValue() {
  for (std::size_t i = 0; i < toggleList.size(); ++i) {
    kx::Toggle* toggle = toggleList[i].Get();
    // With no toggle on, the loop leaves questTapIndex as it was and the same list stays shown.
    if (toggle == nullptr || !toggle->isOn) continue;
    toggle->SetIsOn(true);
    questTapIndex = static_cast<int>(i);
    break;
  }
  for (std::size_t j = 0; j < objQuestList.size(); ++j)
    SetShown(objQuestList[j].Get(), static_cast<int>(j) == questTapIndex);
}

void QuestPage::ResetSyncQuestList() {
  const std::vector<kx::Ref<QuestItem>>& rows = TabRows(questTapIndex);
  SyncRows(rows);
  kx::GameObject* dot = questTapIndex == 0   ? objDailyDot.Get()
                        : questTapIndex == 1 ? objWeeklyDot.Get()
                                             : objMainDot.Get();
  SetShown(dot, AnyClaimable(rows));
}

void QuestPage::AllRewardReceive() {
  if (allBtnCheck) return;
  // Set before the rows run, so that each claim skips its own sound and redraw.
  allBtnCheck = true;
  dicGetItems.clear();
  getItemCodes.clear();
  // Each row is judged by its last sync: the list is not redrawn between the claims.
  for (const kx::Ref<QuestItem>& row : std::vector<kx::Ref<QuestItem>>(TabRows(questTapIndex)))
    if (row && row->isValueClear) row->QuestClearBtn();
  if (!getItemCodes.empty()) {
    if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->SoundEFXPlay("Boss_gate");
    // Each row was visited once, so a main chain advances by one entry per run: with a total of 30
    // and targets 10, 20 and 30, the first is claimed and this sync offers the second.
    ResetSyncQuestList();
    ExpGageSync();
    if (QuestGetItemPop* pop = questGetItemPop.Get()) {
      for (std::size_t i = 0; i < getItemCodes.size(); ++i)
        if (QuestGetItem* slot = pop->Slot(i))
          slot->SetItem(getItemCodes[i], dicGetItems[getItemCodes[i]]);
      // Comes after the slots are filled, because opening hides the unmarked ones and clears the
      // marks.
      pop->OpenQuestGetItemPop();
    }
  }
  allBtnCheck = false;
}

void QuestPage::SyncMainLobby() {
  SetShown(objMainLobby.Get(), false);
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->OpenPage("MainLobby");
}

void QuestPage::ExpGageSync() {
  // The gauge is reached through the main page's object, so without that object or its MainLobby
  // component the call does nothing.
  if (kx::GameObject* main = objMainLobby.Get())
    if (auto* page = main->GetComponent<MainLobby>()) page->LevelExpGageSync();
}
