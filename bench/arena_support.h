#pragma once
// Pieces the physics benches share: the fast bodies' turn at the arena's edge, and the contact
// recorder of the raw Box2D side (what any safe use of Box2D needs: callbacks only record).

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace bench {

/// The four walls around a square arena of half-size `half`: centres and full sizes.
struct Walls {
  b2Vec2 centres[4];
  b2Vec2 sizes[4];
};
inline Walls WallsAround(float half) {
  return {{{0, half + 1}, {0, -half - 1}, {half + 1, 0}, {-half - 1, 0}},
          {{2 * half + 4, 2}, {2 * half + 4, 2}, {2, 2 * half + 4}, {2, 2 * half + 4}}};
}

/// Turns `v` back when `p` is past the edge of a square arena of half-size `half`; true if so.
inline bool Bounce(b2Vec2 p, b2Vec2& v, float half) {
  bool changed = false;
  if ((p.x > half && v.x > 0) || (p.x < -half && v.x < 0)) v.x = -v.x, changed = true;
  if ((p.y > half && v.y > 0) || (p.y < -half && v.y < 0)) v.y = -v.y, changed = true;
  return changed;
}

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

/// A fast shot of the running engine: a kinematic trigger circle moving at `v`.
inline kx::Rigidbody2D* MakeFastTrigger(const char* name, b2Vec2 p, b2Vec2 v, float radius) {
  kx::GameObject* go = kx::GameObject::Create(name);
  go->transform()->SetPosition({p.x, p.y, 0});
  auto* rb = go->AddComponent<kx::Rigidbody2D>();
  rb->bodyType = kx::RigidbodyType2D::Kinematic;
  rb->velocity = {v.x, v.y};
  auto* c = go->AddComponent<kx::CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = true;
  return rb;
}

/// The same shot on raw Box2D. Box2D pairs kinematic bodies only with dynamic ones, so triggers
/// that must also see walls and each other ride on dynamic bodies without gravity (as our glue
/// does).
inline b2Body* MakeRawFastTrigger(b2World& world, b2Vec2 p, b2Vec2 v, float radius) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = p;
  def.linearVelocity = v;
  def.gravityScale = 0.0f;
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef fd;
  fd.shape = &circle;
  fd.density = 1.0f;
  fd.isSensor = true;
  b2Body* body = world.CreateBody(&def);
  body->CreateFixture(&fd);
  return body;
}

/// Runs `warmUp` untimed then `timed` timed whole fixed steps of the engine's physics world
/// (PhysicsStep and AfterFixedStep), turning the `fast` bodies back at the arena's edge; timing is
/// paused on entry and left paused.
inline void TimeOurSteps(benchmark::State& state, const std::vector<kx::Rigidbody2D*>& fast,
                         float half, float dt, int warmUp, int timed) {
  kx::PhysicsWorld& world = *kx::PhysicsWorld::Current();
  auto step = [&] {
    for (kx::Rigidbody2D* rb : fast) {
      const kx::Vector2 p = rb->position();
      b2Vec2 v{rb->velocity.x, rb->velocity.y};
      if (Bounce({p.x, p.y}, v, half)) rb->velocity = {v.x, v.y};
    }
    world.PhysicsStep(dt);
    world.AfterFixedStep();
  };
  for (int i = 0; i < warmUp; ++i) step();
  state.ResumeTiming();
  for (int i = 0; i < timed; ++i) step();
  state.PauseTiming();
  state.counters["contacts"] = static_cast<double>(world.b2().GetContactCount());
}

/// The same run on a raw Box2D world, with Box2D's sample iteration counts.
inline void TimeRawSteps(benchmark::State& state, b2World& world, Recorder& recorder,
                         const std::vector<b2Body*>& fast, float half, float dt, int warmUp,
                         int timed) {
  auto step = [&] {
    for (b2Body* b : fast) {
      b2Vec2 v = b->GetLinearVelocity();
      if (Bounce(b->GetPosition(), v, half)) b->SetLinearVelocity(v);
    }
    recorder.events.clear();
    world.Step(dt, 8, 3);
  };
  for (int i = 0; i < warmUp; ++i) step();
  state.ResumeTiming();
  for (int i = 0; i < timed; ++i) step();
  state.PauseTiming();
  state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}

/// "step": the time of one step, from `timed` steps per iteration.
inline void ReportStepTime(benchmark::State& state, int timed) {
  state.counters["step"] = benchmark::Counter(
      timed, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench
