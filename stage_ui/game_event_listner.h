#pragma once
// The once-only game events of the current scene (one instance, the first created). An event is
// recorded as a stage record of type Dialogue under the zone key, so it never fires twice.
// For now the dialogue itself is left to the story player: the listener logs the key it would
// play ("GameEvent Dialogue <key>") and counts it in `playedDialogues`.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "stage_ui/e_game_event_type.h"

class GameEventListner final : public kx::Component {
 public:
  static kx::Ref<GameEventListner> instance;

  /// The dialogue keys started, in order (tests and the story player read it).
  std::vector<std::string> playedDialogues;

  /// Raises the event `key` once ("ControllerTutorial" opens the controls tutorial). `delay` is
  /// not used.
  void AddEvent(EGameEventType type, std::string key, float delay);

 protected:
  void Awake() override;
};
