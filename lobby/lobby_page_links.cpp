/*
 * Connects the lobby shell to its pages and pop-ups without the shell knowing their types. Set-up
 * calls find their target through the live LobbyUI, by page key or by pop-up field, while most
 * later queries use the page's own static instance. When a target is absent, the call does nothing
 * or answers false.
 */
#include "lobby/lobby_page_links.h"

#include <memory>
#include <string>

#include "lobby/collections_page.h"
#include "lobby/event_page.h"
#include "lobby/lobby_ui.h"
#include "lobby/profile_page.h"
#include "lobby/quest_page.h"
#include "lobby/star_reward_pop.h"
#include "lobby/status_pop.h"

namespace {

// The page registered under `key` in the live lobby, when it is of type T.
template <class T>
T* LobbyPageOf(const std::string& key) {
  // The lobby must have set its instance and filled dicPageList before a page can be found.
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return nullptr;
  auto it = lobby->dicPageList.find(key);
  // The cast yields null for an emptied reference as well as for a page of another type, so
  // callers need one test only.
  return it == lobby->dicPageList.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
}

// The component T on one of the controller's pop-up objects.
template <class T>
T* LobbyPopOf(kx::Ref<kx::GameObject> LobbyUI::*field) {
  // Pop-ups are plain objects held in controller fields, not registered pages, so the caller names
  // the field and the component is looked up on it.
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return nullptr;
  kx::GameObject* object = (lobby->*field).Get();
  return object == nullptr ? nullptr : object->GetComponent<T>();
}

}  // namespace

void LobbyPageLinks::InitQuestPage() {
  if (auto* page = LobbyPageOf<QuestPage>("QuestPage")) page->Init();
}

void LobbyPageLinks::InitCollectionsPage() {
  if (auto* page = LobbyPageOf<CollectionsPage>("CollectionsPage")) page->Init();
}

void LobbyPageLinks::InitEventPage() {
  if (auto* page = LobbyPageOf<EventPage>("EventPage")) page->Init();
}

void LobbyPageLinks::InitStatusPop() {
  if (auto* pop = LobbyPopOf<StatusPop>(&LobbyUI::statusPop)) pop->Init();
}

void LobbyPageLinks::InitStarRewardPop() {
  if (auto* pop = LobbyPopOf<StarRewardPop>(&LobbyUI::starRewardPop)) pop->Init();
}

void LobbyPageLinks::InitProfilePage() {
  if (auto* profile = LobbyPopOf<ProfilePage>(&LobbyUI::profilePage)) profile->Init();
}

bool LobbyPageLinks::QuestClearDotCheck() {
  // Without a live quest page there is nothing to report, so the dot stays unlit.
  QuestPage* page = QuestPage::instance.Get();
  return page != nullptr && page->QuestClearDotCheck();
}

bool LobbyPageLinks::AttendanceDotCheck() {
  EventPage* page = EventPage::instance.Get();
  return page != nullptr && page->AttendanceDotCheck();
}

void LobbyPageLinks::ShowAttendanceDot() {
  EventPage* page = EventPage::instance.Get();
  if (page == nullptr) return;
  if (kx::GameObject* dot = page->objDotCheck.Get()) dot->SetActive(true);
}

void LobbyPageLinks::ItemListCheck() {
  if (auto* page = LobbyPageOf<CollectionsPage>("CollectionsPage")) page->ItemListCheck();
}

void LobbyPageLinks::QuestReset() {
  if (QuestPage* page = QuestPage::instance.Get()) page->QuestReset();
}

void InstallLobbyPageLinks() {
  // InitMakingPop and the other links not overridden here keep the base's empty behaviour.
  LobbyLinks::Install(std::make_unique<LobbyPageLinks>());
}
