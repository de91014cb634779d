#pragma once
// Base of every destructible machine part (body, wheel unit, weapons, the drone body). It holds
// the part's stat blocks and the virtual operations through which a part is set up, healed, read
// and hit. The virtual operations keep this slot order; parts override some of them:
//
//   1 Awake (the creation-time set-up)   2 InitMecha   3 ResetMechaHP   4 GetMechaHP
//   5 Hit(float)   6 Hit(DamageData, attackerLevel)   7 TrueHit   8 SplashHit(float)
//   9 SplashHit(DamageData)
//
// Every override of 1 runs the base set-up first; every override of 2 first takes HP and DEF
// from the part's level row and then runs the base InitMecha.

#include <cstdint>
#include <string>

#include "battle/damage_data.h"
#include "battle/entity_status.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/ui/ui_event.h"

class Mecha : public kx::Component {
 public:
  /// Seconds by which a countdown summed from float physics steps may miss its mark (350 steps
  /// of 0.02 s drift by about 1e-5 s): a return due within it is due now.
  static constexpr float kCountdownSlack = 1e-3f;

  bool isDamageSharing = true;              // kept in the record; no rule reads it
  EntityStatus entityStatus;                // maximum stats
  EntityStatus playStatus;                  // current stats
  kx::UiEvent<> hitEvent;                   // editor hook; nothing raises it
  kx::Vector3 originPos;                    // local pose at creation
  float originRot = 0;                      // local rotation at creation, degrees
  kx::Ref<kx::GameObject> objAudioFollwer;  // the machine's " HitSound" child
  std::int32_t mechaLevel = 1;
  std::string brand;          // upper-cased second "_" part of the row's item code ("KMD")
  float skillAddDefence = 0;  // the shield skill's extra defence, added in every hit rule
  float skillAddDamage = 0;
  bool mechanicPause = false;
  std::int32_t originLayer = 0;  // the layer before any hiding

  // --- the virtual operations, in slot order ---------------------------------------------------
  /// Slot 2: hit points full, the part back at its creation pose.
  virtual void InitMecha();
  /// Slot 3: hit points full, pose kept.
  virtual void ResetMechaHP();
  /// Slot 4: the current hit points.
  virtual float GetMechaHP();
  /// Slot 5: a bare-number hit has no effect on any part.
  virtual void Hit(float damage);
  /// Slot 6: the normal damage rule; `level` is the attacker's level.
  virtual void Hit(const DamageData& data, int level);
  /// Slot 7: damage with no reduction (the super-snipe skill).
  virtual void TrueHit(const DamageData& data);
  /// Slots 8 and 9: never overridden, never called.
  virtual void SplashHit(float damage);
  virtual void SplashHit(const DamageData& data);

  // --- plain operations --------------------------------------------------------------------------
  void ResetMecha() { InitMecha(); }
  /// playStatus.HP = UseHP truncated; returns HP / maximum, 0 when the maximum is 0.
  float GetMechaHPRate();
  int GetMechaATK() const { return playStatus.ATK; }
  int GetMechaDEF() const { return playStatus.DEF; }
  void RegistAudioFollwer(kx::GameObject* follower) { objAudioFollwer = follower; }
  void SetMechanicPause(bool set) { mechanicPause = set; }
  /// The part's object on `layer` when `set`, else back on originLayer.
  void SetLayer(int layer, bool set);

  /// "BD_KMD_02_001" -> "KMD": the level class of a part's row.
  static std::string BrandOf(const std::string& itemCode);

 protected:
  /// entityStatus HP and DEF from a level row's healthPoint and defensivePower, truncated.
  void TakeRowStats(float healthPoint, float defensivePower);
  /// Slot 1: records the local pose, then InitMecha.
  void Awake() override;
};
