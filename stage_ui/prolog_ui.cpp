/*
 * Plays the prologue as one coroutine that Start launches: its steps are awaited in order, so the
 * scene change comes last, after the dialogue player has gone idle.
 */
#include "stage_ui/prolog_ui.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "foundation/loading/scene_loading_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_event_listner.h"

KX_COMPONENT(PrologUI, prologKey, objTouch);

namespace {

constexpr const char* kFirstTutorial = "Tutorial_1";

}  // namespace

void PrologUI::Start() {
  StartRoutine(PrologRutine());
}

kx::Routine PrologUI::PrologRutine() {
  if (objTouch) objTouch->SetActive(false);
  co_await DialogueStart();
  // DialogueStart has let a frame pass by now, so a dialogue begun within it is already seen as
  // playing. With no dialogue player, or with nothing playing, the wait ends and the scene moves
  // on.
  co_await kx::WaitUntil{[] {
    const DialogueUI* player = DialogueUI::instance.Get();
    return player == nullptr || !player->playingDialogue;
  }};
  MoveToLobbyScene();
}

kx::Routine PrologUI::DialogueStart() {
  if (GameEventListner* listener = GameEventListner::instance.Get())
    listener->AddEvent(EGameEventType::Dialogue, prologKey, 0.0f);
  else
    kx::Debug::Log("PrologUI: no game-event listener; the prologue plays no dialogue");
  co_await kx::NextFrame{};
}

void PrologUI::MoveToLobbyScene() {
  SceneLoadingManager* loading = Core::LOADING();
  if (loading == nullptr) return;
  // Started on the service, so the load outlives this scene.
  loading->StartRoutine(loading->SceneLoadingWithAsync(kFirstTutorial));
}
