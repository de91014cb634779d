#pragma once
// The player builder of a stage scene: it creates the object "Player" at the start marker with
// a Player component and has it build the machine of one of three records (the player's
// assembly, `dummyPlayer` or `tutorialPlayer`), keeping a copy of that record for the stage's
// interface in `inGamePlayer`. The stage controller runs the routine of its start form to its
// end.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "foundation/records/mecha_data.h"

class MechaFactory final : public kx::Component {
 public:
  /// The first builder that wakes while it is unset.
  static kx::Ref<MechaFactory> instance;

  kx::Ref<kx::GameObject> objStartMarker;
  /// The created "Player" object, set when its assembly has ended.
  kx::Ref<kx::GameObject> objPlayer;
  MechaData dummyPlayer;     // developer mode, or no loaded player record (scene-set)
  MechaData tutorialPlayer;  // the tutorial stages (scene-set)
  MechaData inGamePlayer;    // the stage's copy of the assembly

  /// The player's assembly when the record is loaded, else dummyPlayer.
  kx::Routine AssemblePlayerMecha();
  /// Always dummyPlayer; one more frame at the end.
  kx::Routine AssemblePlayerMechaDev();
  /// Always tutorialPlayer; one more frame at the end.
  kx::Routine AssemblePlayerMechaTutorial();
  /// inGamePlayer becomes a fresh copy of `data`'s body, wheel and weapons (its generals stay
  /// empty; in a tutorial stage the weapons carry no tool ids).
  void AssembleDataToIngame(const MechaData& data);
  kx::GameObject* Getplayer() const { return objPlayer.Get(); }
  void IngameDataToAssemble() {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Steps 1 to 3 of every assembly, from `source`.
  kx::Routine Assemble(MechaData source);
};
