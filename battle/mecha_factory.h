#pragma once
// The player builder of a stage scene, declared with what the parts read: its single instance,
// the created "Player" object and the three machines. The assembly routines join with the stage
// controller.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/records/mecha_data.h"

class MechaFactory final : public kx::Component {
 public:
  /// The first builder that wakes while it is unset.
  static kx::Ref<MechaFactory> instance;

  kx::Ref<kx::GameObject> objStartMarker;
  /// The created "Player" object, set when its assembly has ended.
  kx::Ref<kx::GameObject> objPlayer;
  MechaData dummyPlayer;     // developer mode, or no loaded player record
  MechaData tutorialPlayer;  // the tutorial stages
  MechaData inGamePlayer;    // the stage's copy of the assembly

  kx::GameObject* Getplayer() const { return objPlayer.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
