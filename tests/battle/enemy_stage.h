#pragma once
// A small walled arena for the enemies and their spawn points: the machine fixture's stage, a
// path-finding grid inside four walls, the floating-bar canvas and the boss panel of the
// interface stand-in, the world pools, and a stand-in player: a circle on the player's body
// layer that the enemies' sensors see. Pools and points are added per test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/camera_steering.h"
#include "battle/enemy.h"
#include "battle/enemy_states.h"
#include "battle/hud_manager.h"
#include "battle/spawn_manager.h"
#include "battle/spawn_point.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "foundation/tables/template_loader.h"
#include "tests/battle/machine_fixture.h"
#include "tests/support/scratch_content.h"

namespace battle_test {

/// The shipped enemy templates the tests use.
inline constexpr const char* kNormalEnemy = "Prefabs/Enemy/Unit/Enemy_Normal_KMD";
inline constexpr const char* kAddEnemy = "Prefabs/Enemy/Unit/Enemy_Add_288";
inline constexpr const char* kBossEnemy = "Prefabs/Enemy/Unit/Enemy_Boss_SVH";
inline constexpr const char* kFinalBossEnemy = "Prefabs/Enemy/Unit/Enemy_FinalBoss_KMD";

class EnemyStage : public MachineTest {
 protected:
  static constexpr float kHalfArena = 10.0f;  // the walls stand this far from the centre

  void SetUp() override {
    MachineTest::SetUp();
    kx::GameObject* navObject = kx::GameObject::Create("NavGrid");
    kx::NavGrid* nav = navObject->AddComponent<kx::NavGrid>();
    nav->size = {2 * kHalfArena + 2, 2 * kHalfArena + 2};
    nav->obstacleLayers.value = kx::LayerMask::GetMask({"Obstacle"});
    for (int side = 0; side < 4; ++side) {
      kx::GameObject* wall = kx::GameObject::Create("Wall");
      wall->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
      const bool vertical = side < 2;
      const float at = (side % 2 == 0 ? -1.0f : 1.0f) * kHalfArena;
      wall->transform()->SetPosition(vertical ? kx::Vector3{at, 0} : kx::Vector3{0, at});
      wall->AddComponent<kx::BoxCollider2D>()->size =
          vertical ? kx::Vector2{0.5f, 2 * kHalfArena} : kx::Vector2{2 * kHalfArena, 0.5f};
    }
    kx::Physics2D::SyncTransforms();

    kx::GameObject* canvas = kx::Object::Instantiate("Prefabs/UI/HUD/HUDCanvas");
    ASSERT_NE(canvas, nullptr);
    ui->HUD = canvas->GetComponent<HUDManager>();
    KxUIObjectPoolManager::instance->MakeObjectPool();
    ui->objBossHP = kx::GameObject::Create("BossHP");
    ui->objBossHP->SetActive(false);
    ui->uiGage = kx::GameObject::Create("BossGage")->AddComponent<kx::Image>();
    ui->bossName = kx::GameObject::Create("BossName")->AddComponent<kx::Text>();
    ui->objWarningBox = kx::GameObject::Create("WarningBox");
    ui->objWarningBox->SetActive(false);

    kx::GameObject* cam = kx::GameObject::Create("PlayerCamera");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cam->AddComponent<kx::Camera>();
    stage->playerCamera = cam->AddComponent<CameraSteering>();

    pools = kx::GameObject::Create("Pools")->AddComponent<KxObjectPoolManager>();
    variants = kx::GameObject::Create("Variants");
    variants->SetActive(false);

    player = kx::GameObject::Create("PlayerBody");
    player->SetLayer(kx::LayerMask::NameToLayer("PlayerBody"));
    player->AddComponent<kx::CircleCollider2D>()->radius = 0.3f;
    MovePlayer(kOutOfSight);
  }

  static constexpr kx::Vector2 kOutOfSight{40, 40};

  void MovePlayer(kx::Vector2 at) {
    player->transform()->SetPosition(at);
    kx::Physics2D::SyncTransforms();
  }

  /// A pool `key` of `Count` copies of `prefab` (a template or an inactive object).
  void AddPool(const std::string& key, kx::GameObject* prefab, int count = 1) {
    ASSERT_NE(prefab, nullptr) << key;
    ObjectInfo info;
    info.KeyName = key;
    info.Prefab = prefab;
    info.Count = count;
    pools->PoolTable = {info};
    pools->MakeObjectPool();
  }
  void AddPool(const std::string& key, const std::string& templatePath, int count = 1) {
    AddPool(key, TemplateLoader::Load(templatePath).Get(), count);
  }

  /// The template at `path` with `change` applied, kept switched off (a pool copies it).
  kx::GameObject* Variant(const std::string& path, const std::function<void(Enemy&)>& change) {
    kx::GameObject* copy =
        kx::Object::Instantiate(TemplateLoader::Load(path).Get(), variants->transform());
    change(*copy->GetComponent<Enemy>());
    return copy;
  }

  /// A plain marker template for spawns that need no machine.
  kx::GameObject* Plain(const std::string& name) {
    kx::GameObject* obj = kx::GameObject::Create(name);
    obj->transform()->SetParent(variants->transform());
    return obj;
  }

  /// An enemy taken from pool `key` at `at`, set up as a spawner does.
  Enemy* SpawnEnemy(const std::string& key, kx::Vector2 at, int level = 1) {
    kx::GameObject* point = kx::GameObject::Create("Point");
    point->transform()->SetPosition(at);
    kx::GameObject* obj = SpawnPoint::SpawnAt(key, point, level);
    return obj != nullptr ? obj->GetComponent<Enemy>() : nullptr;
  }

  /// A spawn point under the manager (made by StartSpawning) with one slot per entry of
  /// `slotPositions`.
  SpawnPoint* AddPoint(const std::string& zone, std::vector<SpawnKeyInfo> keys,
                       const std::vector<kx::Vector2>& slotPositions) {
    if (manager == nullptr) manager = kx::GameObject::Create("SpawnManager");
    kx::GameObject* obj = kx::GameObject::Create("SpawnPoint_" + zone);
    obj->transform()->SetParent(manager->transform());
    obj->SetActive(false);  // wakes with its rows set, in StartSpawning
    SpawnPoint* point = obj->AddComponent<SpawnPoint>();
    point->activeZoneName = zone;
    point->notFovCheck = true;
    point->spawnKeyInfos = std::move(keys);
    for (const kx::Vector2& at : slotPositions) {
      kx::GameObject* slotPoint = kx::GameObject::Create("Slot");
      slotPoint->transform()->SetParent(obj->transform());
      slotPoint->transform()->SetPosition(at);
      SpawnerInfo slot;
      slot.objPoint = slotPoint;
      slot.level = 1;
      point->spawnerInfos.push_back(slot);
    }
    return point;
  }

  /// Wakes the points, then the manager, which collects them, and opens `zone`.
  void StartSpawning(const std::string& zone) {
    for (std::size_t i = 0; i < manager->transform()->childCount(); ++i)
      manager->transform()->GetChild(i)->gameObject()->SetActive(true);
    spawnManager = manager->AddComponent<SpawnManager>();
    spawnManager->SyncSpawnZone(zone);
  }

  static SpawnKeyInfo Key(std::string key, float percent = 100) {
    SpawnKeyInfo info;
    info.spawnKey = std::move(key);
    info.percent = percent;
    return info;
  }

  /// Runs until `done` or `seconds` have passed; whether it came true.
  bool Within(float seconds, const std::function<bool()>& done) {
    return h->RunUntil(done, static_cast<int>(seconds / 0.02f + 0.5f));
  }

  /// Makes a scene of that name (empty) the active one: the kill reads its name.
  void ActiveSceneNamed(const std::string& name) {
    {
      kx::test::ScratchContent content;
      content.Write("scenes/" + name + ".json", R"({ "objects": [] })");
      ASSERT_TRUE(h->LoadScene(name, kx::LoadSceneMode::Additive));
    }
    kx::SceneManager::SetActiveScene(kx::SceneManager::GetSceneByName(name));
  }

  static bool InState(const Enemy* enemy, State<EnemyEntity>* state) {
    return enemy->stateMachine.CurrentSstate() == state;
  }

  KxObjectPoolManager* pools = nullptr;
  kx::GameObject* variants = nullptr;
  kx::GameObject* player = nullptr;
  kx::GameObject* manager = nullptr;
  SpawnManager* spawnManager = nullptr;
};

}  // namespace battle_test
