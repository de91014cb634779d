#pragma once
// One spawn point of a stage: its slots each keep one enemy alive, spawning it with a respawn
// effect while the point's sector is open and the player is in view (or without looking), and
// again spawnTimer seconds after it died. Which enemy comes out is a weighted choice among the
// point's keys. Everything stops while the stage is not ready or is cleared.

#include <cstddef>
#include <string>
#include <vector>

#include "battle/fov_2d.h"
#include "battle/spawner_info.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/routine/routine.h"

class Enemy;

class SpawnPoint final : public kx::Component {
 public:
  /// Where the respawn effect's template lies.
  static constexpr const char* kRespawnEffect = "Prefabs\\Effect\\Enemy\\Respawn\\FX_EnemyRespawn";

  std::vector<SpawnerInfo> spawnerInfos;
  std::vector<SpawnKeyInfo> spawnKeyInfos;
  /// Tells whether the player is in view.
  kx::Ref<FOV2D> fov2d;
  /// Sum of the keys' weights, and that sum / 100; taken when the point wakes.
  float spawnKeyPercentTotal = 0;
  float percentRatio = 0;
  /// The map sector the point belongs to.
  std::string activeZoneName;
  /// Seconds counted down once, before the first spawn pass.
  float delayTime = 0;
  /// Spawns without waiting for the player to be in view.
  bool notFovCheck = false;
  /// The point's sector is open.
  bool isActive = false;
  bool isBossLink = false;  // carried
  /// Switched on once, at the first spawn pass (a gate closing an arena).
  kx::Ref<kx::GameObject> objObstacle;
  bool obstacleCheck = false;

  /// The sector opened: every living linked enemy back on.
  void ActivePoint();
  /// The sector closed: every living linked enemy off.
  void DeactivePoint();
  /// The body of the visible linked enemy with the most remaining body health, or null.
  kx::GameObject* GetHighHPTarget() const;
  /// The weighted choice: the first key at which the running sum of weights exceeds `rand`; 0
  /// when none does.
  int GetIntervalIndex(float rand) const;
  void SetPause(bool set) { (void)set; }
  void Spawn() {}
  void Clear() {}
  void ResetLinkObject(kx::GameObject* obj) { (void)obj; }

  /// The stage has started and is not cleared: spawning runs only then.
  static bool StageRunning();
  /// Plays the respawn effect at `at` and gives the seconds a spawn waits for it (0 without
  /// an effect).
  static float PlayRespawnEffect(kx::Vector3 at);
  /// A copy of pool `key` at `point` with `level`, set up as a spawned enemy when it is one;
  /// null (logged) when no pool gives one.
  static kx::GameObject* SpawnAt(const std::string& key, kx::GameObject* point, int level);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  kx::Routine SpawnRoutine(std::size_t slot);
  void ShowBossBanner(const Enemy& enemy) const;
};
