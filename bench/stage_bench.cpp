// One stage frame with a crowded fight: the developer test stage with 100 enemies around the
// player, every machine firing, and 300 shots kept in flight. Beside it, the raw Box2D step of
// the same bodies, fixtures, welds and layer filter copied out of that stage's world, so the
// figure to read is the ratio of the two (all game logic over the bare physics). The copy is
// stepped twice: as copied (nothing drives it, so it soon sleeps: the floor of a still world),
// and in motion, each body driven every step at the velocity it had in the stage (shots and
// machines turned back at the arena's walls), which is the physics the stage frame pays for.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/spawn_point.h"
#include "battle/weapon_projectile.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/pools/kx_object_category.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/template_loader.h"
#include "state/state_manager.h"
#include "tests/support/stage_services.h"

namespace {

constexpr int kEnemies = 100;
constexpr int kShots = 300;
constexpr const char* kEnemyKey = "BenchEnemy";
constexpr const char* kShotKey = "Bullet_Pistol_P";
/// Hit points no fight in the bench wears down: the crowd stays whole while it is measured.
constexpr float kEndlessHP = 1e9f;

/// The developer test stage under a boot object with the services a stage uses, as the stage
/// tests boot it, crowded with enemies.
class CrowdedStage {
 public:
  CrowdedStage() {
    kx::PhysicsSettings::Reload();
    kx::Screen::SetResolution(1280, 720);
    kx::EngineOptions options;
    options.frameSeconds = 0.02;  // one fixed step per frame
    options.randomSeed = 12345;
    engine_ = std::make_unique<kx::Engine>(options);
    kx::Debug::SetEcho(false);

    ok_ = kx::test::BootStageServices().tablesLoaded;
    kx::GameObject* engineObject = kx::GameObject::Create("GameEngine");
    engineObject->SetTag("GameEngineDev");
    kx::Object::DontDestroyOnLoad(engineObject);
    engineObject->AddComponent<GameEngine>();
    ok_ = ok_ && kx::SceneManager::LoadScene("TestStage");
    KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
    ok_ = ok_ && pools != nullptr;
    if (!ok_) return;

    // The weapons' shots and effects, with room for the crowd, and the enemies' own pool.
    kx::GameObject* weaponPools = kx::Object::Instantiate("Prefabs/Pool/Pool_Weapon");
    if (weaponPools != nullptr)
      if (const auto* category = weaponPools->GetComponent<KxObjectCategory>())
        for (ObjectInfo info : category->PoolTable) {
          info.Count = info.KeyName == kShotKey ? kShots + 50 : info.Count * 10;
          pools->PoolTable.push_back(info);
        }
    ObjectInfo enemy;
    enemy.KeyName = kEnemyKey;
    enemy.Prefab = TemplateLoader::Load("Prefabs/Enemy/Unit/Enemy_Normal_KMD");
    enemy.Count = kEnemies;
    pools->PoolTable.push_back(enemy);

    for (int i = 0; i < 200 && !(InGameCore::instance && InGameCore::instance->isInGameCoreReady);
         ++i)
      engine_->Step();
    ok_ = InGameCore::instance && InGameCore::instance->isInGameCoreReady &&
          MechaFactory::instance && MechaFactory::instance->objPlayer;
    if (!ok_) return;
    InGameCore::instance->stageTime = 1e9f;

    // Ten by ten around the player, inside the walled 40 x 30 arena.
    kx::GameObject* point = kx::GameObject::Create("BenchPoint");
    for (int i = 0; i < kEnemies; ++i) {
      const float x = -15.75f + 3.5f * static_cast<float>(i % 10);
      const float y = -11.7f + 2.6f * static_cast<float>(i / 10);
      if (x > -2 && x < 2 && y > -2 && y < 2)
        point->transform()->SetPosition({x, y + 4, 0});
      else
        point->transform()->SetPosition({x, y, 0});
      if (SpawnPoint::SpawnAt(kEnemyKey, point, 1) == nullptr) ok_ = false;
    }
    Endless();
    for (int i = 0; i < 100; ++i) Frame();  // spawn effects end, the fight starts
  }

  bool ok() const { return ok_; }

  /// One frame: the shots topped up to kShots in flight, then everything the stage runs.
  void Frame() {
    TopUpShots();
    engine_->Step();
  }

  int ShotsInFlight() const {
    const KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
    int n = 0;
    if (pools == nullptr) return n;
    for (const auto& [key, out] : pools->ActiveObjects)
      if (key.rfind("Bullet_", 0) == 0 || key.rfind("Missile_", 0) == 0 ||
          key.rfind("Shell_", 0) == 0)
        n += static_cast<int>(out.size());
    return n;
  }

  int EnemiesAlive() const {
    const KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
    const auto it =
        pools != nullptr ? pools->ActiveObjects.find(kEnemyKey) : pools->ActiveObjects.end();
    return it != pools->ActiveObjects.end() ? static_cast<int>(it->second.size()) : 0;
  }

  b2World& world() { return kx::PhysicsWorld::Current()->b2(); }

  /// Each body's velocity over a stage frame, in body-list order: of two frames the slower
  /// move, since a shot sent back to its pool and fired again jumps in one of them.
  std::vector<b2Vec2> Velocities() {
    const auto positions = [this] {
      std::vector<b2Vec2> out;
      for (b2Body* b = world().GetBodyList(); b != nullptr; b = b->GetNext())
        out.push_back(b->GetPosition());
      return out;
    };
    const float dt = kx::Time::fixedDeltaTime();
    const std::vector<b2Vec2> p0 = positions();
    Frame();
    const std::vector<b2Vec2> p1 = positions();
    Frame();
    const std::vector<b2Vec2> p2 = positions();
    std::vector<b2Vec2> out(p0.size(), b2Vec2(0, 0));
    for (std::size_t i = 0; i < p0.size() && i < p2.size(); ++i) {
      const b2Vec2 a = p1[i] - p0[i], b = p2[i] - p1[i];
      out[i] = (a.LengthSquared() < b.LengthSquared() ? a : b);
      out[i] *= 1.0f / dt;
    }
    return out;
  }

 private:
  void Endless() {
    for (kx::GameObject* root : kx::SceneManager::GetActiveScene()->GetRootGameObjects())
      for (Mecha* part : root->GetComponentsInChildren<Mecha>(false)) {
        part->entityStatus.UseHP = kEndlessHP;
        part->playStatus.UseHP = kEndlessHP;
      }
  }

  void TopUpShots() {
    KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
    const auto& enemies = pools->ActiveObjects[kEnemyKey];
    if (enemies.empty()) return;
    const kx::Vector3 from = MechaFactory::instance->objPlayer->transform()->position();
    for (int n = ShotsInFlight(), i = 0; n < kShots; ++n, ++i) {
      kx::GameObject* target = enemies[static_cast<std::size_t>(i) % enemies.size()].Get();
      if (target == nullptr) continue;
      kx::GameObject* shot = pools->SpawnObject(kShotKey, from, 0, nullptr, 1, 1, false);
      if (shot == nullptr) return;
      auto* projectile = shot->GetComponent<WeaponProjectile>();
      projectile->SetProjectileState(6.0f, 60.0f, 1.0f, 0.0f, "Impact_Bullet_Pistol", 1);
      projectile->SetProjectileType(EWeaponType::Pistol, target);
    }
  }

  std::unique_ptr<kx::Engine> engine_;
  bool ok_ = false;
};

/// The bodies, fixtures and welds of `from`, copied into a fresh world with the same layer
/// filter; the contacts only recorded, as the engine's listener does.
struct RawCopy {
  struct Recorder final : b2ContactListener {
    int events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
  };

  explicit RawCopy(b2World& from) : world(from.GetGravity()) {
    world.SetContactFilter(from.GetContactManager().m_contactFilter);
    world.SetContactListener(&recorder);
    std::vector<std::pair<const b2Body*, b2Body*>> copies;
    for (b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.gravityScale = b->GetGravityScale();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.userData = b->GetUserData();
      b2Body* copy = world.CreateBody(&def);
      for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        fd.userData = f->GetUserData();
        copy->CreateFixture(&fd);
      }
      copies.emplace_back(b, copy);
    }
    const auto copyOf = [&copies](const b2Body* b) -> b2Body* {
      for (const auto& [original, copy] : copies)
        if (original == b) return copy;
      return nullptr;
    };
    for (b2Joint* j = from.GetJointList(); j != nullptr; j = j->GetNext()) {
      if (j->GetType() != e_weldJoint) continue;
      auto* weld = static_cast<b2WeldJoint*>(j);
      b2WeldJointDef def;
      def.bodyA = copyOf(weld->GetBodyA());
      def.bodyB = copyOf(weld->GetBodyB());
      def.localAnchorA = weld->GetLocalAnchorA();
      def.localAnchorB = weld->GetLocalAnchorB();
      def.referenceAngle = weld->GetReferenceAngle();
      def.stiffness = weld->GetStiffness();
      def.damping = weld->GetDamping();
      if (def.bodyA != nullptr && def.bodyB != nullptr) world.CreateJoint(&def);
    }
  }

  Recorder recorder;
  b2World world;
};

/// The copy driven as the stage drives its bodies: every body not static is given its stage
/// velocity each step, turned back inside the walls' box.
struct RawInMotion {
  RawInMotion(b2World& from, std::vector<b2Vec2> stageVelocities)
      : raw(from), velocities(std::move(stageVelocities)) {
    for (b2Body* b = raw.world.GetBodyList(); b != nullptr; b = b->GetNext()) {
      bodies.push_back(b);
      if (b->GetType() != b2_staticBody) continue;
      for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2AABB box = f->GetAABB(0);
        const b2Vec2 c = box.GetCenter(), e = box.GetExtents();
        if (e.x > e.y && c.y > 0) top = std::min(top, box.lowerBound.y);
        if (e.x > e.y && c.y <= 0) bottom = std::max(bottom, box.upperBound.y);
        if (e.x <= e.y && c.x > 0) right = std::min(right, box.lowerBound.x);
        if (e.x <= e.y && c.x <= 0) left = std::max(left, box.upperBound.x);
      }
    }
    velocities.resize(bodies.size(), b2Vec2(0, 0));
  }

  void Step() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      b2Body* b = bodies[i];
      if (b->GetType() == b2_staticBody) continue;
      b2Vec2& v = velocities[i];
      const b2Vec2 p = b->GetPosition();
      if ((p.x > right && v.x > 0) || (p.x < left && v.x < 0)) v.x = -v.x;
      if ((p.y > top && v.y > 0) || (p.y < bottom && v.y < 0)) v.y = -v.y;
      b->SetLinearVelocity(v);
    }
    raw.world.Step(kx::Time::fixedDeltaTime(), 8, 3);
  }

  RawCopy raw;
  std::vector<b2Vec2> velocities;
  std::vector<b2Body*> bodies;
  float left = -1e9f, right = 1e9f, bottom = -1e9f, top = 1e9f;
};

CrowdedStage& Stage() {
  static CrowdedStage stage;
  return stage;
}

void Report(benchmark::State& state, CrowdedStage& stage) {
  state.counters["enemies"] = stage.EnemiesAlive();
  state.counters["shots"] = stage.ShotsInFlight();
  state.counters["bodies"] = stage.world().GetBodyCount();
}

void BM_StageFrame_Crowded(benchmark::State& state) {
  CrowdedStage& stage = Stage();
  if (!stage.ok()) return state.SkipWithError("the crowded test stage could not be set up");
  for (auto _ : state) stage.Frame();
  Report(state, stage);
}
BENCHMARK(BM_StageFrame_Crowded)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_StageFrame_RawBox2DStepOfTheSameBodies(benchmark::State& state) {
  CrowdedStage& stage = Stage();
  if (!stage.ok()) return state.SkipWithError("the crowded test stage could not be set up");
  RawCopy raw(stage.world());
  for (auto _ : state) raw.world.Step(kx::Time::fixedDeltaTime(), 8, 3);
  Report(state, stage);
}
BENCHMARK(BM_StageFrame_RawBox2DStepOfTheSameBodies)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

void BM_StageFrame_RawBox2DStepOfTheSameBodiesInMotion(benchmark::State& state) {
  CrowdedStage& stage = Stage();
  if (!stage.ok()) return state.SkipWithError("the crowded test stage could not be set up");
  RawInMotion raw(stage.world(), stage.Velocities());
  int awake = 0;
  for (auto _ : state) raw.Step();
  for (b2Body* b : raw.bodies) awake += b->IsAwake() ? 1 : 0;
  Report(state, stage);
  state.counters["awake"] = awake;
  state.counters["contacts"] = raw.raw.world.GetContactCount();
}
BENCHMARK(BM_StageFrame_RawBox2DStepOfTheSameBodiesInMotion)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

}  // namespace
