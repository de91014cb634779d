#include "battle/relative_spawn_point.h"

#include "battle/enemy.h"
#include "battle/spawn_point.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(RelativeSpawnPoint, fov2d, objMotherMecha, pointList, isReady);

void RelativeSpawnPoint::LinkGameObject(kx::GameObject* objLink) {
  objMotherMecha = objLink;
  isReady = true;
}

void RelativeSpawnPoint::FixedUpdate() {
  // A cleared stage sends its enemies back without killing them: no adds die with a boss then.
  if (!isReady || !SpawnPoint::StageRunning()) return;
  const Enemy* boss = objMotherMecha ? objMotherMecha->GetComponent<Enemy>() : nullptr;
  // A boss whose copy is back in its pool is as dead as one at zero health.
  const float rate = boss != nullptr ? boss->GetBodyHPRate() : 0.0f;
  for (std::size_t g = 0; g < pointList.size(); ++g) {
    if (pointList[g].isUsed || pointList[g].hpStep < rate) continue;
    pointList[g].isUsed = true;
    const std::vector<kx::Ref<kx::GameObject>> points = pointList[g].objPoint;
    for (const kx::Ref<kx::GameObject>& point : points) StartRoutine(AddRoutine(g, point));
  }
  if (rate > 0) return;
  for (GroupSpawn& group : pointList) {
    if (!group.isUsed) continue;
    StopAllRoutines();
    // An add already back in its pool reads empty: its copy may serve another spawner now.
    const std::vector<kx::Ref<kx::GameObject>> adds = group.objLink;
    for (const kx::Ref<kx::GameObject>& add : adds)
      if (Enemy* enemy = add ? add->GetComponent<Enemy>() : nullptr) enemy->SaveEnemy();
  }
  isReady = false;
}

kx::Routine RelativeSpawnPoint::AddRoutine(std::size_t group, kx::Ref<kx::GameObject> point) {
  const float wait =
      SpawnPoint::PlayRespawnEffect(point ? point->transform()->position() : kx::Vector3{});
  co_await kx::WaitSeconds{wait};
  if (!SpawnPoint::StageRunning()) co_return;
  const GroupSpawn& info = pointList[group];
  if (kx::GameObject* add = SpawnPoint::SpawnAt(info.spawnKey, point.Get(), info.level))
    pointList[group].objLink.emplace_back(add);
  co_await kx::NextFrame{};
}
