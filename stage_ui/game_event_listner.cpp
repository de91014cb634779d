#include "stage_ui/game_event_listner.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "foundation/boot/core.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

kx::Ref<GameEventListner> GameEventListner::instance;

KX_COMPONENT(GameEventListner);

namespace {

constexpr const char* kControllerTutorial = "ControllerTutorial";

std::string DialogueRecord(const std::string& zone, const std::string& key) {
  return zone + "_" + std::to_string(static_cast<int>(EStageDataType::Dialogue)) + "_" + key;
}

}  // namespace

void GameEventListner::Awake() {
  if (!instance) instance = this;
}

void GameEventListner::AddEvent(EGameEventType type, std::string key, float /*delay*/) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const kx::Scene* scene = kx::SceneManager::GetActiveScene();
  const std::string sceneName = scene != nullptr ? scene->name() : "";
  const std::string zone = GameUI::instance ? GameUI::instance->ZoneKey() : "";

  if (key == kControllerTutorial) {
    if (state->dicStageDatas.contains(DialogueRecord(zone, key))) return;
    state->AddStageData(zone, EStageDataType::Dialogue, 0, key);
    if (GameUI::instance) GameUI::instance->GameTutoControl();
    return;
  }
  if (sceneName == "Prolog") {
    if (state->dicStageDatas.contains(DialogueRecord("Prolog", key))) return;
    state->AddStageData("Prolog", EStageDataType::Dialogue, 0, key);
  } else if (sceneName != "Lobby") {
    if (state->dicStageDatas.contains(DialogueRecord(zone, key))) return;
    state->AddStageData(zone, EStageDataType::Dialogue, 0, key);
  }
  if (type == EGameEventType::Dialogue) {
    // The story player takes the key from here once it joins the stage.
    playedDialogues.push_back(key);
    kx::Debug::Log("GameEvent Dialogue " + key);
  }
}
