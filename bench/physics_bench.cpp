// One fixed physics step of a busy arena, through our glue and on raw Box2D, side by side:
// 100 bouncing dynamic bodies and 300 fast kinematic triggers inside four walls. Each
// iteration builds the same arena (untimed), lets it settle, then times the same run of
// steps, so both sides measure the same stretch of simulation; "step" is the time per step. Our
// step is the whole PhysicsStep + AfterFixedStep (field and pose sync, the Box2D step, pose
// write-back, contact buffering and the callback dispatch to every component); the raw step is
// Box2D with a listener that records begin / end pairs, which is what any safe use of Box2D needs.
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
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr float kStep = 0.02f;       // seconds
constexpr float kHalfArena = 20.0f;  // world units
constexpr int kDynamic = 100;
constexpr int kTriggers = 300;
constexpr int kWarmUpSteps = 50;
constexpr int kTimedSteps = 100;  // per iteration, from a freshly built arena

struct Spawn {
  b2Vec2 position;
  b2Vec2 velocity;
  float radius;
};

struct Scene {
  std::vector<Spawn> dynamic, triggers;
};

Scene MakeScene() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-kHalfArena + 2, kHalfArena - 2);
  std::uniform_real_distribution<float> slow(-4, 4);
  std::uniform_real_distribution<float> fast(-20, 20);
  std::uniform_real_distribution<float> size(0.3f, 0.7f);
  Scene s;
  for (int i = 0; i < kDynamic; ++i)
    s.dynamic.push_back({{pos(rng), pos(rng)}, {slow(rng), slow(rng)}, size(rng)});
  for (int i = 0; i < kTriggers; ++i)
    s.triggers.push_back({{pos(rng), pos(rng)}, {fast(rng), fast(rng)}, 0.25f});
  return s;
}

const bench::Walls kWalls = bench::WallsAround(kHalfArena);

// ----- ours ----------------------------------------------------------------------------------

// Builds the arena in a fresh engine and runs `steps` timed steps after the warm-up.
void RunOurs(const Scene& scene, benchmark::State& state) {
  state.PauseTiming();
  {
    kx::Engine engine;
    for (int i = 0; i < 4; ++i) {
      kx::GameObject* wall = kx::GameObject::Create("Wall");
      wall->transform()->SetPosition({kWalls.centres[i].x, kWalls.centres[i].y, 0});
      auto* box = wall->AddComponent<kx::BoxCollider2D>();
      box->size = {kWalls.sizes[i].x, kWalls.sizes[i].y};
      box->bounciness = 1.0f;
    }
    for (const Spawn& s : scene.dynamic) {
      kx::GameObject* go = kx::GameObject::Create("Dynamic");
      go->transform()->SetPosition({s.position.x, s.position.y, 0});
      auto* rb = go->AddComponent<kx::Rigidbody2D>();
      rb->velocity = {s.velocity.x, s.velocity.y};
      auto* c = go->AddComponent<kx::CircleCollider2D>();
      c->radius = s.radius;
      c->bounciness = 1.0f;
    }
    std::vector<kx::Rigidbody2D*> fast;
    for (const Spawn& s : scene.triggers)
      fast.push_back(bench::MakeFastTrigger("Trigger", s.position, s.velocity, s.radius));
    bench::TimeOurSteps(state, fast, kHalfArena, kStep, kWarmUpSteps, kTimedSteps);
  }
  state.ResumeTiming();
}

void BM_PhysicsStep_Ours(benchmark::State& state) {
  const Scene scene = MakeScene();
  for (auto _ : state) RunOurs(scene, state);
  bench::ReportStepTime(state, kTimedSteps);
}
BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMillisecond);

// ----- raw Box2D -----------------------------------------------------------------------------

using bench::Recorder;

void RunRaw(const Scene& scene, benchmark::State& state) {
  state.PauseTiming();
  b2World world({0, 0});
  Recorder recorder;
  world.SetContactListener(&recorder);
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.position = kWalls.centres[i];
    b2PolygonShape box;
    box.SetAsBox(kWalls.sizes[i].x * 0.5f, kWalls.sizes[i].y * 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0.4f;  // our colliders' default
    fd.restitution = 1.0f;
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  for (const Spawn& s : scene.dynamic) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = s.position;
    def.linearVelocity = s.velocity;
    def.angularDamping = 0.05f;
    b2CircleShape circle;
    circle.m_radius = s.radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.restitution = 1.0f;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fd);
    // Our bodies weigh their `mass` (1 kg) whatever their size; so do these.
    b2MassData md;
    body->GetMassData(&md);
    md.I /= md.mass;
    md.mass = 1.0f;
    body->SetMassData(&md);
  }
  std::vector<b2Body*> fast;
  for (const Spawn& s : scene.triggers)
    fast.push_back(bench::MakeRawFastTrigger(world, s.position, s.velocity, s.radius));
  bench::TimeRawSteps(state, world, recorder, fast, kHalfArena, kStep, kWarmUpSteps, kTimedSteps);
  state.ResumeTiming();
}

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
  const Scene scene = MakeScene();
  for (auto _ : state) RunRaw(scene, state);
  bench::ReportStepTime(state, kTimedSteps);
}
BENCHMARK(BM_PhysicsStep_RawBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
