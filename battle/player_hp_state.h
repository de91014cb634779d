#pragma once
// The player's fixed health panel: one gauge for the body, one for the wheel and one per weapon
// slot. A destroyed wheel's or weapon's gauge refills over 7 seconds while the part waits to
// come back; gageCheck keeps a second report from starting a second refill on the same slot.
//
// The i-th panel of weaponHPLinkers and the i-th gauge of uiWeapons belong to the same slot.
// Gauge operations do nothing while the part they show is not linked.

#include <string>
#include <unordered_map>
#include <vector>

#include "battle/weapon_hp_linker.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"

class Mecha;

class PlayerHPState final : public kx::Component {
 public:
  /// Refill time of a wheel or weapon gauge, seconds: the part itself comes back after it.
  static constexpr float kRefillSeconds = 7.0f;
  /// Colour of a gauge while it refills.
  static constexpr kx::Color kRefillGray{0.5f, 0.5f, 0.5f, 1.0f};

  /// The weapon-slot gauges, each carrying a WeaponGageLinker.
  std::vector<kx::Ref<kx::Image>> uiWeapons;
  kx::Ref<kx::Image> uiWheel;
  kx::Ref<kx::Image> uiBody;
  /// Parent of the weapon-slot panels.
  kx::Ref<kx::GameObject> objWeapon;
  /// The slot panels under objWeapon (hidden ones included), found when the panel wakes.
  std::vector<kx::Ref<WeaponHPLinker>> weaponHPLinkers;
  /// The player's wheel and body, linked at assembly.
  kx::Ref<kx::GameObject> objWheels;
  kx::Ref<kx::GameObject> objBody;
  /// Their health at linking, truncated.
  int wheelHP = 0;
  int bodyHP = 0;
  /// Slot key -> the slot's panel.
  std::unordered_map<std::string, kx::Ref<kx::GameObject>> dicWeaponsUI;
  /// Slot key -> the slot's gauge image object.
  std::unordered_map<std::string, kx::Ref<kx::GameObject>> dicWeaponsGageUI;
  /// Slot key -> the weapon mounted on it.
  std::unordered_map<std::string, kx::Ref<kx::GameObject>> dicWeapons;
  /// Slot key -> a refill runs on that slot's gauge.
  std::unordered_map<std::string, bool> gageCheck;

  /// Mounts `weapon` on slot `key` (replacing an earlier one) and shows the slot's panel. A key
  /// without a panel is logged and only the weapon is remembered.
  void LinkWeapon(std::string key, Mecha* weapon);
  void LinkWheels(Mecha* wheel);
  void LinkBody(Mecha* body);
  /// Hides the slot's panel and forgets its weapon.
  void DeleteWeapon(std::string key);
  /// Wheel, body and every weapon gauge, once wheel and body are linked.
  void CalcHPState();
  void CalcBodyHPState();
  void CalcWheelHPState();
  /// Each linked weapon's slot gauge = its health rate.
  void CalcWeaponHPState();
  /// The body's health rate x 100, truncated (99 at 999 of 1000); 0 while no body is linked.
  int GetBodyHPRate();
  /// Starts the refill of every destroyed weapon's gauge that is not refilling yet.
  void RespawnGageState();
  /// Starts the wheel gauge refill.
  void WheelUpGage();
  /// Ends a running wheel refill and colours the wheel gauge white.
  void StopGage();

  /// One gauge's refill: gray, fill t / 7 each frame while t <= 7 s, then white.
  static kx::Routine RefillGauge(kx::Ref<kx::Image> image);

 protected:
  void Awake() override;

 private:
  kx::Routine WheelUpGageRoutine();
  kx::RoutineHandle wheelRefill_;
};
