#pragma once
// Shared by the physics world's sources (physics_world.cpp, physics_sync.cpp,
// physics_contacts.cpp, physics_queries.cpp): unit conversions and the contact records.
// Internal to engine/physics.

#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/vector2.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

namespace physics_detail {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
// Box2D's iteration counts, as its samples use them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A ray of "infinite" length is cast this far, world units.
constexpr float kLongestRay = 1.0e5f;

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

inline Vector2 Rotate(Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Twice the signed area of a polygon.
inline float Area2(const b2Vec2* p, int n) {
  float a = 0.0f;
  for (int i = 0; i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
  return a;
}

}  // namespace physics_detail

// ----- what the step records ------------------------------------------------------------------

struct PhysicsWorld::RawEvent {
  enum Kind : std::uint8_t { Begin, End, Exit };  // Exit: a pair ended by a removed shape
  Kind kind = Begin;
  bool sensor = false;
  std::int8_t pointCount = 0;
  Collider2D* a = nullptr;  // fixture A's collider (Box2D's normal points from A to B)
  Collider2D* b = nullptr;
  std::uint32_t serialA = 0, serialB = 0;
  b2Vec2 normal{0, 0};
  b2Vec2 points[2];
  float separations[2] = {0, 0};
  b2Vec2 relativeVelocity{0, 0};  // B's velocity minus A's
};

struct PhysicsWorld::Pair {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  std::uint64_t key = 0;
  int count = 0;                // touching fixture contacts
  std::uint64_t enteredAt = 0;  // step of the Enter call
  bool sensor = false;
  // Stay data gathered after the step (solid pairs).
  std::int8_t pointCount = 0;
  b2Vec2 normal{0, 0};  // from a to b
  b2Vec2 points[2];
  float separations[2] = {0, 0};
};

struct PhysicsWorld::Callbacks final : public b2ContactListener,
                                       public b2ContactFilter,
                                       public b2DestructionListener {
  explicit Callbacks(PhysicsWorld& w) : world(w) {}
  PhysicsWorld& world;

  static RigidbodyType2D KindOf(const Collider2D* c);

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  void BeginContact(b2Contact* contact) override { Record(contact, RawEvent::Begin); }
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void EndContact(b2Contact* contact) override {
    if (!world.suppressEnds_) Record(contact, RawEvent::End);
  }
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
  void Record(b2Contact* contact, RawEvent::Kind kind);
};

}  // namespace kx
