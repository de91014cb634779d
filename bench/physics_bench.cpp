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

// Keeps the fast bodies inside the arena: they turn back at its edge.
bool Bounce(b2Vec2 p, b2Vec2& v) {
  bool changed = false;
  if ((p.x > kHalfArena && v.x > 0) || (p.x < -kHalfArena && v.x < 0)) v.x = -v.x, changed = true;
  if ((p.y > kHalfArena && v.y > 0) || (p.y < -kHalfArena && v.y < 0)) v.y = -v.y, changed = true;
  return changed;
}

const b2Vec2 kWallCentres[4] = {
    {0, kHalfArena + 1}, {0, -kHalfArena - 1}, {kHalfArena + 1, 0}, {-kHalfArena - 1, 0}};
const b2Vec2 kWallSizes[4] = {{2 * kHalfArena + 4, 2},
                              {2 * kHalfArena + 4, 2},
                              {2, 2 * kHalfArena + 4},
                              {2, 2 * kHalfArena + 4}};

// ----- ours ----------------------------------------------------------------------------------

// Builds the arena in a fresh engine and runs `steps` timed steps after the warm-up.
void RunOurs(const Scene& scene, benchmark::State& state) {
  state.PauseTiming();
  {
    kx::Engine engine;
    for (int i = 0; i < 4; ++i) {
      kx::GameObject* wall = kx::GameObject::Create("Wall");
      wall->transform()->SetPosition({kWallCentres[i].x, kWallCentres[i].y, 0});
      auto* box = wall->AddComponent<kx::BoxCollider2D>();
      box->size = {kWallSizes[i].x, kWallSizes[i].y};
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
    for (const Spawn& s : scene.triggers) {
      kx::GameObject* go = kx::GameObject::Create("Trigger");
      go->transform()->SetPosition({s.position.x, s.position.y, 0});
      auto* rb = go->AddComponent<kx::Rigidbody2D>();
      rb->bodyType = kx::RigidbodyType2D::Kinematic;
      rb->velocity = {s.velocity.x, s.velocity.y};
      auto* c = go->AddComponent<kx::CircleCollider2D>();
      c->radius = s.radius;
      c->isTrigger = true;
      fast.push_back(rb);
    }
    kx::PhysicsWorld& world = *kx::PhysicsWorld::Current();
    auto step = [&] {
      for (kx::Rigidbody2D* rb : fast) {
        const kx::Vector2 p = rb->position();
        b2Vec2 v{rb->velocity.x, rb->velocity.y};
        if (Bounce({p.x, p.y}, v)) rb->velocity = {v.x, v.y};
      }
      world.PhysicsStep(kStep);
      world.AfterFixedStep();
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    state.ResumeTiming();
    for (int i = 0; i < kTimedSteps; ++i) step();
    state.PauseTiming();
    state.counters["contacts"] = static_cast<double>(world.b2().GetContactCount());
  }
  state.ResumeTiming();
}

void BM_PhysicsStep_Ours(benchmark::State& state) {
  const Scene scene = MakeScene();
  for (auto _ : state) RunOurs(scene, state);
  state.counters["step"] = benchmark::Counter(
      kTimedSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMillisecond);

// ----- raw Box2D -----------------------------------------------------------------------------

struct Recorder final : b2ContactListener {
  struct Event {
    b2Fixture* a;
    b2Fixture* b;
    bool begin;
  };
  std::vector<Event> events;
  void BeginContact(b2Contact* c) override {
    events.push_back({c->GetFixtureA(), c->GetFixtureB(), true});
  }
  void EndContact(b2Contact* c) override {
    events.push_back({c->GetFixtureA(), c->GetFixtureB(), false});
  }
};

void RunRaw(const Scene& scene, benchmark::State& state) {
  state.PauseTiming();
  b2World world({0, 0});
  Recorder recorder;
  world.SetContactListener(&recorder);
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.position = kWallCentres[i];
    b2PolygonShape box;
    box.SetAsBox(kWallSizes[i].x * 0.5f, kWallSizes[i].y * 0.5f);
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
  // Box2D pairs kinematic bodies only with dynamic ones, so triggers that must also see walls
  // and each other ride on dynamic bodies without gravity (as our glue does).
  std::vector<b2Body*> fast;
  for (const Spawn& s : scene.triggers) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = s.position;
    def.linearVelocity = s.velocity;
    def.gravityScale = 0.0f;
    b2CircleShape circle;
    circle.m_radius = s.radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    fd.isSensor = true;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fd);
    fast.push_back(body);
  }
  auto step = [&] {
    for (b2Body* b : fast) {
      b2Vec2 v = b->GetLinearVelocity();
      if (Bounce(b->GetPosition(), v)) b->SetLinearVelocity(v);
    }
    recorder.events.clear();
    world.Step(kStep, 8, 3);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  state.ResumeTiming();
  for (int i = 0; i < kTimedSteps; ++i) step();
  state.PauseTiming();
  state.counters["contacts"] = static_cast<double>(world.GetContactCount());
  state.ResumeTiming();
}

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
  const Scene scene = MakeScene();
  for (auto _ : state) RunRaw(scene, state);
  state.counters["step"] = benchmark::Counter(
      kTimedSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep_RawBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
