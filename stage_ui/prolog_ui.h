#pragma once
// The prologue scene's driver: when the scene begins it hides the touch prompt, raises the
// prologue's dialogue through the game-event listener, waits for the dialogue player to finish
// and loads the first tutorial stage. A prologue already recorded in this run plays nothing and
// goes straight on.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class PrologUI final : public kx::Component {
 public:
  /// The dialogue key of the prologue, set with the scene.
  std::string prologKey;
  /// Hidden when the prologue begins; nothing shows it.
  kx::Ref<kx::GameObject> objTouch;

  kx::Routine PrologRutine();
  /// Raises the prologue's dialogue event, then waits one frame.
  kx::Routine DialogueStart();
  /// Loads "Tutorial_1" in place of the prologue, without the loading screen.
  void MoveToLobbyScene();

 protected:
  void Start() override;
};
