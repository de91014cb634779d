#pragma once
// A boss's adds: asleep until a spawn key links it to a spawned boss; then each group comes out
// once, when the boss's body health falls to its hpStep, and every add still alive dies with the
// boss. One relative spawner serves one boss spawn.

#include <cstddef>
#include <vector>

#include "battle/fov_2d.h"
#include "battle/group_spawn.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class RelativeSpawnPoint final : public kx::Component {
 public:
  kx::Ref<FOV2D> fov2d;  // carried
  /// The linked boss.
  kx::Ref<kx::GameObject> objMotherMecha;
  std::vector<GroupSpawn> pointList;
  /// A boss is linked and alive.
  bool isReady = false;

  void LinkGameObject(kx::GameObject* objLink);

 protected:
  void FixedUpdate() override;

 private:
  kx::Routine AddRoutine(std::size_t group, kx::Ref<kx::GameObject> point);
};
