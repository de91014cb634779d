#pragma once
// A map tile the player's wheel can use: warp and boss gates teleport to their paired tile,
// portals open the world map, repair tiles heal after the repair pop-up and then cool down,
// treasure tiles open their box once, base camps only animate.
//
// Stepping on starts the tile's animation ("Active") and its one use routine, which acts once
// the kind's animation has played through. Stepping off before that stops the routine: nothing
// happens, and the next step on starts afresh. A player who has just been teleported onto a
// tile (`portalCheck`) is ignored until the wheel leaves it, whatever layer the wheel is on
// then (hidden, dashing). The repair cool-down runs on the engine's unscaled time, so it goes
// on while the stage is paused and no clock setting can stretch it.

#include <string>

#include "battle/grid_sector.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/tween/named_enum.h"
#include "foundation/records/e_stage_data_type.h"

class Player;

enum class EFunctionalTile : int {
  Warp = 0,
  Portal = 1,
  Healing = 2,
  BaseCamp = 3,
  Treasure = 4,
  Boss = 5
};
inline constexpr std::pair<EFunctionalTile, const char*> kFunctionalTileNames[] = {
    {EFunctionalTile::Warp, "Warp"},         {EFunctionalTile::Portal, "Portal"},
    {EFunctionalTile::Healing, "Healing"},   {EFunctionalTile::BaseCamp, "BaseCamp"},
    {EFunctionalTile::Treasure, "Treasure"}, {EFunctionalTile::Boss, "Boss"},
};
KX_NAMED_ENUM(EFunctionalTile, kFunctionalTileNames)

class FunctionalTile final : public kx::Component {
 public:
  /// Width of one treasure pop-up row, pop-up units.
  static constexpr float kTreasureRowWidth = 150.0f;
  /// Normalised time at which a use animation counts as played through.
  static constexpr float kUseAnimationEnd = 0.99f;

  EFunctionalTile eFunctional = EFunctionalTile::Warp;
  /// The zone a warp or boss tile records.
  int zoneNumber = 0;
  bool zoneCheck = false;
  /// A warp tile's destination.
  kx::Ref<FunctionalTile> otherTile;
  int portalNumber = 0;
  /// A portal found from the start (recorded when the stage starts).
  bool isActive = false;
  bool isFirst = false;
  kx::Ref<kx::ParticleSystem> healParticle;
  /// The repair tile's cool-down label.
  kx::Ref<kx::TextMesh> textMesh;
  /// Unscaled engine seconds of the last repair.
  double healTime = 0;
  /// The repair cool-down, seconds.
  float delayTime = 60.0f;
  bool healCheck = false;
  kx::Ref<kx::ParticleSystem> treasureParticle;
  /// The treasure box row key.
  std::string boxKey;
  /// A boss tile's destination.
  kx::Ref<FunctionalTile> bossOtherTile;
  /// The sector the tile lies in.
  kx::Ref<GridSector> objNowMap;
  kx::Ref<kx::GameObject> player;
  /// The player is on the tile and its use has started.
  bool enterCheck = false;
  kx::Ref<kx::Animator> anim;

  /// The treasure roll: the tile hides itself when a draw in [0, 100) exceeds its box's
  /// appearPercent (a box key without a row hides it, logged).
  void TreasureActiveCheck();
  /// Starts the repair cool-down as if a repair had happened at `time` (unscaled seconds).
  void SetStageRewardTime(double time);

  /// Portal travel onto `destination`: the player's portalCheck set, the destination's sector
  /// opened, the wheel's body teleported onto the tile (never swept: walls between stay
  /// untouched), the function-tile sound played.
  static void TeleportPlayer(const FunctionalTile* destination);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(kx::Collider2D* other) override;
  void OnTriggerExit2D(kx::Collider2D* other) override;

 private:
  kx::Routine WaitForMapReady();
  kx::Routine UseRoutine();
  kx::Routine UseHealing();
  kx::Routine UseTreasure();
  /// Plays `effect` from the start (switched on) for one particle lifetime, then stops it.
  kx::Routine PlayEffect(kx::Ref<kx::ParticleSystem> effect, bool hideAfter);
  /// Records the gate's zone (not in tutorials) and shows its zone image, then teleports.
  void UseGate(EStageDataType type, const FunctionalTile* destination);
  /// Fills the treasure pop-up from the box row and adds its gains to the stage.
  void OpenBox();
  void SetAnimBool(const char* paramName, bool value);

  kx::RoutineHandle useRoutine_;
  /// The use routine still waits for the animation: stepping off stops it.
  bool useWaiting_ = false;
};
