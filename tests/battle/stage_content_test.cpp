// Every stage scene the stage generator writes, opened on its own as a developer run does: it
// builds and starts without an error line, and its data holds together: one start sector, a map
// collider per sector, gates that lead back, pool keys with pools, level rows for every level,
// boss codes with names, box keys with rows that fit the treasure pop-up, sprites with images,
// and three stage quests the stage can meet.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/enemy.h"
#include "battle/functional_tile.h"
#include "battle/game_grid.h"
#include "battle/grid_sector.h"
#include "battle/in_game_core.h"
#include "battle/portal_data.h"
#include "battle/relative_spawn_point.h"
#include "battle/spawn_manager.h"
#include "battle/spawn_point.h"
#include "battle/zone_data.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/treasure_open_pop.h"
#include "state/state_manager.h"
#include "tests/battle/machine_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

std::vector<std::string> StageScenes() {
  std::vector<std::string> names;
  for (int c = 1; c <= 10; ++c)
    for (int s = 1; s <= 10; ++s)
      names.push_back("Chapter_" + std::to_string(c) + "_" + std::to_string(s));
  for (int d = 1; d <= 3; ++d)
    for (int s = 1; s <= 5; ++s)
      names.push_back("Stage_" + std::to_string(d) + "_" + std::to_string(s));
  for (int n = 1; n <= 3; ++n) names.push_back("Tutorial_" + std::to_string(n));
  return names;
}

bool ImageExists(const std::string& sprite) {
  return std::filesystem::exists(std::filesystem::path(KXM_DEFAULT_DATA_DIR) / "images" /
                                 (sprite + ".png"));
}

// Rows the treasure pop-up fills for a box: each non-zero amount and each shown item.
std::size_t BoxRows(const TreasureItems& box) {
  std::size_t rows = 0;
  for (long long amount :
       {static_cast<long long>(box.nutValue), static_cast<long long>(box.startValue),
        static_cast<long long>(box.brandValue_KMD), static_cast<long long>(box.brandValue_IMT),
        static_cast<long long>(box.brandValue_288), static_cast<long long>(box.brandValue_SVH)})
    rows += amount != 0 ? 1 : 0;
  for (const auto& item : box.boxItems) {
    const std::string kind = item.itemcode.substr(0, item.itemcode.find('_'));
    rows += (kind == "BD" || kind == "WH" || kind == "WP" || kind == "TO") ? 1 : 0;
  }
  return rows;
}

class StageContent : public ::testing::TestWithParam<std::string> {};

TEST_P(StageContent, BuildsStartsAndHoldsTogether) {
  const std::string name = GetParam();
  kx::test::Harness h;
  ASSERT_TRUE(h.LoadScene(name));
  ASSERT_TRUE(h.RunUntil(
      [] {
        const InGameCore* core = InGameCore::instance.Get();
        const GameUI* ui = GameUI::instance.Get();
        return core != nullptr && core->isInGameCoreReady && ui != nullptr && ui->tilesReady;
      },
      900))
      << name << " never became ready";
  h.Step(30);

  const ResourceManager* rss = Core::RSS();
  ASSERT_NE(rss, nullptr);
  InGameCore* core = InGameCore::instance.Get();
  GameGrid* grid = GameGrid::instance.Get();
  SpawnManager* spawns = SpawnManager::instance.Get();
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(spawns, nullptr);
  ASSERT_NE(pools, nullptr);

  // Sectors: exactly one opens first; each bounds its path graph by its own frame.
  int starts = 0;
  for (const kx::Ref<GridSector>& sector : grid->gridSectors) {
    ASSERT_TRUE(sector);
    starts += sector->isStartSector ? 1 : 0;
    ASSERT_TRUE(sector->mapCollider) << sector->name() << " has no map collider";
    EXPECT_EQ(sector->mapCollider->gameObject()->layer(), kx::LayerMask::NameToLayer("Obstacle"));
  }
  EXPECT_EQ(starts, 1) << name;

  // Tiles: every gate's destination leads back; every box has a row that fits the pop-up.
  const TreasureOpenPop* pop = GameUI::instance->objTreasureOpen->GetComponent<TreasureOpenPop>();
  ASSERT_NE(pop, nullptr);
  for (FunctionalTile* tile : grid->GetComponentsInChildren<FunctionalTile>(true)) {
    if (tile->eFunctional == EFunctionalTile::Warp || tile->eFunctional == EFunctionalTile::Boss) {
      const FunctionalTile* to = tile->eFunctional == EFunctionalTile::Warp
                                     ? tile->otherTile.Get()
                                     : tile->bossOtherTile.Get();
      ASSERT_NE(to, nullptr) << tile->name() << " leads nowhere";
      EXPECT_TRUE(to->otherTile.Get() == tile || to->bossOtherTile.Get() == tile)
          << tile->name() << " -> " << to->name() << " does not lead back";
      EXPECT_NE(to->objNowMap.Get(), tile->objNowMap.Get()) << tile->name();
    }
    if (tile->eFunctional == EFunctionalTile::Treasure) {
      const TreasureItems* box = rss->GetTreasureBoxInfo(tile->boxKey);
      ASSERT_NE(box, nullptr) << "no box row " << tile->boxKey;
      EXPECT_LE(BoxRows(*box), pop->objBoxItem.size()) << tile->boxKey;
    }
  }

  // Portals: each portal tile has its button on this zone's page of the hub's world map.
  for (FunctionalTile* tile : grid->GetComponentsInChildren<FunctionalTile>(true)) {
    if (tile->eFunctional != EFunctionalTile::Portal) continue;
    const PortalData* page = GameUI::instance->nowPortalData.Get();
    ASSERT_NE(page, nullptr) << "no world-map page for " << name;
    bool listed = false;
    for (const kx::Ref<Portal>& button : page->portals)
      listed = listed || (button && button->number == tile->portalNumber);
    EXPECT_TRUE(listed) << "no button for portal " << tile->portalNumber;
  }

  // Spawn points: every key has a pool, every level its experience and drop rows; bosses carry
  // a code with a name.
  int bosses = 0;
  bool respawns = false;
  std::set<std::string> enemyKeys;
  const auto checkLevel = [&](int level) {
    EXPECT_NE(rss->GetEnemyExpInfo(level), nullptr) << "no experience row of level " << level;
    EXPECT_NE(rss->GetDropItemInfo(level), nullptr) << "no drop row of level " << level;
  };
  for (const kx::Ref<SpawnPoint>& p : spawns->spawnPoints) {
    ASSERT_TRUE(p);
    bool spawnsEnemies = false;
    for (const SpawnKeyInfo& key : p->spawnKeyInfos) {
      if (key.spawnKey.empty()) continue;
      spawnsEnemies = true;
      EXPECT_TRUE(pools->isInPool(key.spawnKey)) << "no pool " << key.spawnKey;
      enemyKeys.insert(key.spawnKey);
      if (key.isRelativeSpwaner) {
        ASSERT_TRUE(key.objRelativeSpawner);
        const auto* adds = key.objRelativeSpawner->GetComponent<RelativeSpawnPoint>();
        ASSERT_NE(adds, nullptr);
        for (const GroupSpawn& group : adds->pointList) {
          EXPECT_TRUE(pools->isInPool(group.spawnKey)) << "no pool " << group.spawnKey;
          enemyKeys.insert(group.spawnKey);
          checkLevel(group.level);
        }
      }
    }
    for (const SpawnerInfo& slot : p->spawnerInfos) {
      if (!spawnsEnemies) continue;
      checkLevel(slot.level);
      respawns = respawns || slot.canRecycle;
    }
  }
  for (const std::string& key : enemyKeys) {
    const auto pool = pools->Pools.find(key);
    ASSERT_NE(pool, pools->Pools.end());
    const Enemy* enemy = pool->second->Obj ? pool->second->Obj->GetComponent<Enemy>() : nullptr;
    ASSERT_NE(enemy, nullptr) << key << " is no enemy";
    if (!enemy->isBoss && !enemy->isFinalBoss) continue;
    ++bosses;
    EXPECT_FALSE(enemy->bossCode.empty()) << key;
    EXPECT_NE(rss->GetBossNameData(enemy->bossCode), nullptr) << "no boss name " << enemy->bossCode;
  }

  // Sprites of the map and of the machines that come out of its pools.
  std::vector<kx::GameObject*> roots = {h.Find("Map"), h.Find("SpawnManager")};
  for (const std::string& key : enemyKeys) roots.push_back(pools->Pools[key]->Obj.Get());
  for (kx::GameObject* root : roots) {
    ASSERT_NE(root, nullptr);
    for (const kx::SpriteRenderer* sprite : root->GetComponentsInChildren<kx::SpriteRenderer>(true))
      EXPECT_TRUE(ImageExists(sprite->sprite)) << name << ": no image " << sprite->sprite;
  }

  // The three stage quests can be met in this map (tutorials have none).
  if (core->isTutorialScene) return;
  const ZoneData* zone = GameUI::instance->nowZoneData.Get();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->key, name);
  const StageSelectData& row = rss->GetStageSelectData(name);
  for (int i = 0; i < 3; ++i) {
    const int target = row.stageQuestValue[static_cast<std::size_t>(i)];
    switch (row.eStageQuestType[static_cast<std::size_t>(i)]) {
      case EStageQuestType::EnemyKill:
        EXPECT_TRUE(respawns) << name;
        if (core->enemyKillType) {
          EXPECT_LE(target, core->stageKillCount) << name;
        }
        break;
      case EStageQuestType::BossKill:
        EXPECT_GE(bosses, target) << name;
        break;
      case EStageQuestType::TreasureGet:
        EXPECT_GE(static_cast<int>(zone->objTreasure.size()), target) << name;
        break;
      case EStageQuestType::NutGet:
        EXPECT_TRUE(respawns) << name << ": nuts come from the kills";
        break;
      case EStageQuestType::PlayTime:
        EXPECT_LT(target, static_cast<int>(core->stageTime)) << name;
        break;
      case EStageQuestType::Health:
        EXPECT_GT(target, 0);
        EXPECT_LE(target, 100);
        break;
      case EStageQuestType::MapClear:
        EXPECT_TRUE((core->enemyKillType && respawns) || bosses > 0) << name << " cannot clear";
        break;
    }
  }
}

// Opened from a running game (the lobby's stage start), a stage drops its developer boot copy
// and takes the normal start with the game's own boot object.
TEST(StageContentBoot, AStageOpenedFromARunningGameDropsItsDeveloperCopy) {
  kx::test::Harness h;
  ASSERT_TRUE(kx::test::BootStageServices().tablesLoaded);
  kx::GameObject* engineObject = kx::GameObject::Create("GameEngine");
  engineObject->SetTag("GameEngine");
  kx::Object::DontDestroyOnLoad(engineObject);
  engineObject->AddComponent<GameEngine>();
  h.Step();

  ASSERT_TRUE(h.LoadScene("Chapter_1_1"));
  ASSERT_TRUE(h.RunUntil(
      [] { return InGameCore::instance && InGameCore::instance->isInGameCoreReady; }, 900));
  EXPECT_TRUE(kx::GameObject::FindGameObjectsWithTag("GameEngineDev").empty());
  EXPECT_EQ(kx::GameObject::FindGameObjectsWithTag("GameEngine").size(), 1u);
  EXPECT_FALSE(GameEngine::instance->isDev);
  EXPECT_FALSE(h.HasLine("CoreInit()")) << "the stage's copy must not boot a second Core";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageContent, ::testing::ValuesIn(StageScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// Bodies and weapons are kinematic and never push one another: the wheel units alone keep two
// machines apart, so they must span the bodies' images or machines drive half into each other.
class MachineContact : public battle_test::MachineTest {};

TEST_F(MachineContact, MachinesDrivenIntoEachOtherStopWhereTheirBodiesMeet) {
  battle_test::Machine player =
      AssemblePlayer("BD_KMD_02_001", "WH_KMD_001", {battle_test::Slot("C", "WP_KMD_001")});
  battle_test::Machine enemy = AssembleEnemy("BD_KMD_02_001", "WH_KMD_001", {"WP_KMD_001"});
  enemy.root->transform()->SetPosition(kx::Vector3{0, 2.5f, 0});
  kx::Physics2D::SyncTransforms();
  const float width = player.body->GetComponent<kx::SpriteRenderer>()->size.x;
  for (int i = 0; i < 100; ++i) {  // two seconds pushing straight at it
    player.wheel->SteeringWheel(kx::Vector3{0, 1, 0}, 1);
    h->Step();
  }
  const kx::Vector3 a = player.wheel->transform()->position();
  const kx::Vector3 b = enemy.wheel->transform()->position();
  EXPECT_GT(b.y, 2.5f) << "the push never reached the enemy";
  EXPECT_GE((kx::Vector2{a.x, a.y} - kx::Vector2{b.x, b.y}).magnitude(), width - 0.03f);
}

}  // namespace
