#pragma once
// The player's side of a machine: turns each hit on the body into a damage number, the health
// panel's body gauge, the once-per-stage low-health frame and, at zero, the machine's
// destruction and the stage interface's fail flow.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/mecha.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/fsm/base_entity.h"
#include "foundation/records/mecha_data.h"

class PlayerEntity : public BaseEntity {
 public:
  /// Health rate at or below which the red frame replaces the black one, once per stage.
  static constexpr float kLowHealthRate = 0.15f;

  kx::Ref<kx::GameObject> objHUD;      // the player's floating bar (HUDPack)
  std::int32_t originHP = 0;           // the body's health at assembly, truncated
  std::int32_t totalHP = 0;            // now
  std::int32_t prevHP = 0;             // at the previous hit
  std::vector<kx::Ref<Mecha>> mechas;  // every part under the player at assembly
  std::int32_t totalDef = 0;
  MechaData mechaData;  // the record the machine was built from
  kx::Ref<kx::GameObject> objWheel;
  kx::Ref<kx::GameObject> objBody;
  kx::Ref<kx::GameObject> objMovingMecha;   // the wheel: cameras, portals and skills follow it
  std::string destroyEffectKey;             // "FX_Explosion" when empty at assembly
  kx::Ref<kx::GameObject> objDestroyEffct;  // the loaded destruction-effect template

  /// After every hit the body takes: damage number, body gauge, low-health frame, death at 0.
  void MechaHitProgress();
  /// Nothing once the stage has ended; else the stage ends, the fail flow runs and body and
  /// wheel go off.
  void DestroyPlayer();
  /// Time-over: body and wheel go off.
  void TimeOverDestroyPlayer();
  void ResetPrevHp(int hp) { prevHP = hp; }
  const MechaData& GetMechaData() const { return mechaData; }

 private:
  Mecha* BodyPart() const;
};
