#pragma once
// A weapon-slot gauge of the player's health panel: its slot key and its 7-second refill.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class PlayerHPState;

class WeaponGageLinker final : public kx::Component {
 public:
  /// The weapon slot key, set on the panel.
  std::string key;
  /// The panel, found among the parents once before the first frame.
  kx::Ref<PlayerHPState> parent;

  /// Starts the refill: gray, then fill t / 7 each frame until t passes 7 s; then white and the
  /// panel's gageCheck[key] cleared.
  void UpGage();
  /// Ends a running refill and colours the image white.
  void StopGage();

 protected:
  void Start() override;

 private:
  kx::Routine UpGageRoutine();
  kx::RoutineHandle refill_;
};
