#include "stage_ui/game_event_listner.h"

#include <memory>
#include <utility>

#include "battle/game_event_links.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

kx::Ref<GameEventListner> GameEventListner::instance;

KX_COMPONENT(GameEventListner);

namespace {

constexpr const char* kControllerTutorial = "ControllerTutorial";
constexpr const char* kProlog = "Prolog";
constexpr const char* kLobby = "Lobby";

std::string DialogueRecord(const std::string& zone, const std::string& key) {
  return zone + "_" + std::to_string(static_cast<int>(EStageDataType::Dialogue)) + "_" + key;
}

// The battle world's events reach the scene's listener, whether or not a hub is up yet.
class ListenerLinks final : public GameEventLinks {
 public:
  void AddDialogueEvent(const std::string& key) override {
    if (GameEventListner* events = GameEventListner::instance.Get())
      events->AddEvent(EGameEventType::Dialogue, key, 0.0f);
    else
      kx::Debug::Log("GameEventListner: none in this scene; \"" + key + "\" goes nowhere");
  }
};

// The listener that started the dialogue playing now. When it went with its scene, that dialogue
// is over for the game even though its routine is freed only at the next routine phase.
kx::Ref<GameEventListner> dialogueRunner;
bool runnerStarted = false;

}  // namespace

void GameEventListner::Awake() {
  if (instance) return;
  instance = this;
  GameEventLinks::Install(std::make_unique<ListenerLinks>());
}

std::string GameEventListner::ZoneKey() {
  // The zone data is set by the map set-up; a spawner's event may come first.
  if (const GameUI* hub = GameUI::instance.Get()) {
    std::string zone = hub->ZoneKey();
    if (!zone.empty()) return zone;
  }
  const StateManager* state = Core::STATE();
  return state != nullptr ? state->currentPlayScene : std::string();
}

void GameEventListner::AddEvent(EGameEventType type, std::string key, float /*delay*/) {
  StateManager* state = Core::STATE();
  if (state == nullptr) {
    kx::Debug::Log("GameEventListner: no player state; \"" + key + "\" ignored");
    return;
  }
  const std::string scene = state->currentPlayScene;

  if (key == kControllerTutorial) {
    // Only a stage hub has the control-settings panel; without one the event does nothing.
    GameUI* hub = GameUI::instance.Get();
    if (hub == nullptr) {
      kx::Debug::Log("GameEventListner: no stage hub for \"" + key + "\"");
      return;
    }
    const std::string zone = ZoneKey();
    if (state->dicStageDatas.contains(DialogueRecord(zone, key))) return;
    state->AddStageData(zone, EStageDataType::Dialogue, 0, key);
    hub->GameTutoControl();
    return;
  }
  if (scene == kProlog) {
    if (state->dicStageDatas.contains(DialogueRecord(kProlog, key))) return;
    state->AddStageData(kProlog, EStageDataType::Dialogue, 0, key);
  } else if (scene != kLobby) {
    const std::string zone = ZoneKey();
    if (state->dicStageDatas.contains(DialogueRecord(zone, key))) return;
    state->AddStageData(zone, EStageDataType::Dialogue, 0, key);
  }
  if (type == EGameEventType::Dialogue) DialogueEvent(std::move(key));
}

void GameEventListner::DialogueEvent(std::string key) {
  const DialogueUI* player = DialogueUI::instance.Get();
  if (player == nullptr) {
    kx::Debug::Log("GameEventListner: no dialogue player for \"" + key + "\"");
    return;
  }
  // Two dialogues would share the widgets and the first to end would resume the stage. A
  // dialogue whose listener went with the last scene shares nothing any more.
  const bool runnerGone = runnerStarted && !dialogueRunner;
  if ((!player->playingDialogue || runnerGone) && queued_.empty()) {
    StartDialogue(std::move(key));
    return;
  }
  queued_.push_back(std::move(key));
  if (!queue_.running()) queue_ = StartRoutine(PlayQueued());
}

void GameEventListner::StartDialogue(std::string key) {
  DialogueUI* player = DialogueUI::instance.Get();
  if (player == nullptr) return;
  kx::Debug::Log("GameEvent Dialogue " + key);
  playedDialogues.push_back(key);
  dialogueRunner = this;
  runnerStarted = true;
  StartRoutine(player->DialogueRootine(std::move(key)));
}

kx::Routine GameEventListner::PlayQueued() {
  while (!queued_.empty()) {
    co_await kx::WaitUntil{[] {
      const DialogueUI* player = DialogueUI::instance.Get();
      return player == nullptr || !player->playingDialogue;
    }};
    if (DialogueUI::instance.Get() == nullptr) {
      kx::Debug::Log("GameEventListner: the dialogue player went; queued dialogues dropped");
      queued_.clear();
      break;
    }
    std::string key = std::move(queued_.front());
    queued_.pop_front();
    StartDialogue(std::move(key));
  }
}
