/*
 * Static front for the current PhysicsWorld and the shared PhysicsSettings. Shape queries check
 * their arguments, build a Box2D shape with its transform and pass on the mask bits; without a
 * world, queries come back empty. The single-result overlaps run the full query and take its front
 * entry, so they depend on the order the world returns. Switches go to the settings, and gravity
 * is also pushed into a live world.
 */
#include "engine/physics/physics_2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"

namespace kx {

namespace {

// Angles arrive in degrees but b2Transform takes radians: 90 becomes about 1.5708.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Collider2D* First(const std::vector<Collider2D*>& all) {
  return all.empty() ? nullptr : all.front();
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, Mask mask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The negated comparison also rejects NaN, which a plain radius < 0 test would let through;
  // isfinite then stops infinity. A radius of 0 is accepted.
  if (w == nullptr || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  // The circle's own centre stays at Box2D's default of zero, so the transform alone places it.
  xf.Set({point.x, point.y}, 0.0f);
  return w->Overlap(circle, xf, mask.bits);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, Mask mask) {
  return First(OverlapCircleAll(point, radius, mask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  Mask mask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Zero is refused here, unlike for the circle's radius, because a box without area is not a
  // valid Box2D polygon.
  if (w == nullptr || !(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) ||
      !std::isfinite(size.y))
    return {};
  b2PolygonShape box;
  // SetAsBox takes half sizes, so a 4 by 2 box passes 2 and 1.
  box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  box.m_radius = 0.0f;  // the query box is exact; only the colliders carry Box2D's skin
  b2Transform xf;
  xf.Set({point.x, point.y}, angle * kDegToRad);
  return w->Overlap(box, xf, mask.bits);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, Mask mask) {
  return First(OverlapBoxAll(point, size, angle, mask));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, Mask mask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w != nullptr ? w->OverlapPoint(point, mask.bits) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, Mask mask) {
  return First(OverlapPointAll(point, mask));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, Mask mask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (w == nullptr) return {};
  // Same call as RaycastAll except for the last argument, true here because just the front hit is
  // used. A miss yields a default RaycastHit2D.
  std::vector<RaycastHit2D> hits = w->Raycast(origin, direction, distance, mask.bits, true);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                Mask mask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w != nullptr ? w->Raycast(origin, direction, distance, mask.bits, false)
                      : std::vector<RaycastHit2D>{};
}

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

Vector2 Physics2D::gravity() {
  return PhysicsSettings::Get().gravity;
}
void Physics2D::SetGravity(Vector2 g) {
  // Stored in the settings first, so the value is kept even with no world running. Box2D's world
  // holds its own copy of gravity, which needs the second write for a change to reach a running
  // simulation.
  PhysicsSettings::Get().gravity = g;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->b2().SetGravity({g.x, g.y});
}
bool Physics2D::queriesHitTriggers() {
  return PhysicsSettings::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
  PhysicsSettings::Get().queriesHitTriggers = on;
}
bool Physics2D::queriesStartInColliders() {
  return PhysicsSettings::Get().queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool on) {
  PhysicsSettings::Get().queriesStartInColliders = on;
}
bool Physics2D::autoSyncTransforms() {
  return PhysicsSettings::Get().autoSyncTransforms;
}
void Physics2D::SetAutoSyncTransforms(bool on) {
  PhysicsSettings::Get().autoSyncTransforms = on;
}
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsSettings::IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Layers run from 0 to 31; any other index is reported as not ignored and never reaches the
  // table.
  if (layer1 < 0 || layer2 < 0 || layer1 > 31 || layer2 > 31) return false;
  // The table answers whether layers collide, so the result is inverted.
  return !PhysicsSettings::LayersCollide(layer1, layer2);
}

}  // namespace kx
