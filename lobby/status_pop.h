#pragma once
// The item status pop-up: one weapon, body, wheel or general at a level, with its stats now and
// at the next level.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class StatusPop : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<StatusPop> instance;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Fills the pop-up for an item or general code at `level` and shows it.
  void OpenStatusPop(std::string itemCode, int level);
  /// Shows or hides both particle effects (after an upgrade).
  void SetParticle(bool set);
  /// The close button: particles and pop-up hidden.
  void CloseStatusPop();
};
