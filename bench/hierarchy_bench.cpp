// One fixed physics step of a battle of machines, through our glue and on raw Box2D, side by side:
// 100 machines (a body with a wheel unit and four weapons as child objects, a collider on each,
// one rigidbody on the body) among 300 fast projectiles (kinematic triggers) inside four walls.
// Each iteration builds the same arena (untimed), lets it settle, then times the same run of
// steps; "step" is the time per step. Ours is the whole PhysicsStep + AfterFixedStep (sync of
// the hierarchy, the Box2D step, the write-back and the contact calls); raw is Box2D with the
// same shapes on the same bodies and a listener that records begin / end pairs.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "bench/arena_support.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr float kStep = 0.02f;       // seconds
constexpr float kHalfArena = 30.0f;  // world units
constexpr int kMachines = 100;
constexpr int kProjectiles = 300;
constexpr int kWarmUpSteps = 50;
constexpr int kTimedSteps = 100;

// A machine's parts in its body's frame: the hull, the wheel unit below, four weapons around.
struct Part {
  b2Vec2 at;
  b2Vec2 size;
};
const Part kHull{{0.0f, 0.0f}, {1.2f, 1.0f}};
const Part kChildren[5] = {{{0.0f, -0.7f}, {1.4f, 0.4f}},
                           {{-0.8f, 0.3f}, {0.3f, 0.6f}},
                           {{0.8f, 0.3f}, {0.3f, 0.6f}},
                           {{-0.4f, 0.7f}, {0.5f, 0.3f}},
                           {{0.4f, 0.7f}, {0.5f, 0.3f}}};

struct Spawn {
  b2Vec2 position;
  b2Vec2 velocity;
};

struct Arena {
  std::vector<Spawn> machines, projectiles;
};

Arena MakeArena() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-kHalfArena + 3, kHalfArena - 3);
  std::uniform_real_distribution<float> slow(-3, 3);
  std::uniform_real_distribution<float> fast(-25, 25);
  Arena a;
  for (int i = 0; i < kMachines; ++i)
    a.machines.push_back({{pos(rng), pos(rng)}, {slow(rng), slow(rng)}});
  for (int i = 0; i < kProjectiles; ++i)
    a.projectiles.push_back({{pos(rng), pos(rng)}, {fast(rng), fast(rng)}});
  return a;
}

const bench::Walls kWalls = bench::WallsAround(kHalfArena);

// ----- ours ----------------------------------------------------------------------------------

void RunOurs(const Arena& arena, benchmark::State& state) {
  state.PauseTiming();
  {
    kx::Engine engine;
    for (int i = 0; i < 4; ++i) {
      kx::GameObject* wall = kx::GameObject::Create("Wall");
      wall->transform()->SetPosition({kWalls.centres[i].x, kWalls.centres[i].y, 0});
      wall->AddComponent<kx::BoxCollider2D>()->size = {kWalls.sizes[i].x, kWalls.sizes[i].y};
    }
    for (const Spawn& s : arena.machines) {
      kx::GameObject* body = kx::GameObject::Create("Machine");
      body->transform()->SetPosition({s.position.x, s.position.y, 0});
      auto* rb = body->AddComponent<kx::Rigidbody2D>();
      rb->velocity = {s.velocity.x, s.velocity.y};
      body->AddComponent<kx::BoxCollider2D>()->size = {kHull.size.x, kHull.size.y};
      for (const Part& part : kChildren) {
        kx::GameObject* child = kx::GameObject::Create("Part");
        child->transform()->SetParent(body->transform(), false);
        child->transform()->SetLocalPosition({part.at.x, part.at.y, 0});
        child->AddComponent<kx::BoxCollider2D>()->size = {part.size.x, part.size.y};
      }
    }
    std::vector<kx::Rigidbody2D*> fast;
    for (const Spawn& s : arena.projectiles)
      fast.push_back(bench::MakeFastTrigger("Projectile", s.position, s.velocity, 0.15f));
    bench::TimeOurSteps(state, fast, kHalfArena, kStep, kWarmUpSteps, kTimedSteps);
  }
  state.ResumeTiming();
}

void BM_HierarchyStep_Ours(benchmark::State& state) {
  const Arena arena = MakeArena();
  for (auto _ : state) RunOurs(arena, state);
  bench::ReportStepTime(state, kTimedSteps);
}
BENCHMARK(BM_HierarchyStep_Ours)->Unit(benchmark::kMillisecond);

// ----- raw Box2D -----------------------------------------------------------------------------

using bench::Recorder;

void AddBox(b2Body* body, const Part& part, float density) {
  b2PolygonShape box;
  box.SetAsBox(part.size.x * 0.5f, part.size.y * 0.5f, part.at, 0.0f);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.density = density;
  fd.friction = 0.4f;  // our colliders' default
  body->CreateFixture(&fd);
}

void RunRaw(const Arena& arena, const b2Vec2 gravity, benchmark::State& state) {
  state.PauseTiming();
  b2World world(gravity);
  Recorder recorder;
  world.SetContactListener(&recorder);
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.position = kWalls.centres[i];
    AddBox(world.CreateBody(&def), {{0, 0}, kWalls.sizes[i]}, 1.0f);
  }
  for (const Spawn& s : arena.machines) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = s.position;
    def.linearVelocity = s.velocity;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    AddBox(body, kHull, 1.0f);
    for (const Part& part : kChildren) AddBox(body, part, 1.0f);
    // Our bodies weigh their `mass` (1 kg) whatever their size; so do these.
    b2MassData md;
    body->GetMassData(&md);
    md.I /= md.mass;
    md.mass = 1.0f;
    body->SetMassData(&md);
  }
  std::vector<b2Body*> fast;
  for (const Spawn& s : arena.projectiles)
    fast.push_back(bench::MakeRawFastTrigger(world, s.position, s.velocity, 0.15f));
  bench::TimeRawSteps(state, world, recorder, fast, kHalfArena, kStep, kWarmUpSteps, kTimedSteps);
  state.ResumeTiming();
}

void BM_HierarchyStep_RawBox2D(benchmark::State& state) {
  const Arena arena = MakeArena();
  const kx::Vector2 g = kx::PhysicsSettings::Get().gravity;
  for (auto _ : state) RunRaw(arena, {g.x, g.y}, state);
  bench::ReportStepTime(state, kTimedSteps);
}
BENCHMARK(BM_HierarchyStep_RawBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
