#pragma once
// The player's machine object. InitPlayer builds it from an assembly record (body, wheel and
// weapons from their templates, stats from the tables, the health bars linked, the layers of
// every piece remembered); afterwards every physics step steers the wheel from the joystick or
// drives the dash's forced move, and keeps the floating bar on the machine. The general skills
// are declared in their own block at the end.

#include <cstdint>
#include <vector>

#include "battle/damage_data.h"
#include "battle/player_entity.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/routine/routine.h"

class Player final : public PlayerEntity {
 public:
  bool isMoving = false;  // the stick moved the wheel on the previous step
  kx::Vector3 origin;
  float originQt = 0;  // rotation at initialisation, degrees
  bool isReady = false;
  bool portalCheck = false;  // a portal is moving the machine
  bool forceMove = false;    // the dash's forced move runs
  float forceDist = 0;
  float addForceDist = 0;
  float bodyWidthRate = 0;  // body sprite height / 250: scales the dash effect
  std::vector<kx::Ref<kx::Transform>> allMechnics;
  std::vector<std::int32_t> layerMasks;  // the layer of each allMechnics entry at assembly

  /// The dash effect's reference: a body texture this many pixels high scales it by 1.
  static constexpr float kBodyWidthPixels = 250.0f;
  /// Pixels per world unit of the content's images: a body whose image is not loaded counts
  /// its sprite's world size at this density.
  static constexpr float kContentPixelsPerUnit = 100.0f;

  /// Builds the machine of `data` (AssembleMecha), links the player's bar and the health panel,
  /// loads the destruction effect; ends a frame later.
  kx::Routine InitPlayer(MechaData data);
  /// Body and wheel from their templates under this object, their stats, the weapons, the
  /// hit-sound follower, the layers of every piece and the health values; ends a frame later.
  kx::Routine AssembleMecha();
  /// The wheel's fixed joints stop configuring their anchors by themselves.
  void FixedWheelJoint();
  /// Back to the pose of InitPlayer.
  void ResetPlayer();
  /// The pixel height of the sprite's image over kBodyWidthPixels; without a loadable image,
  /// the sprite's world height at kContentPixelsPerUnit.
  static float BodyWidthRate(const kx::SpriteRenderer& bodySprite);

 protected:
  void FixedUpdate() override;

 private:
  /// The forced move's step; at its end the wheel stops and every saved layer comes back.
  void ForceMoveStep();
  void SteerFromStick();

 public:
  kx::GameObject* GetBody() const { return objBody.Get(); }
  bool GetForceMove() const { return forceMove; }

  // --- the general skills, fired only by the stage interface's skill buttons -----------------
  /// Shield: the parts' defence raised by defRatio x their maximum for `time` seconds.
  void ActiveProtecting(float time, float defRatio);
  /// The stealth effect follows the body for `time` seconds.
  void ActiveStealth(float time);
  /// The body's hiding for `time` seconds, the wheel driving at moveRatio of its speed.
  void ActiveHiding(float time, float moveRatio);
  /// Aims 0.3 s at the enemy with the most health, then hits it without the damage rule.
  void ActiveSuperSniping(float damageRatio);
  /// Two turrets beside the machine for `time` seconds, shots of top attack x value.
  void ActiveSideTurret(float time, float value, int level);
  /// The forced move of `dist` through enemy parts, the wheel striking what it touches.
  void ActiveDash(float dist, float damageRatio);
  /// A blast of radius `rad` 3.5 units ahead of the body, 0.5 s later.
  void ActiveAreaBomb(float rad, float damageRatio, int level);
  /// A ring burning total attack x damageRatio per second around the body for `time` seconds.
  void ActiveFlameRing(float time, float damageRatio, int level);

 private:
  /// A skill's packet: no element, no slot, no part percentages.
  static DamageData SkillPacket(float damage, float penetration);
  kx::Routine ProtectingRoutine(float time, float defRatio, int activation);
  kx::Routine SuperSnipingRoutine(DamageData data);
  /// The latest shield activation; only its end takes the bonus away.
  int shieldActivation_ = 0;
};
