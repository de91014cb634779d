#pragma once
// Named game events turned into story dialogues (one instance, the first created). In stages,
// the tutorial stages and the prologue an event plays once: it is recorded as a stage record of
// type Dialogue under the zone key ("Prolog" in the prologue); in the lobby it plays every time.
// "ControllerTutorial" opens the stage's control-settings panel instead. A dialogue raised while
// another plays waits its turn, so two never share the player's widgets.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "stage_ui/e_game_event_type.h"

class GameEventListner final : public kx::Component {
 public:
  static kx::Ref<GameEventListner> instance;

  /// The dialogue keys this listener started, in order.
  std::vector<std::string> playedDialogues;

  /// Raises the event `key`: recorded and started at once when new (so `playingDialogue` is
  /// true on return), nothing when recorded already. `delay` is not used.
  void AddEvent(EGameEventType type, std::string key, float delay);
  /// Starts the dialogue `key` on this object without waiting for it; while another dialogue
  /// plays it is queued and starts once that one has ended.
  void DialogueEvent(std::string key);

  /// The zone key of the current scene's records: the hub's zone data, or the scene name while
  /// there is none (before the map set-up, in the prologue and the lobby).
  static std::string ZoneKey();

 protected:
  void Awake() override;

 private:
  void StartDialogue(std::string key);
  kx::Routine PlayQueued();

  std::deque<std::string> queued_;
  kx::RoutineHandle queue_;
};
