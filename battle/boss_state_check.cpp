/*
 * Opens a boss room, either at start from a saved kill record or during play once the spawn
 * point's slots are all spent. Both ways end in OpenRoom, whose saveCheck flag stops Update from
 * recording the kill again.
 */
#include "battle/boss_state_check.h"

#include <algorithm>

#include "battle/in_game_core.h"
#include "battle/stage_interface.h"
#include "battle/tiles_init.h"
#include "battle/zone_data.h"
#include "battle/zone_records.h"
#include "engine/core/component_registry.h"

KX_COMPONENT(BossStateCheck, zoneNumber, objCheckObstacle, bossImage, portal);

void BossStateCheck::Start() {
  checkPoint = GetComponent<SpawnPoint>();
  StartRoutine(WaitForMapReady());
}

kx::Routine BossStateCheck::WaitForMapReady() {
  co_await kx::WaitUntil{CoreExists};
  // The zone is read only after all three waits.
  co_await kx::WaitUntil{CoreAndStageReady};
  co_await kx::WaitUntil{MapTilesReady};
  const ZoneData* zone = StageInterface::NowZoneData();
  if (zone != nullptr && HasZoneRecord(zone->key, EStageDataType::BossKill, zoneNumber))
    OpenRoom();  // killed in an earlier run
}

void BossStateCheck::Update() {
  const InGameCore* stage = InGameCore::instance.Get();
  if (stage == nullptr || !stage->isInGameCoreReady) return;
  const SpawnPoint* point = checkPoint.Get();
  if (point == nullptr) return;
  if (!isReady) {
    // Latches once the first slot has held an object. Until then, empty slots could pass for a
    // dead boss.
    isReady = !point->spawnerInfos.empty() && point->spawnerInfos.front().objLinkedObject;
    if (!isReady) return;
  }
  if (!point->isActive || saveCheck) return;
  // One slot that is still first, linked or holding an object keeps the room shut.
  const bool alive = std::any_of(point->spawnerInfos.begin(), point->spawnerInfos.end(),
                                 [](const SpawnerInfo& slot) {
                                   return slot.isFirst || slot.isLinked || slot.objLinkedObject;
                                 });
  if (alive) return;
  if (const ZoneData* zone = StageInterface::NowZoneData()) {
    // Without zone data nothing is recorded, but the room still opens.
    AddZoneRecord(zone->key, EStageDataType::BossKill, zoneNumber);
    if (const FunctionalTile* found = portal.Get())
      AddZoneRecord(zone->key, EStageDataType::Portal, found->portalNumber);
  }
  OpenRoom();
}

void BossStateCheck::OpenRoom() {
  saveCheck = true;
  for (const kx::Ref<kx::GameObject>& door : objCheckObstacle)
    if (door) door->SetActive(false);
  if (kx::GameObject* image = bossImage.Get()) image->SetActive(true);
}
