#pragma once
// Sits on each collider object of a wheel unit: hands the hits that strike it to the wheel
// (`parentMecha`) with `nowLevel` as the attacker's level, and during the player's dash strikes
// the parts it touches with its own packet.

#include <cstdint>

#include "battle/damage_data.h"
#include "battle/e_owner.h"
#include "battle/mecha.h"
#include "battle/mecha_link.h"
#include "engine/core/ref.h"

class ColliderBridge final : public MechaLink {
 public:
  kx::Ref<Mecha> parentMecha;  // the part hits are forwarded to
  bool activeSkill = false;    // dash contact damage on
  EOwner eOwner = EOwner::Player;
  DamageData damageData;      // the dash packet
  std::int32_t nowLevel = 1;  // the level of forwarded and dash hits

  void SetWheel(Mecha* mecha) { parentMecha = mecha; }
  void SetOwner(EOwner owner) { eOwner = owner; }
  void SetActiveSkill(bool set) { activeSkill = set; }
  /// nowLevel = level; the packet's damage and penetration from `data` (percentages stay 0).
  void SetDashDamage(const DamageData& data, int level);
  /// A bare number has no effect on any part.
  void SendDamageInfo(int damage) override;
  /// parentMecha takes Hit(data, nowLevel).
  void SendDamageInfo(const DamageData& data) override;

 protected:
  void Awake() override;
  void OnCollisionEnter2D(const kx::Collision2D& collision) override;
};
